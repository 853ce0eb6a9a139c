// The program: reads the command line, builds the devices (the terminal, or a key script and a
// text dump), the clock and the printer target, and runs the dialogue on them.

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_commands.h"
#include "commands/design_export.h"
#include "console/console.h"
#include "dialogue/flow.h"
#include "platform/clocks.h"
#include "platform/command_line.h"
#include "platform/key_script.h"
#include "platform/printer_sinks.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/text_display.h"

namespace {

using namespace trafoc;

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

void complain(std::string_view message) {
    std::fprintf(stderr, "trafoc: %.*s\n", static_cast<int>(message.size()), message.data());
}

// Keys from the script, screens as text on standard output. When the keys run out the screen
// of that moment is written; a dialogue that ends by itself writes nothing more.
int runScripted(Options& options, Clock& clock, ByteSink& printer, DesignObserver* observer) {
    ScriptedKeyboard keyboard(std::move(*options.keys));
    TextDisplay display(std::cout, options.dumpEach);
    auto console = std::make_unique<Console>(display, keyboard);
    Dialogue dialogue{*console, clock, printer};
    dialogue.observer = observer;
    try {
        runDialogue(dialogue);
    } catch (const EndOfKeys&) {
        display.writeFinal(console->model());
    }
    std::cout.flush();
    if (!std::cout) {
        complain("cannot write the screens to standard output");
        return kFailureStatus;
    }
    return 0;
}

// The dialogue in the terminal. The terminal is given back when `terminal` goes, also while
// an ending signal (Terminated) unwinds through here.
int runInTerminal(Clock& clock, ByteSink& printer, DesignObserver* observer) {
    auto opened = Terminal::open();
    if (const auto* error = std::get_if<std::string>(&opened)) {
        complain(*error);
        return kUsageStatus;
    }
    auto terminal = std::move(std::get<std::unique_ptr<Terminal>>(opened));
    auto console = std::make_unique<Console>(*terminal, *terminal);
    Dialogue dialogue{*console, clock, printer};
    dialogue.observer = observer;
    runDialogue(dialogue);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The subcommands that design without the dialogue: calc, search, sweep.
    if (!args.empty() && isDesignCommand(args.front())) {
        try {
            return runDesignCommand(args, std::cout, std::cerr);
        } catch (const std::exception& failure) {
            complain(failure.what());
            return kFailureStatus;
        }
    }
    // --export FILE: every design the results screen shows is written to FILE.
    std::string exportError;
    const std::string exportPath = takeExportOption(args, exportError);
    if (!exportError.empty()) {
        complain(exportError);
        return kUsageStatus;
    }
    std::optional<DesignExport> exporter;
    if (!exportPath.empty()) exporter.emplace(exportPath);
    DesignObserver* observer = exporter ? &*exporter : nullptr;
    // Told after the terminal is given back.
    auto exportStatus = [&](int status) {
        if (exporter && exporter->failure()) {
            complain(*exporter->failure());
            if (status == 0) status = kFailureStatus;
        }
        return status;
    };

    auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        complain(error->message);
        return kUsageStatus;
    }
    Options& options = std::get<Options>(parsed);
    if (options.action == Options::Action::Help) {
        std::cout << usageText();
        return 0;
    }
    if (options.action == Options::Action::Version) {
        std::cout << "trafoc " << TRAFOC_VERSION << '\n';
        return 0;
    }

    installSignalHandlers();
    const bool scripted = options.keys.has_value();
    std::unique_ptr<Clock> clock;
    if (options.now) {
        clock = std::make_unique<FixedClock>(*options.now);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    const std::string_view target =
        options.printer.empty() ? kDefaultPrinterTarget : std::string_view(options.printer);
    // While the terminal shows the dialogue, a printer command's messages would garble it.
    auto printer =
        makePrinterSink(target, !scripted, options.printerTimeout.value_or(kPrinterTimeout));

    try {
        return exportStatus(scripted ? runScripted(options, *clock, *printer, observer)
                                     : runInTerminal(*clock, *printer, observer));
    } catch (const Terminated& ended) {
        return exportStatus(ended.exitStatus());
    } catch (const std::exception& failure) {
        complain(failure.what());
        return kFailureStatus;
    }
}
