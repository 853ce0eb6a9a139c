#pragma once
// The command line of trafoc. `trafoc` with no subcommand, or `trafoc dialogue`, is the
// dialogue: with no options it runs in the terminal; --keys or --keys-file runs it from a script
// of keystrokes and writes screens as text. `render-report` renders a saved printer stream. The
// program's CLI11 app here holds the dialogue and render-report and lists calc, search, sweep and
// tables for --help; those four are read and run by runDesignCommand (commands/design_commands.h)
// on an app of their own, each declaring its options in its own file (addCalcCommand, ...).
//
// The dialogue and render-report each have a struct of their options (DialogueOptions,
// RenderReportOptions) and, in command_line.cpp, a function that declares them on the app and
// one that checks what was given and fills the struct. Only the options of the subcommand being
// run are declared. Every message is said by the one writer of commands/command_result.h.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/table_options.h"
#include "console/devices.h"
#include "platform/printer_formats.h"

namespace trafoc {

// How a scripted run writes its screens (--dump-format).
enum class DumpFormat { Text, Ansi, Png };

// The dialogue (no subcommand, or `dialogue`).
struct DialogueOptions {
    std::optional<std::string> keysText;       // --keys, a checked key script
    std::optional<std::string> keysFile;       // --keys-file; "-" is standard input (read later)
    bool dumpEach = false;                     // --dump each
    DumpFormat dumpFormat = DumpFormat::Text;  // --dump-format
    std::string dumpDir;                       // --dump-dir (png only); empty: the current one
    std::optional<ClockReading> now;           // --now; otherwise the system clock
    std::string printer;                       // --printer; the default target when empty
    PrinterFormat printerFormat = PrinterFormat::Raw;  // --printer-format
    bool window = false;  // --window: hand over to the trafoc-window helper
    // With --window: the arguments as given, but for --window, for the helper.
    std::vector<std::string> windowArguments;
    std::optional<std::string> exportFile;  // --export: each design shown is written there
    // --language: the code of the screens' and the report's language, "cs" (the default, also
    // whatever the environment's locale) or "en".
    std::string language = "cs";
    // --printer-timeout, not shown by --help: how long a printer may stall or a printer command
    // may take (tests of time-outs shorten it); otherwise kPrinterTimeout.
    std::optional<std::chrono::milliseconds> printerTimeout;
    // --frequency, --loss-number, --core-table, --wire-table: the mains, the core iron and the
    // tables of every design of the run, as calc takes them (empty: 50 Hz, 2.8 W/kg, built in).
    TableOptions tables;

    // A scripted run: keys from --keys or --keys-file instead of the terminal.
    bool scripted() const { return keysText.has_value() || keysFile.has_value(); }
};

// `render-report IN -o OUT`: a saved printer stream as PDF, PNG pages or plain text.
struct RenderReportOptions {
    enum class Format { Pdf, Png, Text };
    std::string input;   // a file, or "-" for standard input
    std::string output;  // a file, or "-" for standard output (pdf and text)
    Format format = Format::Pdf;
    std::optional<std::string> paper;  // --paper a4|letter (pdf and png)
    std::optional<int> dpi;            // --dpi N (png)
    int maxPages = 1000;               // --max-pages N
};

inline constexpr int kMinRenderDpi = 20;
inline constexpr int kMaxRenderDpi = 600;

struct Options {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::string helpText;  // for Help: the help of the command asked about
    // The command to run and its options.
    std::variant<DialogueOptions, RenderReportOptions> command;
};

struct CommandLineError {
    std::string message;  // one line, without the program name
};

// The value of --printer-timeout: seconds as digits with at most three decimals after a point,
// from 0.001 to 3600; anything else gives nothing.
std::optional<std::chrono::milliseconds> parsePrinterTimeout(std::string_view text);

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" (--keys=TEXT); an option given twice is an error. Nothing is opened or read
// here: a key file is opened when the dialogue starts.
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string_view> args);

// The program: runs what the arguments ask for (a subcommand, or the dialogue) and gives the
// exit status (commands/exit_status.h). Wrong arguments are one line on standard error.
int runProgram(int argc, char** argv);

}  // namespace trafoc
