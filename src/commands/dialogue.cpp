#include "commands/dialogue.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "commands/design_export.h"
#include "commands/exit_status.h"
#include "console/message_text.h"
#include "dialogue/flow.h"
#include "dialogue/texts.h"
#include "platform/clocks.h"
#include "platform/helper_lookup.h"
#include "platform/key_script.h"
#include "platform/printer_sinks.h"
#include "platform/screen_png_dump.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/text_display.h"
#include "render/screen_ansi.h"

namespace trafoc {

namespace {

constexpr std::string_view kProgram = "trafoc";

// Keys from the script, screens as text on standard output (or as PNG files in the dump
// folder). When the keys run out the screen of that moment is written; a dialogue that ends by
// itself writes nothing more.
int runScripted(const DialogueOptions& options, const RunOnConsole& run) {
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
        if (display.error()) {
            complain(kProgram, *display.error());
            return kStatusOutputFailed;
        }
        return kStatusFits;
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
        complain(kProgram, std::string("cannot write the screens to standard output: ") +
                               std::strerror(output.error()));
        return kStatusOutputFailed;
    }
    return kStatusFits;
}

// The language the dialogue speaks (Czech unless --language names another).
Language dialogueLanguage(const DialogueOptions& options) {
    return languageNamed(options.language).value_or(Language::Czech);
}

// The dialogue in the terminal. The terminal is given back when `terminal` goes, also while
// an ending signal (Terminated) unwinds through here. A terminal too small for the screen says
// so in the dialogue's language.
int runInTerminal(Language language, const RunOnConsole& run) {
    const TooSmallNotice notice{std::string(text(language, TextKey::TerminalTooSmall)),
                                std::string(text(language, TextKey::TerminalSizeUnit)),
                                std::string(text(language, TextKey::EnlargeTheTerminal))};
    auto opened = Terminal::open(notice);
    if (const auto* error = std::get_if<std::string>(&opened)) {
        complain(kProgram, *error);
        return kStatusUsage;
    }
    auto terminal = std::move(std::get<std::unique_ptr<Terminal>>(opened));
    auto console = std::make_unique<Console>(*terminal, *terminal);
    run(*console);
    return kStatusFits;
}

// --window: the trafoc-window helper takes over this process with the same arguments (but
// --window). Returns only when it could not.
int handOverToWindow(const DialogueOptions& options) {
    const auto helper = findHelper(kWindowHelperName);
    if (!helper) {
        complain(
            kProgram,
            std::string(kWindowHelperName) +
                " (the desktop window) is not installed beside trafoc or in ../libexec/trafoc/" +
                std::string(kMissingHelperHint));
        return kStatusUsage;
    }
    std::vector<std::string> words{helper->string()};
    words.insert(words.end(), options.windowArguments.begin(), options.windowArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    complain(kProgram, helper->string() + ": " + std::strerror(errno));
    return kStatusUsage;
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

DialogueEnding runDialogueOn(const DialogueOptions& options, std::string_view program,
                             bool quietPrinter, const DialogueFrontEnd& frontEnd) {
    installSignalHandlers();
    // --export FILE: every design the results screen shows is written to FILE.
    std::optional<DesignExport> exporter;
    if (options.exportFile) exporter.emplace(*options.exportFile);
    DialogueEnding ending;
    // Kept beyond the run, so that where the reports went is told also when an ending signal
    // (Ctrl-C, SIGTERM, SIGHUP) stopped the dialogue.
    std::optional<DialoguePrinter> printer;
    auto tellWhereTheReportsWent = [&] {
        if (!printer) return;
        if (const std::string summary = printer->summary(options.printerFormat); !summary.empty())
            complain(kProgram, summary);
    };
    try {
        const std::unique_ptr<Clock> clock = makeClock(options.now);
        printer.emplace(makeDialoguePrinter(options, quietPrinter));
        ending.status = frontEnd([&](Console& console) {
            Dialogue dialogue{console, *clock, *printer->sink, dialogueLanguage(options)};
            dialogue.observer = exporter ? &*exporter : nullptr;
            runDialogue(dialogue);
        });
        // Where the reports went, once the terminal is given back (never into the screens).
        tellWhereTheReportsWent();
    } catch (const Terminated& ended) {
        ending.signal = ended.signal();
        // The terminal is given back by now: the run unwound.
        tellWhereTheReportsWent();
    } catch (const KeyScriptFailure& failure) {
        complain(program, failure.what());
        ending.status = kStatusUsage;
    } catch (const std::exception& failure) {
        complain(program, failure.what());
        ending.status = kStatusOutputFailed;
    }
    // Told once the terminal is given back; a design that was not written is no success.
    if (exporter && exporter->failure()) {
        complain(program, *exporter->failure());
        if (ending.status == kStatusFits) ending.status = kStatusOutputFailed;
    }
    return ending;
}

int runDialogueCommand(const DialogueOptions& options) {
    if (options.window) return handOverToWindow(options);
    const DialogueEnding ending =
        runDialogueOn(options, kProgram, !options.scripted(), [&](const RunOnConsole& run) {
            return options.scripted() ? runScripted(options, run)
                                      : runInTerminal(dialogueLanguage(options), run);
        });
    if (ending.signal != 0) endBySignal(ending.signal);
    return ending.status;
}

}  // namespace trafoc
