#pragma once
// The dialogue command: `trafoc`, `trafoc dialogue` and the trafoc-window helper. What every run
// of the dialogue sets up (the ending signals, the clock, the printer and the export of the
// designs shown) and tells at its end (where the reports went, a design that was not written);
// the front end supplies the display and the keyboard.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "commands/command_result.h"
#include "console/console.h"
#include "platform/printer_formats.h"

namespace trafoc {

// The printer of a dialogue run with these options: its target (the format's default when none
// is given), the trafoc-render helper for pdf, the time-out. `quietErrors` while a terminal shows
// the dialogue (a printer command's messages would garble it).
struct DialoguePrinter {
    std::string target;
    std::unique_ptr<CountingSink> sink;
    // "2 reports appended to LPT1.prn", or empty when nothing was printed.
    std::string summary(PrinterFormat format) const;
};
DialoguePrinter makeDialoguePrinter(const DialogueOptions& options, bool quietErrors);

// Runs the dialogue on a console (its display and keyboard) with the run's clock and printer.
using RunOnConsole = std::function<void(Console& console)>;

// A front end: opens its display and keyboard, runs the dialogue on them with `run`, and gives
// the exit status (its own, with its own one-line message, when it cannot open them).
using DialogueFrontEnd = std::function<CommandResult(const RunOnConsole& run)>;

struct DialogueEnding {
    int status = 0;
    int signal = 0;  // the ending signal that stopped the run, 0 when none did
};

// One run of the dialogue on `frontEnd`; `voice` says its messages under the program's name. A
// failure the front end lets through is one line (status 2 for an unreadable key script, 1
// otherwise); an ending signal unwinds everything the run built (the terminal is given back, a
// printer command ended) and is given back in the ending.
DialogueEnding runDialogueOn(const DialogueOptions& options, const CommandVoice& voice,
                             bool quietPrinter, const DialogueFrontEnd& frontEnd);

// `trafoc` and `trafoc dialogue`: in the terminal, from a key script, or handed over to the
// trafoc-window helper (--window). An ending signal ends the process by that signal.
int runDialogueCommand(const DialogueOptions& options);

}  // namespace trafoc
