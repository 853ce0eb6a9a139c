/*
 * Puts printer sinks in front of the plain ones, so that a report leaves as page text or as a PDF
 * instead of raw bytes. makeFormattedPrinterSink() chooses by the format and by whether the target
 * is a command, marked by a leading '|'. The text and PDF sinks only gather bytes in write(); they
 * render and send in close(), so most faults show there. A report therefore counts as printed only
 * when open(), its writes and close() have all gone well, which is what CountingSink checks.
 */
#include "platform/printer_formats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/message_text.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "platform/temporary_file.h"
#include "render/page_text.h"

namespace trafoc {
namespace {

// The test for empty comes first because front() of an empty view is undefined.
bool isCommand(std::string_view target) { return !target.empty() && target.front() == '|'; }

// A view, not a copy: `text` must outlive the span.
std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace

std::string_view defaultPrinterTarget(PrinterFormat format) {
    switch (format) {
        case PrinterFormat::Raw:
            break;
        case PrinterFormat::Pdf:
            return "LPT1.pdf";
        case PrinterFormat::Text:
            return "LPT1.txt";
    }
    return kDefaultPrinterTarget;
}

// ---- TextFormatSink ----

TextFormatSink::TextFormatSink(std::unique_ptr<ByteSink> inner, std::string appendedFile)
    : inner_(std::move(inner)), appendedFile_(std::move(appendedFile)) {}

PrinterFault TextFormatSink::open() {
    report_.clear();
    struct stat status {};
    // Looked at before the inner sink is opened, so the size is what earlier output left. Only a
    // regular file with something in it counts; a missing or empty file, a device or a command
    // starts without a page break.
    continuesPages_ = !appendedFile_.empty() && ::stat(appendedFile_.c_str(), &status) == 0 &&
                      S_ISREG(status.st_mode) && status.st_size > 0;
    return inner_->open();
}

PrinterFault TextFormatSink::write(std::span<const unsigned char> bytes) {
    report_.insert(report_.end(), bytes.begin(), bytes.end());
    return PrinterFault::None;
}

PrinterFault TextFormatSink::close() {
    std::string text = renderText(report_);
    report_.clear();
    // The form feed starts this report on a new page after what the file already holds. A report
    // that renders to nothing adds no form feed and is not written at all.
    if (continuesPages_ && !text.empty()) text.insert(0, 1, '\f');
    const PrinterFault written = text.empty() ? PrinterFault::None : inner_->write(bytesOf(text));
    // The inner sink is closed even after a failed write, and the write's fault, being the earlier
    // one, is the one returned.
    const PrinterFault closed = inner_->close();
    return written != PrinterFault::None ? written : closed;
}

// ---- PdfFileSink ----

PdfFileSink::PdfFileSink(std::string path, std::filesystem::path helper,
                         std::chrono::milliseconds timeout, bool quietErrors)
    : path_(std::move(path)),
      helper_(std::move(helper)),
      timeout_(timeout),
      quietErrors_(quietErrors) {}

PrinterFault PdfFileSink::open() {
    report_.clear();
    detail_.clear();
    // The helper writes a temporary file beside the target and renames it: the folder must
    // take a new file, and the target must be one that a file can replace.
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // A bare name such as LPT1.pdf has no parent path, and access() would fail on an empty one.
    if (folder.empty()) folder = ".";
    struct stat status {};
    int error = 0;
    if (::stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        // Set by hand, since stat() succeeded and left no reason in errno.
        error = EISDIR;
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = errno;
    }
    if (error != 0) {
        detail_ = path_ + ": " + std::strerror(error);
        return PrinterFault::CannotOpen;
    }
    return PrinterFault::None;
}

PrinterFault PdfFileSink::write(std::span<const unsigned char> bytes) {
    report_.insert(report_.end(), bytes.begin(), bytes.end());
    return PrinterFault::None;
}

PrinterFault PdfFileSink::close() {
    // The PDF is replaced whole each time, so the helper gets every report printed so far and the
    // new one: after 100 bytes, a report of 50 sends 150. Working on a copy keeps printed_ as it
    // was if this report fails.
    std::vector<unsigned char> all = printed_;
    all.insert(all.end(), report_.begin(), report_.end());
    report_.clear();
    const std::vector<std::string> words{helper_.string(), "--format", "pdf", "-o", path_};
    CommandSink helper(shellCommandLine(words), timeout_, quietErrors_,
                       path_ + ": " + std::string(kRenderHelperName));
    PrinterFault fault = helper.open();
    if (fault == PrinterFault::None) fault = helper.write(all);
    // Closed whatever happened before; the first fault found is the one kept.
    const PrinterFault closed = helper.close();
    if (fault == PrinterFault::None) fault = closed;
    // Tested before the general case, because a full disk also arrives as CommandFailed and only
    // the exit status tells it apart.
    if (fault == PrinterFault::CommandFailed && helper.exitStatus() == kRenderStatusNoRoom) {
        // The helper found no room for the PDF: the printer's own fault, as for a raw report.
        detail_ = path_ + ": " + std::strerror(ENOSPC);
        return PrinterFault::DiskFull;
    }
    if (fault != PrinterFault::None) {
        detail_ = helper.faultDetail();
        return fault;
    }
    // Kept only after success, so a failed report does not turn up in the next PDF.
    printed_ = std::move(all);
    return PrinterFault::None;
}

// ---- PdfCommandSink ----

PdfCommandSink::PdfCommandSink(std::string command, std::filesystem::path helper,
                               std::chrono::milliseconds timeout, bool quietErrors)
    : command_(std::move(command)),
      helper_(std::move(helper)),
      timeout_(timeout),
      quietErrors_(quietErrors) {}

// Nothing is started yet: the operator's command runs only once close() has a finished PDF for it.
PrinterFault PdfCommandSink::open() {
    report_.clear();
    detail_.clear();
    return PrinterFault::None;
}

PrinterFault PdfCommandSink::write(std::span<const unsigned char> bytes) {
    report_.insert(report_.end(), bytes.begin(), bytes.end());
    return PrinterFault::None;
}

PrinterFault PdfCommandSink::close() {
    TemporaryFile temporary;
    // Until create() succeeds this pattern stands in messages for the file; ownFault takes `name`
    // by reference and so tells the real path afterwards.
    std::string name = TemporaryFile::temporaryFolder() + "/trafoc-render.XXXXXX";
    auto ownFault = [&](int error) {
        detail_ = "trafoc: the temporary file " + inQuotes(name, Quoted::Short) +
                  " for the PDF: " + std::strerror(error);
        // A used-up quota counts as a full disk; every other error, a failed read included,
        // becomes CannotOpen.
        return error == ENOSPC || error == EDQUOT ? PrinterFault::DiskFull
                                                  : PrinterFault::CannotOpen;
    };
    if (const int error = temporary.create("trafoc-render."); error != 0) return ownFault(error);
    name = temporary.path();
    // Only the name is needed from here on, as the helper is given the path and not the
    // descriptor.
    temporary.close();
    PrinterFault fault = PrinterFault::None;
    {
        // The helper renders the report into the temporary file.
        const std::vector<std::string> words{helper_.string(), "--format", "pdf", "-o", name};
        CommandSink helper(shellCommandLine(words), timeout_, quietErrors_,
                           std::string(kRenderHelperName));
        fault = helper.open();
        if (fault == PrinterFault::None) fault = helper.write(report_);
        const PrinterFault closed = helper.close();
        if (fault == PrinterFault::None) fault = closed;
        if (fault == PrinterFault::CommandFailed && helper.exitStatus() == kRenderStatusNoRoom) {
            fault = ownFault(ENOSPC);  // no room for the temporary file
        } else if (fault != PrinterFault::None) {
            detail_ = helper.faultDetail();
        }
    }
    // A failed rendering skips this part, so the command never gets a partial PDF from it.
    if (fault == PrinterFault::None) {
        // The PDF to the operator's command, as a raw report goes to it.
        CommandSink command(command_, timeout_, quietErrors_, "|" + command_);
        fault = command.open();
        std::vector<unsigned char> block(64 * 1024);
        // The helper replaced the temporary file by its own: read it by name.
        const int pdf = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        // If the command could not be opened, that earlier fault stands.
        if (pdf < 0 && fault == PrinterFault::None) fault = ownFault(errno);
        while (fault == PrinterFault::None) {
            const ssize_t n = ::read(pdf, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fault = ownFault(errno);
                break;
            }
            if (n == 0) break;
            // A fault here ends the loop by its condition. With full reads, a PDF of 150000 bytes
            // goes out as 65536, 65536 and 18928.
            fault = command.write(std::span(block.data(), static_cast<std::size_t>(n)));
        }
        if (pdf >= 0) ::close(pdf);
        const PrinterFault closed = command.close();
        if (fault == PrinterFault::None) fault = closed;
        // ownFault() has already filled detail_ when the temporary file was at fault, and that
        // text must not be replaced by the command's.
        if (fault != PrinterFault::None && detail_.empty()) detail_ = command.faultDetail();
    }
    report_.clear();
    return fault;
}

// ---- CountingSink ----

PrinterFault CountingSink::open() {
    const PrinterFault fault = inner_->open();
    open_ = fault == PrinterFault::None;
    failed_ = !open_;
    return fault;
}

PrinterFault CountingSink::write(std::span<const unsigned char> bytes) {
    const PrinterFault fault = inner_->write(bytes);
    // Remembered until the next open(), so a later write that succeeds cannot make the report
    // count.
    if (fault != PrinterFault::None) failed_ = true;
    return fault;
}

PrinterFault CountingSink::close() {
    const PrinterFault fault = inner_->close();
    // Without open_, a close() after no open(), or a second close(), would count a report that was
    // not printed.
    if (open_ && !failed_ && fault == PrinterFault::None) ++printed_;
    open_ = false;
    return fault;
}

// ---- choice ----

std::unique_ptr<ByteSink> makeFormattedPrinterSink(
    std::string_view target, PrinterFormat format,
    const std::optional<std::filesystem::path>& helper, bool quietErrors,
    std::chrono::milliseconds timeout) {
    switch (format) {
        case PrinterFormat::Raw:
            break;
        case PrinterFormat::Text:
            // A command gets an empty file name, which keeps TextFormatSink from looking for a
            // file and from adding a form feed.
            return std::make_unique<TextFormatSink>(
                makePrinterSink(target, quietErrors, timeout),
                isCommand(target) ? std::string() : std::string(target));
        case PrinterFormat::Pdf: {
            // Only PDF needs the helper. Its absence is handed back as a sink, so the caller gets
            // an object here in any case.
            if (!helper)
                return std::make_unique<MissingPrinterSink>(
                    std::string(kRenderHelperName) +
                    ": helper not found (beside trafoc or in ../libexec/trafoc/)" +
                    std::string(kMissingHelperHint));
            if (!isCommand(target))
                return std::make_unique<PdfFileSink>(std::string(target), *helper, timeout,
                                                     quietErrors);
            // The '|' is dropped for the shell; PdfCommandSink puts it back where it names the
            // command in messages.
            return std::make_unique<PdfCommandSink>(std::string(target.substr(1)), *helper, timeout,
                                                    quietErrors);
        }
    }
    // Raw reports get the plain sink, without a wrapper.
    return makePrinterSink(target, quietErrors, timeout);
}

// Empty when nothing was printed. One text report to LPT1.txt gives "1 report appended to
// LPT1.txt", three to a command "|lp" give "3 reports sent to |lp".
std::string printedSummary(int reports, std::string_view target, PrinterFormat format) {
    if (reports <= 0) return {};
    std::string line = std::to_string(reports) + (reports == 1 ? " report " : " reports ");
    if (isCommand(target)) {
        line += "sent to ";
    } else if (format == PrinterFormat::Pdf) {
        // A PDF is replaced and not added to, hence the other verb.
        line += "written to ";
    } else {
        line += "appended to ";
    }
    return line + std::string(target);
}

}  // namespace trafoc
