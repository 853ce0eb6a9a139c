// trafoc-window: the dialogue in a desktop window. It reads the dialogue's command line as
// `trafoc` does and takes the options that make sense in a window (--now, --printer,
// --printer-format, --export); `trafoc --window` hands over to it.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_export.h"
#include "console/console.h"
#include "dialogue/flow.h"
#include "platform/clocks.h"
#include "platform/command_line.h"
#include "platform/helper_lookup.h"
#include "platform/printer_formats.h"
#include "platform/printer_sinks.h"
#include "platform/signals.h"
#include "platform/window/sdl_window.h"

namespace {

using namespace trafoc;

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

void complain(std::string_view message) {
    std::fprintf(stderr, "trafoc-window: %.*s\n", static_cast<int>(message.size()), message.data());
}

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
    const auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        complain(refusedInAWindow(args).value_or(error->message));
        return kUsageStatus;
    }
    const Options& given = std::get<Options>(parsed);
    if (given.action == Options::Action::Help || given.action == Options::Action::Version) {
        const std::string text = given.action == Options::Action::Help
                                     ? given.helpText
                                     : std::string("trafoc-window ") + TRAFOC_VERSION + "\n";
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            complain(std::string("cannot write to standard output: ") + std::strerror(errno));
            return kFailureStatus;
        }
        return 0;
    }
    const auto* dialogueOptions = std::get_if<DialogueOptions>(&given.command);
    if (dialogueOptions == nullptr) {
        complain("the window runs the dialogue only");
        return kUsageStatus;
    }
    const DialogueOptions& options = *dialogueOptions;
    if (options.scripted()) {
        complain(std::string(options.keysText ? "--keys" : "--keys-file") +
                 " is for scripted runs of trafoc; the window takes its keys from the operator");
        return kUsageStatus;
    }

    installSignalHandlers();
    const std::unique_ptr<Clock> clock = makeClock(options.now);
    const DialoguePrinter printer = makeDialoguePrinter(options, false);
    const auto sayWhereTheReportsWent = [&] {
        if (const std::string summary = printer.summary(options.printerFormat); !summary.empty())
            std::fprintf(stderr, "trafoc: %s\n", summary.c_str());
    };

    try {
        auto opened = SdlWindow::open();
        if (const auto* error = std::get_if<std::string>(&opened)) {
            complain(*error);
            return kUsageStatus;
        }
        auto window = std::move(std::get<std::unique_ptr<SdlWindow>>(opened));
        auto console = std::make_unique<Console>(*window, *window);
        Dialogue dialogue{*console, *clock, *printer.sink};
        // --export FILE: every design the results screen shows is written to FILE.
        std::optional<DesignExport> exporter;
        if (options.exportFile) exporter.emplace(*options.exportFile);
        dialogue.observer = exporter ? &*exporter : nullptr;
        try {
            runDialogue(dialogue);
        } catch (const WindowClosed&) {
            // Closing the window ends the program as the menu's "Konec" does.
        }
        sayWhereTheReportsWent();
        if (exporter && exporter->failure()) {
            complain(*exporter->failure());
            return kFailureStatus;
        }
        return 0;
    } catch (const Terminated& ended) {
        return ended.exitStatus();
    } catch (const std::exception& failure) {
        complain(failure.what());
        return kFailureStatus;
    }
}
