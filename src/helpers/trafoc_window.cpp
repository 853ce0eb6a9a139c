// trafoc-window: the dialogue in a desktop window. It reads the dialogue's command line as
// `trafoc` does and takes the options that make sense in a window (--now, --printer,
// --printer-format, --export); `trafoc --window` hands over to it.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_result.h"
#include "commands/dialogue.h"
#include "commands/exit_status.h"
#include "console/console.h"
#include "console/message_text.h"
#include "platform/window/sdl_window.h"

namespace {

using namespace trafoc;

constexpr std::string_view kProgram = "trafoc-window";

// A command line refused for an option of scripted runs: a script or a dump has no place in a
// window, whatever else is wrong with the command line, and that is what the operator is told.
std::optional<std::string> refusedInAWindow(const std::vector<std::string_view>& args) {
    for (const char* name : {"--keys", "--keys-file", "--dump", "--dump-format", "--dump-dir"}) {
        for (std::string_view arg : args) {
            if (arg == name || (arg.starts_with(name) && arg.size() > std::strlen(name) &&
                                arg[std::strlen(name)] == '='))
                return std::string(name) +
                       " is for scripted runs of trafoc; the window takes its keys from the "
                       "operator";
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandVoice voice(std::cerr, {}, kProgram);
    const auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<CommandLineError>(&parsed))
        return voice.finish({kStatusUsage, refusedInAWindow(args).value_or(error->message)});
    const Options& given = std::get<Options>(parsed);
    if (given.action == Options::Action::Help || given.action == Options::Action::Version) {
        const std::string text = given.action == Options::Action::Help
                                     ? given.helpText
                                     : std::string("trafoc-window ") + TRAFOC_VERSION + "\n";
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return voice.finish(
                {kStatusOutputFailed,
                 std::string("cannot write to standard output: ") + std::strerror(errno)});
        return kStatusHelpShown;
    }
    const auto* dialogueOptions = std::get_if<DialogueOptions>(&given.command);
    if (dialogueOptions == nullptr)
        return voice.finish({kStatusUsage, "the window runs the dialogue only"});
    const DialogueOptions& options = *dialogueOptions;
    if (options.scripted())
        return voice.finish(
            {kStatusUsage,
             std::string(options.keysText ? "--keys" : "--keys-file") +
                 " is for scripted runs of trafoc; the window takes its keys from the operator"});

    // The window is the display and the keyboard; closing it ends the program as the menu's
    // "Konec" does.
    const DialogueEnding ending =
        runDialogueOn(options, voice, false, [](const RunOnConsole& run) -> CommandResult {
            auto opened = SdlWindow::open();
            if (const auto* error = std::get_if<std::string>(&opened))
                return {kStatusUsage, *error};
            auto window = std::move(std::get<std::unique_ptr<SdlWindow>>(opened));
            auto console = std::make_unique<Console>(*window, *window);
            try {
                run(*console);
            } catch (const WindowClosed&) {
            } catch (const DisplayLost& lost) {
                // As on an ending signal: the dialogue unwound, and where the reports went is
                // told after this line.
                return {kStatusOutputFailed, lost.what()};
            }
            return {kStatusFits, ""};
        });
    return ending.signal != 0 ? 128 + ending.signal : ending.status;
}
