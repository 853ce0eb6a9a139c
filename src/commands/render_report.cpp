#include "commands/render_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "console/message_text.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "render/page_text.h"

namespace trafoc {
namespace {

void say(const std::string& message) { complain("trafoc", message); }

std::string reason() { return std::strerror(errno); }

// The text into `path` whole or not at all ("-": standard output). "" when done, else the
// message; `noRoom` tells a file whose device had no room left (the helper's status for it).
std::string writeWhole(const std::string& path, std::string_view text, bool& noRoom) {
    noRoom = false;
    if (path == "-") {
        const int error = writeAll(STDOUT_FILENO, text);
        return error == 0 ? "" : std::string("standard output: ") + std::strerror(error);
    }
    AtomicFile file(path);
    if (file.open() && file.write(text) && file.commit()) return "";
    noRoom = file.noRoom();
    return path + ": " + file.reason();
}

int renderTextHere(const RenderReportOptions& options) {
    const std::string inputName = options.input == "-" ? "standard input" : options.input;
    int fd = STDIN_FILENO;
    if (options.input != "-") {
        fd = ::open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            say(inputName + ": " + reason());
            return kStatusOutputFailed;
        }
    }
    std::string text;
    TextRendering rendering([&text](std::string_view page) { text += page; }, options.maxPages);
    std::array<unsigned char, 65536> buffer;
    std::string readError;
    while (!rendering.pageLimitReached()) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            readError = inputName + ": " + reason();
            break;
        }
        if (got == 0) break;
        rendering.feed(
            std::span<const unsigned char>(buffer.data(), static_cast<std::size_t>(got)));
    }
    if (fd != STDIN_FILENO) ::close(fd);
    if (!readError.empty()) {
        say(readError);
        return kStatusOutputFailed;
    }
    rendering.finish();
    bool noRoom = false;
    if (const std::string failure = writeWhole(options.output, text, noRoom); !failure.empty()) {
        say(failure);
        return noRoom ? kRenderStatusNoRoom : kStatusOutputFailed;
    }
    if (rendering.pageLimitReached()) {
        say(inputName + ": more than " + std::to_string(options.maxPages) +
            (options.maxPages == 1 ? " page" : " pages") + ", stopped after page " +
            std::to_string(options.maxPages) + " (--max-pages)");
        return kStatusTooManyPages;
    }
    return 0;
}

// PDF and PNG: the helper takes over this process with the same input, output and options, so
// its messages and exit status are the command's.
int renderThroughHelper(const RenderReportOptions& options) {
    const auto helper = findHelper(kRenderHelperName);
    if (!helper) {
        say(std::string(kRenderHelperName) +
            " (needed for PDF and PNG) is not installed beside trafoc or in ../libexec/trafoc/" +
            std::string(kMissingHelperHint));
        return kStatusUsage;
    }
    std::vector<std::string> words{
        helper->string(),
        options.input,
        "-o",
        options.output,
        "--format",
        options.format == RenderReportOptions::Format::Png ? "png" : "pdf",
        "--max-pages",
        std::to_string(options.maxPages)};
    if (options.paper) {
        words.push_back("--paper");
        words.push_back(*options.paper);
    }
    if (options.dpi) {
        words.push_back("--dpi");
        words.push_back(std::to_string(*options.dpi));
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    say(helper->string() + ": " + reason());
    return kStatusUsage;
}

}  // namespace

int runRenderReport(const RenderReportOptions& options) {
    if (options.format == RenderReportOptions::Format::Text) return renderTextHere(options);
    return renderThroughHelper(options);
}

}  // namespace trafoc
