// trafoc-render: a raw FX-80 printer stream (a saved report, or several appended) as a PDF
// document, PNG pages or plain text, looking as it would on the printer's paper.
//
//   trafoc-render [IN] -o OUT [--format pdf|png|text] [--paper a4|letter] [--dpi N]
//                 [--max-pages N]
//   trafoc-render --picture [IN] -o OUT [--format pdf|png] [--dpi N]
//
// With --picture, IN is a drawing in its text form (trafoc-drawing 1, as trafoc writes the
// pictures of a design) and OUT one PDF page or one PNG image of it (at 96 dpi the drawing's
// units are pixels).
// IN is a file, or standard input when missing or "-". OUT "-" is standard output (pdf and text).
// PNG pages go to OUT-001.png, OUT-002.png, ... (OUT without its ".png"). Status 0 when done,
// 1 when the input cannot be read or the output cannot be written, 2 for a wrong command line,
// 3 when the stream needs more than --max-pages pages (the pages up to the limit are written),
// 4 when the output file's device has no room left (a full disk or quota; a full standard output
// is status 1, as for every command).

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "console/message_text.h"
#include "helpers/output_file.h"
#include "platform/file_input.h"
#include "platform/helper_lookup.h"
#include "platform/signals.h"
#include "render/cairo/page_drawing.h"
#include "render/cairo/picture_drawing.h"
#include "render/drawing.h"
#include "render/fx80_interpreter.h"
#include "render/page_text.h"
#include "render/paper.h"

namespace {

using namespace trafoc;

constexpr std::string_view kProgram = "trafoc-render";

void tell(const std::string& message) { complain(kProgram, message); }

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::optional<std::string> formatFromName(std::string_view output) {
    if (endsWith(output, ".pdf")) return "pdf";
    if (endsWith(output, ".png")) return "png";
    if (endsWith(output, ".txt")) return "text";
    return std::nullopt;
}

// OUT-001.png for page 1 of OUT or OUT.png.
std::string pngName(std::string_view output, int page) {
    if (endsWith(output, ".png")) output.remove_suffix(4);
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "-%03d.png", page);
    return std::string(output) + number.data();
}

// The largest drawing read (its text form).
constexpr std::size_t kMostPictureBytes = 64u << 20;
constexpr int kPictureDpi = 96;

struct Options {
    bool picture = false;
    std::string input = "-";
    std::string output;
    std::string format;
    Paper paper = Paper::A4;
    int dpi = kDefaultDpi;
    int maxPages = kDefaultMaxPages;
};

// What the pages become. Failures are kept: the first one is told, and the run stops.
class Rendering {
  public:
    virtual ~Rendering() = default;
    virtual void page(const Page& page) = 0;
    virtual bool finish(int pages) = 0;
    const std::string& error() const { return error_; }
    bool noRoom() const { return noRoom_; }

  protected:
    void failed(const OutputFile& out, std::string_view otherwise) {
        error_ = out.error().empty() ? std::string(otherwise) : out.error();
        noRoom_ = out.noRoom();
    }

    std::string error_;
    bool noRoom_ = false;
};

// The status of an output that could not be written.
int outputFailed(bool noRoom) { return noRoom ? kRenderStatusNoRoom : kStatusOutputFailed; }

class PdfRendering : public Rendering {
  public:
    PdfRendering(const std::string& output, Paper paper) : out_(output) {
        if (!out_.open()) {
            failed(out_, "");
            return;
        }
        document_ = std::make_unique<PdfDocument>(
            [this](std::span<const unsigned char> bytes) { return out_.write(bytes); }, paper);
    }
    void page(const Page& page) override {
        if (error_.empty()) document_->addPage(page);
    }
    bool finish(int) override {
        if (!error_.empty()) return false;
        if (!document_->finish() || !out_.commit()) {
            failed(out_, "the PDF document could not be made");
            return false;
        }
        return true;
    }

  private:
    OutputFile out_;
    std::unique_ptr<PdfDocument> document_;
};

class PngRendering : public Rendering {
  public:
    PngRendering(std::string output, Paper paper, int dpi)
        : output_(std::move(output)), paper_(paper), dpi_(dpi) {}
    void page(const Page& page) override {
        if (!error_.empty()) return;
        OutputFile out(pngName(output_, page.number));
        const auto write = [&out](std::span<const unsigned char> bytes) {
            return out.write(bytes);
        };
        if (!out.open() || !writePagePng(page, paper_, dpi_, write) || !out.commit()) {
            failed(out, "the page image could not be made");
        }
    }
    bool finish(int pages) override {
        if (error_.empty() && pages == 0) page(Page{});  // an empty stream: one blank sheet
        if (!error_.empty()) return false;
        // Pages of an earlier, longer run are not this program's to remove: the line tells
        // which pages this run wrote, so that they are not taken for part of it.
        const int written = std::max(pages, 1);
        const std::string next = pngName(output_, written + 1);
        struct stat status {};
        if (::lstat(next.c_str(), &status) == 0)
            tell(std::to_string(written) + (written == 1 ? " page written (" : " pages written (") +
                 pngName(output_, 1) + (written == 1 ? "" : " to " + pngName(output_, written)) +
                 "); " + next + " and any after it are from an earlier run");
        return true;
    }

  private:
    std::string output_;
    Paper paper_;
    int dpi_;
};

class PlainTextRendering : public Rendering {
  public:
    explicit PlainTextRendering(const std::string& output) : out_(output) {
        if (!out_.open()) failed(out_, "");
    }
    void page(const Page& page) override {
        if (!error_.empty()) return;
        std::string text = pages_++ > 0 ? "\f" : "";
        text += pageText(page);
        if (!out_.write({reinterpret_cast<const unsigned char*>(text.data()), text.size()})) {
            failed(out_, "");
        }
    }
    bool finish(int) override {
        if (error_.empty() && !out_.commit()) failed(out_, "");
        return error_.empty();
    }

  private:
    OutputFile out_;
    int pages_ = 0;
};

// The input: a file, or standard input for "-", read in chunks (platform/file_input.h).
class Input {
  public:
    explicit Input(const std::string& path)
        : name_(path == "-" ? "standard input" : path), reader_(path) {
        if (!reader_.error().empty()) error_ = name_ + ": " + reader_.error();
    }

    const std::string& name() const { return name_; }
    // Why the input cannot be read, in one line; empty while it can.
    const std::string& error() const { return error_; }

    // Reads while `wanted` says so, handing every chunk to `take`, until the input's end or a
    // read error. False on an error.
    bool read(const std::function<bool()>& wanted,
              const std::function<void(std::span<const unsigned char>)>& take) {
        if (!error_.empty()) return false;
        while (wanted()) {
            const std::span<const unsigned char> bytes = reader_.next();
            if (bytes.empty()) break;
            take(bytes);
        }
        if (reader_.error().empty()) return true;
        error_ = name_ + ": " + reader_.error();
        return false;
    }

    // The whole input, or nothing (error() tells why) when it cannot be read or is larger than
    // `most` bytes (`what` names such an input in the error).
    std::optional<std::string> readAll(std::size_t most, const std::string& what) {
        if (!error_.empty()) return std::nullopt;
        std::string text;
        if (!reader_.readAtMost(most, text)) {
            error_ = name_ + ": " + reader_.error();
            return std::nullopt;
        }
        if (text.size() > most) {
            error_ = name_ + ": " + what + " larger than " + std::to_string(most >> 20) + " MiB";
            return std::nullopt;
        }
        return text;
    }

  private:
    std::string name_;
    FileReader reader_;
    std::string error_;
};

int render(const Options& options) {
    Input input(options.input);
    if (!input.error().empty()) {
        tell(input.error());
        return kStatusOutputFailed;
    }

    std::unique_ptr<Rendering> rendering;
    if (options.format == "pdf") {
        rendering = std::make_unique<PdfRendering>(options.output, options.paper);
    } else if (options.format == "png") {
        rendering = std::make_unique<PngRendering>(options.output, options.paper, options.dpi);
    } else {
        rendering = std::make_unique<PlainTextRendering>(options.output);
    }

    Fx80Interpreter interpreter([&rendering](const Page& page) { rendering->page(page); },
                                options.maxPages);
    if (!input.read([&] { return rendering->error().empty() && !interpreter.pageLimitReached(); },
                    [&](std::span<const unsigned char> bytes) { interpreter.feed(bytes); })) {
        tell(input.error());
        return kStatusOutputFailed;
    }
    interpreter.finish();
    if (!rendering->finish(interpreter.pagesDelivered())) {
        tell(rendering->error());
        return outputFailed(rendering->noRoom());
    }
    if (interpreter.pageLimitReached()) {
        tell(input.name() + ": more than " + std::to_string(options.maxPages) +
             (options.maxPages == 1 ? " page" : " pages") + ", stopped after page " +
             std::to_string(options.maxPages) + " (--max-pages)");
        return kStatusTooManyPages;
    }
    return 0;
}

// A drawing into one PDF page or PNG image.
int renderPicture(const Options& options) {
    Input input(options.input);
    const std::optional<std::string> text = input.readAll(kMostPictureBytes, "a drawing");
    if (!text) {
        tell(input.error());
        return kStatusOutputFailed;
    }
    auto parsed = parseDrawings(*text);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        tell(input.name() + ": " + *error);
        return kStatusOutputFailed;
    }
    const std::vector<Drawing>& pages = std::get<std::vector<Drawing>>(parsed);
    if (options.format == "png" && pages.size() > 1) {
        tell(input.name() + ": a drawing of " + std::to_string(pages.size()) +
             " pages is made as pdf, not png");
        return kStatusUsage;
    }
    OutputFile out(options.output);
    const auto write = [&out](std::span<const unsigned char> bytes) { return out.write(bytes); };
    bool written = out.open();
    if (written) {
        written = options.format == "pdf"
                      ? writeDrawingsPdf(pages, write)
                      : writeDrawingPng(pages.front(),
                                        options.dpi / static_cast<double>(kPictureDpi), write);
    }
    if (!written || !out.commit()) {
        tell(out.error().empty() ? "the picture could not be made" : out.error());
        return outputFailed(out.noRoom());
    }
    return 0;
}

}  // namespace

namespace {

// --help and --version: status 1 with one line when standard output cannot take the text.
int show(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    if (!std::cout) {
        tell(std::string("cannot write to standard output: ") + std::strerror(errno));
        return kStatusOutputFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe on standard output fails the writes (one line, status 1) instead of ending
    // the helper silently; a SIGPIPE ignored by whoever started it stays ignored.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) return kStatusOutputFailed;
    // Ctrl-C, SIGTERM and SIGHUP leave no temporary output file behind.
    removeTemporaryFilesOnSignal();
    CLI::App app{"Renders a raw FX-80 printer stream as a PDF document, PNG pages or plain text.",
                 std::string(kProgram)};
    Options options;
    std::string paper = "a4";
    app.add_flag("--picture", options.picture,
                 "IN is a drawing (trafoc-drawing 1), made one PDF page or PNG image; drawings one "
                 "after another are the pages of one PDF");
    app.add_option("IN", options.input, "the printer stream (default: standard input)");
    app.add_option("-o,--output", options.output,
                   "the output: a file (PNG pages: OUT-001.png, ...), or - for standard output")
        ->required();
    app.add_option("--format", options.format, "pdf, png or text (default: from OUT's name)")
        ->check(CLI::IsMember({"pdf", "png", "text"}));
    auto* paperOption = app.add_option("--paper", paper, "a4 (default) or letter")
                            ->check(CLI::IsMember({"a4", "letter"}));
    auto* dpiOption = app.add_option("--dpi", options.dpi, "PNG resolution (default 150)")
                          ->check(CLI::Range(kMinDpi, kMaxDpi));
    app.add_option("--max-pages", options.maxPages, "stop after N pages (default 1000)")
        ->check(CLI::Range(1, 1000000));
    app.set_version_flag("--version", TRAFOC_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return show(app.help());
    } catch (const CLI::CallForVersion&) {
        return show(std::string(TRAFOC_VERSION) + "\n");
    } catch (const CLI::ParseError& e) {
        tell(e.what());
        return kStatusUsage;
    }

    if (options.format.empty()) {
        const auto format = formatFromName(options.output);
        if (!format) {
            tell("give --format pdf, png or text (the name " + options.output +
                 " does not tell it)");
            return kStatusUsage;
        }
        options.format = *format;
    }
    if (options.picture) {
        if (options.format == "text") {
            tell("a picture is made as pdf or png");
            return kStatusUsage;
        }
        if (paperOption->count() > 0) {
            tell("--paper is for printer streams, not --picture");
            return kStatusUsage;
        }
        if (dpiOption->count() == 0) options.dpi = kPictureDpi;
    }
    if (options.format == "png" && options.output == "-") {
        tell("PNG pages need a file name, not -");
        return kStatusUsage;
    }
    if (dpiOption->count() > 0 && options.format != "png") {
        tell("--dpi is for --format png");
        return kStatusUsage;
    }
    if (paperOption->count() > 0 && options.format == "text") {
        tell("--paper is for --format pdf or png");
        return kStatusUsage;
    }
    options.paper = *paperFromName(paper);

    try {
        return options.picture ? renderPicture(options) : render(options);
    } catch (const RenderError& e) {
        tell(e.what());
        return kStatusOutputFailed;
    }
}
