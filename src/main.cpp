// The program: reads the command line, builds the devices (the terminal, or a key script and a
// text dump), the clock and the printer target, and runs the dialogue on them.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_commands.h"
#include "commands/design_export.h"
#include "commands/render_report.h"
#include "console/console.h"
#include "dialogue/flow.h"
#include "platform/clocks.h"
#include "platform/command_line.h"
#include "platform/helper_lookup.h"
#include "platform/key_script.h"
#include "platform/printer_formats.h"
#include "platform/printer_sinks.h"
#include "platform/screen_png_dump.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/text_display.h"
#include "render/screen_ansi.h"

namespace {

using namespace trafoc;

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

void complain(std::string_view message) {
    std::fprintf(stderr, "trafoc: %.*s\n", static_cast<int>(message.size()), message.data());
}

// A standard descriptor that is closed at start gets a stand-in that fails every transfer as a
// closed one would (/dev/null opened the other way round), so that no file the program opens
// later takes its number: screens must never go into the printer's file or a key file.
void holdClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int standIn = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (standIn >= 0 && standIn != fd) {
            dup2(standIn, fd);
            ::close(standIn);
        }
    }
}

// Writes the whole text to standard output; 0, or the errno of the write that failed.
int writeStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

// --help and --version: status 1 with one line when standard output cannot take the text.
int show(std::string_view text) {
    if (const int error = writeStandardOutput(text); error != 0) {
        complain(std::string("cannot write to standard output: ") + std::strerror(error));
        return kFailureStatus;
    }
    return 0;
}

// Keys from the script, screens as text on standard output (or as PNG files in the dump
// folder). When the keys run out the screen of that moment is written; a dialogue that ends by
// itself writes nothing more.
int runScripted(const DialogueOptions& options, Clock& clock, ByteSink& printer,
                DesignObserver* observer) {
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
        Dialogue dialogue{*console, clock, printer};
        dialogue.observer = observer;
        try {
            runDialogue(dialogue);
        } catch (const EndOfKeys&) {
            display.writeFinal(console->model());
        }
        if (display.error()) {
            complain(*display.error());
            return kFailureStatus;
        }
        return 0;
    }
    DescriptorBuffer output(STDOUT_FILENO);
    std::ostream screens(&output);
    TextDisplay display(screens, options.dumpEach,
                        options.dumpFormat == DumpFormat::Ansi ? ansiScreenText : screenText);
    auto console = std::make_unique<Console>(display, keyboard);
    Dialogue dialogue{*console, clock, printer};
    dialogue.observer = observer;
    try {
        try {
            runDialogue(dialogue);
        } catch (const EndOfKeys&) {
            display.writeFinal(console->model());
        }
        screens.flush();
        if (!screens) throw ScreenWriteFailure();
    } catch (const ScreenWriteFailure&) {
        throwIfTerminated();
        complain(std::string("cannot write the screens to standard output: ") +
                 std::strerror(output.error()));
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

int runDialogueWith(const DialogueOptions& options, DesignObserver* observer) {
    const std::unique_ptr<Clock> clock = makeClock(options.now);
    const DialoguePrinter printer = makeDialoguePrinter(options, !options.scripted());
    const int status = options.scripted() ? runScripted(options, *clock, *printer.sink, observer)
                                          : runInTerminal(*clock, *printer.sink, observer);
    // Where the reports went, once the terminal is given back (never into the screens).
    if (const std::string summary = printer.summary(options.printerFormat); !summary.empty())
        complain(summary);
    return status;
}

// --window: the trafoc-window helper takes over this process with the same arguments (but
// --window). Returns only when it could not.
int handOverToWindow(const DialogueOptions& options) {
    const auto helper = findHelper(kWindowHelperName);
    if (!helper) {
        complain(std::string(kWindowHelperName) +
                 " (the desktop window) is not installed beside trafoc or in ../libexec/trafoc/");
        return kUsageStatus;
    }
    std::vector<std::string> words{helper->string()};
    words.insert(words.end(), options.windowArguments.begin(), options.windowArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    complain(helper->string() + ": " + std::strerror(errno));
    return kUsageStatus;
}

// The dialogue command. An ending signal unwinds everything it built (the terminal is given
// back, a printer command ended) and then ends the process by that signal.
int runDialogueCommand(const DialogueOptions& options) {
    installSignalHandlers();
    // --export FILE: every design the results screen shows is written to FILE.
    std::optional<DesignExport> exporter;
    if (options.exportFile) exporter.emplace(*options.exportFile);
    int endingSignal = 0;
    int status = 0;
    try {
        status = runDialogueWith(options, exporter ? &*exporter : nullptr);
    } catch (const Terminated& ended) {
        endingSignal = ended.signal();
    } catch (const KeyScriptFailure& failure) {
        complain(failure.what());
        status = kUsageStatus;
    } catch (const std::exception& failure) {
        complain(failure.what());
        status = kFailureStatus;
    }
    // Told once the terminal is given back; a design that was not written is no success.
    if (exporter && exporter->failure()) {
        complain(*exporter->failure());
        if (status == 0) status = kFailureStatus;
    }
    if (endingSignal != 0) endBySignal(endingSignal);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardDescriptors();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The subcommands that design without the dialogue: calc, search, sweep.
    if (!args.empty() && isDesignCommand(args.front())) {
        try {
            return runDesignCommand(args, std::cout, std::cerr);
        } catch (const std::exception& failure) {
            complain(failure.what());
            return kFailureStatus;
        }
    }
    auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        complain(error->message);
        return kUsageStatus;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.action == Options::Action::Help) return show(options.helpText);
    if (options.action == Options::Action::Version)
        return show(std::string("trafoc ") + TRAFOC_VERSION + "\n");
    if (const auto* render = std::get_if<RenderReportOptions>(&options.command))
        return runRenderReport(*render);
    const auto& dialogue = std::get<DialogueOptions>(options.command);
    if (dialogue.window) return handOverToWindow(dialogue);
    return runDialogueCommand(dialogue);
}
