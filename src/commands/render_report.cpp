/*
 * Renders a saved printer stream, as text in this process or as PDF or PNG by handing the process
 * over to the render helper. For text, the input is read in pieces, fed to the renderer and
 * collected in memory, and the output is written once at the end. An input error therefore leaves
 * the output untouched, while reaching the page limit still writes the pages rendered so far.
 */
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
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "render/page_text.h"

namespace trafoc {
namespace {

// The text into `path` whole or not at all ("-": standard output). "" when done, else the
// message; `noRoom` tells a file whose device had no room left (the helper's status for it).
std::string writeWhole(const std::string& path, std::string_view text, bool& noRoom) {
    noRoom = false;
    if (path == "-") {
        const int error = writeAll(STDOUT_FILENO, text);
        return error == 0 ? "" : std::string("standard output: ") + std::strerror(error);
    }
    AtomicFile file(path);
    // The order matters: commit comes last and is reached only if opening and writing succeeded.
    // On failure the file object still holds the reason and whether space ran out.
    if (file.open() && file.write(text) && file.commit()) return "";
    noRoom = file.noRoom();
    return path + ": " + file.reason();
}

CommandResult renderTextHere(const RenderReportOptions& options) {
    const std::string inputName = options.input == "-" ? "standard input" : options.input;
    FileReader input(options.input);
    std::string text;
    // The callback appends to `text`, which is declared first so that it outlives the renderer.
    TextRendering rendering([&text](std::string_view page) { text += page; }, options.maxPages);
    while (!rendering.pageLimitReached()) {
        const std::span<const unsigned char> bytes = input.next();
        // An empty piece means the end of the input or a read error; the check of input.error()
        // after the loop tells them apart.
        if (bytes.empty()) break;
        rendering.feed(bytes);
    }
    if (!input.error().empty()) return {kStatusOutputFailed, inputName + ": " + input.error()};
    rendering.finish();
    bool noRoom = false;
    if (std::string failure = writeWhole(options.output, text, noRoom); !failure.empty())
        return {noRoom ? kRenderStatusNoRoom : kStatusOutputFailed, std::move(failure)};
    // Tested after the write, so the pages up to the limit are in the output when this status is
    // returned; a failed write takes precedence.
    if (rendering.pageLimitReached())
        return {kStatusTooManyPages, inputName + ": more than " + std::to_string(options.maxPages) +
                                         (options.maxPages == 1 ? " page" : " pages") +
                                         ", stopped after page " +
                                         std::to_string(options.maxPages) + " (--max-pages)"};
    return {kStatusFits, ""};
}

// PDF and PNG: the helper takes over this process with the same input, output and options, so
// its messages and exit status are the command's.
CommandResult renderThroughHelper(const RenderReportOptions& options) {
    const auto helper = findHelper(kRenderHelperName);
    if (!helper)
        return {kStatusUsage, missingHelperMessage(kRenderHelperName, "needed for PDF and PNG")};
    std::vector<std::string> arguments{
        options.input,
        "-o",
        options.output,
        "--format",
        options.format == RenderReportOptions::Format::Png ? "png" : "pdf",
        "--max-pages",
        std::to_string(options.maxPages)};
    // Paper and dpi are passed on only when given, which leaves the choice to the helper
    // otherwise.
    if (options.paper) {
        arguments.push_back("--paper");
        arguments.push_back(*options.paper);
    }
    if (options.dpi) {
        arguments.push_back("--dpi");
        arguments.push_back(std::to_string(*options.dpi));
    }
    // Returns only if the helper could not be started, so this status goes with the reason for
    // that.
    return {kStatusUsage, execHelper(*helper, arguments)};
}

}  // namespace

CommandResult runRenderReport(const RenderReportOptions& options) {
    if (options.format == RenderReportOptions::Format::Text) return renderTextHere(options);
    return renderThroughHelper(options);
}

}  // namespace trafoc
