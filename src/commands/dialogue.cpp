#include "commands/dialogue.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>
#include <vector>

#include "commands/design_export.h"
#include "commands/exit_status.h"
#include "commands/table_options.h"
#include "console/message_text.h"
#include "dialogue/flow.h"
#include "dialogue/texts.h"
#include "platform/clocks.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "platform/key_script.h"
#include "platform/printer_sinks.h"
#include "platform/screen_png_dump.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/text_display.h"
#include "render/screen_ansi.h"

namespace trafoc {

namespace {

// Keys from the script, screens as text on standard output (or as PNG files in the dump
// folder). When the keys run out the screen of that moment is written; a dialogue that ends by
// itself writes nothing more.
CommandResult runScripted(const DialogueOptions& options, const RunOnConsole& run) {
    std::unique_ptr<ByteSource> source;
    if (options.keysFile) {
        source = FileByteSource::open(*options.keysFile);
    } else {
        source = std::make_unique<TextByteSource>(*options.keysText);
    }
    ScriptedKeyboard keyboard(
        KeyScriptReader(std::move(source), options.keysFile ? "--keys-file" : "--keys"));
    if (options.dumpFormat == DumpFormat::Png) {
        ScreenPngDump display(options.dumpDir, options.dumpEach);
        auto console = std::make_unique<Console>(display, keyboard);
        try {
            run(*console);
        } catch (const EndOfKeys&) {
            display.writeFinal(console->model());
        }
        if (display.error()) return {kStatusOutputFailed, *display.error()};
        return {kStatusFits, ""};
    }
    DescriptorBuffer output(STDOUT_FILENO);
    std::ostream screens(&output);
    TextDisplay display(screens, options.dumpEach,
                        options.dumpFormat == DumpFormat::Ansi ? ansiScreenText : screenText);
    auto console = std::make_unique<Console>(display, keyboard);
    try {
        try {
            run(*console);
        } catch (const EndOfKeys&) {
            display.writeFinal(console->model());
        }
        screens.flush();
        if (!screens) throw ScreenWriteFailure();
    } catch (const ScreenWriteFailure&) {
        throwIfTerminated();
        return {kStatusOutputFailed, std::string("cannot write the screens to standard output: ") +
                                         std::strerror(output.error())};
    }
    return {kStatusFits, ""};
}

// The language the dialogue speaks (Czech unless --language names another).
Language dialogueLanguage(const DialogueOptions& options) {
    return languageNamed(options.language).value_or(Language::Czech);
}

// The dialogue in the terminal. The terminal is given back when `terminal` goes, also while
// an ending signal (Terminated) unwinds through here. A terminal too small for the screen says
// so in the dialogue's language.
CommandResult runInTerminal(Language language, const RunOnConsole& run) {
    const TooSmallNotice notice{std::string(text(language, TextKey::TerminalTooSmall)),
                                std::string(text(language, TextKey::TerminalSizeUnit)),
                                std::string(text(language, TextKey::EnlargeTheTerminal))};
    auto opened = Terminal::open(notice);
    if (const auto* error = std::get_if<std::string>(&opened)) return {kStatusUsage, *error};
    auto terminal = std::move(std::get<std::unique_ptr<Terminal>>(opened));
    auto console = std::make_unique<Console>(*terminal, *terminal);
    run(*console);
    return {kStatusFits, ""};
}

// --window: the trafoc-window helper takes over this process with the same arguments (but
// --window). Returns only when it could not.
CommandResult handOverToWindow(const DialogueOptions& options) {
    const auto helper = findHelper(kWindowHelperName);
    if (!helper)
        return {kStatusUsage, missingHelperMessage(kWindowHelperName, "the desktop window")};
    return {kStatusUsage, execHelper(*helper, options.windowArguments)};
}

}  // namespace

DialoguePrinter makeDialoguePrinter(const DialogueOptions& options, bool quietErrors) {
    DialoguePrinter printer;
    printer.target = options.printer.empty()
                         ? std::string(defaultPrinterTarget(options.printerFormat))
                         : options.printer;
    std::optional<std::filesystem::path> helper;
    if (options.printerFormat == PrinterFormat::Pdf) helper = findHelper(kRenderHelperName);
    printer.sink = std::make_unique<CountingSink>(
        makeFormattedPrinterSink(printer.target, options.printerFormat, helper, quietErrors,
                                 options.printerTimeout.value_or(kPrinterTimeout)));
    return printer;
}

std::string DialoguePrinter::summary(PrinterFormat format) const {
    return printedSummary(sink->printed(), target, format);
}

DialogueEnding runDialogueOn(const DialogueOptions& options, const CommandVoice& voice,
                             bool quietPrinter, const DialogueFrontEnd& frontEnd) {
    installSignalHandlers();
    DialogueEnding ending;
    // The mains and the tables of every design, each table file read and checked before the
    // dialogue starts.
    DesignRequest mains;
    if (auto error = readMains(options.tables, mains)) {
        ending.status = voice.finish({kStatusUsage, std::move(*error)});
        return ending;
    }
    auto tables = readTableOptions(options.tables);
    if (auto* error = std::get_if<std::string>(&tables)) {
        ending.status = voice.finish({kStatusUsage, std::move(*error)});
        return ending;
    }
    const TableSource& source = std::get<TableSource>(tables);
    // --export FILE: every design the results screen shows is written to FILE.
    std::optional<DesignExport> exporter;
    if (options.exportFile) exporter.emplace(*options.exportFile, source);
    // Kept beyond the run, so that where the reports went is told also when an ending signal
    // (Ctrl-C, SIGTERM, SIGHUP) stopped the dialogue.
    std::optional<DialoguePrinter> printer;
    auto tellWhereTheReportsWent = [&] {
        if (!printer) return;
        // Under trafoc's own name, also in the window the program handed over to.
        if (const std::string summary = printer->summary(options.printerFormat); !summary.empty())
            CommandVoice(voice.stream()).tell(summary);
    };
    try {
        const std::unique_ptr<Clock> clock = makeClock(options.now);
        printer.emplace(makeDialoguePrinter(options, quietPrinter));
        ending.status = voice.finish(frontEnd([&](Console& console) {
            Dialogue dialogue{console, *clock, *printer->sink, dialogueLanguage(options)};
            dialogue.observer = exporter ? &*exporter : nullptr;
            dialogue.frequency = mains.frequency;
            dialogue.lossNumber = mains.lossNumber;
            dialogue.tables = &source.tables;
            runDialogue(dialogue);
        }));
        // Where the reports went, once the terminal is given back (never into the screens).
        tellWhereTheReportsWent();
    } catch (const Terminated& ended) {
        ending.signal = ended.signal();
        // The terminal is given back by now: the run unwound.
        tellWhereTheReportsWent();
    } catch (const KeyScriptFailure& failure) {
        ending.status = voice.finish({kStatusUsage, failure.what()});
    } catch (const std::exception& failure) {
        ending.status = voice.finish({kStatusOutputFailed, failure.what()});
    }
    // Told once the terminal is given back; a design that was not written is no success.
    if (exporter && exporter->failure()) {
        voice.tell(*exporter->failure());
        if (ending.status == kStatusFits) ending.status = kStatusOutputFailed;
    }
    return ending;
}

int runDialogueCommand(const DialogueOptions& options) {
    const CommandVoice voice(std::cerr);
    if (options.window) return voice.finish(handOverToWindow(options));
    const DialogueEnding ending =
        runDialogueOn(options, voice, !options.scripted(), [&](const RunOnConsole& run) {
            return options.scripted() ? runScripted(options, run)
                                      : runInTerminal(dialogueLanguage(options), run);
        });
    if (ending.signal != 0) endBySignal(ending.signal);
    return ending.status;
}

}  // namespace trafoc
