// The command line: arbitrary bytes split at NUL bytes into arguments. Every parse gives options
// or a one-line error naming what is wrong, never a crash, an exception or a hang; a help text
// asked for is not empty.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "platform/key_script.h"

namespace {

// Reports the broken rule and its detail on stderr, then aborts, which is how libFuzzer learns
// that the input is a finding. It never returns, so each check below may rely on the earlier ones
// having held.
[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "command_line_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    std::size_t from = 0;
    // With `<=`, a NUL at the very end still yields a last empty argument: "a\0" gives "a" and "".
    // The cap of 64 words drops the rest of a longer input.
    while (from <= text.size() && words.size() < 64) {
        const std::size_t end = text.find('\0', from);
        words.push_back(
            text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // The loop turns an empty input into one empty argument; clearing it lets the parser meet a
    // command line with no arguments at all.
    if (size == 0) words.clear();
    // The views point into `words`, which must stay unchanged for as long as `args` is in use.
    const std::vector<std::string_view> args(words.begin(), words.end());

    const auto parsed = trafoc::parseCommandLine(args);
    if (const auto* error = std::get_if<trafoc::CommandLineError>(&parsed)) {
        if (error->message.empty()) finding("an empty error", "");
        if (error->message.find_first_of("\r\n") != std::string::npos)
            finding("an error of more than one line", error->message);
        return 0;
    }
    const auto& options = std::get<trafoc::Options>(parsed);
    if (options.action == trafoc::Options::Action::Help && options.helpText.empty())
        finding("an empty help text", "");
    // `get_if` gives null when another command was parsed, so these rules bind only the dialogue's
    // options.
    if (const auto* dialogue = std::get_if<trafoc::DialogueOptions>(&options.command)) {
        if (dialogue->keysText && dialogue->keysFile)
            finding("both --keys and --keys-file taken", "");
        if (dialogue->dumpEach && !dialogue->scripted())
            finding("--dump each taken without a script", "");
        if (dialogue->dumpFormat != trafoc::DumpFormat::Text && !dialogue->scripted())
            finding("--dump-format taken without a script", "");
        if (!dialogue->dumpDir.empty() && dialogue->dumpFormat != trafoc::DumpFormat::Png)
            finding("--dump-dir taken without --dump-format png", dialogue->dumpDir);
        if (dialogue->window && dialogue->scripted()) finding("--window taken with a script", "");
        // Exactly one argument may be missing from the hand-over: of 3 given, 2 must remain.
        if (dialogue->window && dialogue->windowArguments.size() + 1 != args.size())
            finding("--window's hand-over lost or kept arguments", "");
        // The accepted script is decoded again here, so a malformed one has to be refused while
        // the command line is parsed.
        if (dialogue->keysText && std::holds_alternative<trafoc::KeyScriptError>(
                                      trafoc::parseKeyScript(*dialogue->keysText)))
            finding("a wrong --keys script taken", *dialogue->keysText);
    }
    if (const auto* render = std::get_if<trafoc::RenderReportOptions>(&options.command)) {
        if (render->input.empty() || render->output.empty())
            finding("render-report without its file names", "");
        if (render->format == trafoc::RenderReportOptions::Format::Png && render->output == "-")
            finding("PNG pages to standard output", "");
        if (render->maxPages < 1) finding("render-report with no page allowed", "");
        // Both bounds are allowed values, and a resolution left unset passes.
        if (render->dpi &&
            (*render->dpi < trafoc::kMinRenderDpi || *render->dpi > trafoc::kMaxRenderDpi))
            finding("render-report with a resolution out of range", std::to_string(*render->dpi));
    }
    return 0;
}
