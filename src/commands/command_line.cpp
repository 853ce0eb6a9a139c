/*
 * Turns the program's arguments into an exit status. runProgram hands the design subcommands
 * straight to runDesignCommand and sends everything else through parseCommandLine, which yields an
 * action and, for a run, either dialogue or render-report options. CLI11 is used there to split
 * the words and collect raw strings; the read functions then check those strings and build the
 * typed options, so most refusals are worded here. A problem travels back as a message, and the
 * first one found ends the reading. An option that was not given stays an empty optional, which is
 * kept apart from one given as an empty string.
 */
#include "commands/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "commands/argument_check.h"
#include "commands/command_result.h"
#include "commands/design_commands.h"
#include "commands/dialogue.h"
#include "commands/exit_status.h"
#include "commands/help_format.h"
#include "commands/render_report.h"
#include "console/message_text.h"
#include "documents/command_values.h"
#include "platform/clocks.h"
#include "platform/file_output.h"
#include "platform/key_script.h"
#include "platform/printer_sinks.h"
#include "platform/signals.h"
#include "platform/text_display.h"

namespace trafoc {
namespace {

// This is the 3600 s that the --printer-timeout message names, in milliseconds. The comparison is
// made after the conversion, so "3600.000" is accepted and "3600.001" (3,600,001 ms) is refused.
constexpr long long kLongestPrinterTimeoutMs = 3'600'000;

const char* const kKeyScriptHelp =
    "Escapes in key scripts: \\r RETURN, \\e Escape, \\b Backspace, \\\\ backslash,\n"
    "\\xHH the byte HH; a CR or LF byte is RETURN too.\n";

const char* const kExitStatusHelp =
    "Exit status: 0 at the end of the dialogue or of the keys; 1 when standard output\n"
    "cannot be written; 2 for a wrong command line, a key file that cannot be read\n"
    "or a terminal that cannot be used; 128+N when ended by signal N.\n";

// An option that takes one value, each time it is given (CLI11 keeps every value; giving it
// twice is refused afterwards, naming the option).
CLI::Option* valueOption(CLI::App& app, const std::string& name, const std::string& value,
                         const std::string& description) {
    // The type name is a label for --help and checks nothing: a text such as "raw|pdf|text" has to
    // be kept in step by hand with the words the read functions accept.
    return app.add_option(name)
        ->description(description)
        ->type_name(value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// A null pointer stands for an option that was not declared in this run, which happens for a
// subcommand that no argument names. A value that is present but empty comes back as an empty
// string, not as nullopt, so the callers can refuse it with their own message.
std::optional<std::string> valueOf(const CLI::Option* option) {
    if (option == nullptr || option->results().empty()) return std::nullopt;
    return option->results().front();
}

// ---- the dialogue ----

// The dialogue's options as declared on one app: the program itself (no subcommand) and the
// `dialogue` subcommand each have them.
struct DialogueArguments {
    // These pointers refer to options owned by the CLI11 app they were declared on, so they must
    // not outlive it. They remain null when addDialogueOptions was not run for that app.
    CLI::Option* keys = nullptr;
    CLI::Option* keysFile = nullptr;
    CLI::Option* dump = nullptr;
    CLI::Option* dumpFormat = nullptr;
    CLI::Option* dumpDir = nullptr;
    CLI::Option* now = nullptr;
    CLI::Option* printer = nullptr;
    CLI::Option* printerFormat = nullptr;
    CLI::Option* printerTimeout = nullptr;
    CLI::Option* window = nullptr;
    CLI::Option* exportFile = nullptr;
    CLI::Option* language = nullptr;
    CLI::Option* frequency = nullptr;
    CLI::Option* lossNumber = nullptr;
    CLI::Option* coreTable = nullptr;
    CLI::Option* wireTable = nullptr;
};

// Declares the same set on whichever app it is given, so the program and `dialogue` cannot drift
// apart. A new option needs a field above, a declaration here, a field in DialogueValues and a
// line in dialogueValues; without the last it would be accepted and have no effect.
DialogueArguments addDialogueOptions(CLI::App& app) {
    DialogueArguments arguments;
    arguments.keys =
        valueOption(app, "--keys", "TEXT", "take the keystrokes from TEXT instead of the terminal");
    arguments.keysFile = valueOption(app, "--keys-file", "FILE",
                                     "take the keystrokes from FILE (- for standard input)\n"
                                     "When the keys run out, the screen shown at that\n"
                                     "moment is written to standard output as text.");
    arguments.dump = valueOption(app, "--dump", "each",
                                 "with scripted keys: also write every screen the\n"
                                 "dialogue waits on, each after a line \"--- screen N ---\"");
    arguments.dumpFormat = valueOption(app, "--dump-format", "text|ansi|png",
                                       "with scripted keys: the screens as text (default),\n"
                                       "as text with ANSI colours, or as PNG images\n"
                                       "(screen.png; screen-001.png, ... with --dump each)");
    arguments.dumpDir = valueOption(app, "--dump-dir", "DIR",
                                    "with --dump-format png: the folder the images go to\n"
                                    "(default: the current directory)");
    arguments.now = valueOption(app, "--now", "\"YYYY-MM-DD HH:MM:SS\"",
                                "the date and time of the design (default: system clock)");
    arguments.printer =
        valueOption(app, "--printer", "TARGET",
                    "where the printed report goes: a file or device,\n"
                    "appended to, or |COMMAND, run by /bin/sh with the\n"
                    "report on its input\n"
                    "(default: " +
                        std::string(kDefaultPrinterTarget) + " in the current directory)");
    arguments.printerFormat = valueOption(app, "--printer-format", "raw|pdf|text",
                                          "the report as the printer's bytes (raw, default), as\n"
                                          "PDF (a file target holds every report of the run,\n"
                                          "one a page) or as plain text");
    // A flag takes no value, so dialogueValues reads it through its count and not through valueOf.
    arguments.window = app.add_flag("--window")
                           ->description("run the dialogue in a desktop window (trafoc-window)");
    arguments.exportFile = valueOption(app, "--export", "FILE",
                                       "each time the results are shown, write the design\n"
                                       "there as a design file (for trafoc calc --design)");
    arguments.language = valueOption(app, "--language", "cs|en",
                                     "the language of the screens and the printed report:\n"
                                     "Czech (cs, default) or English (en)");
    arguments.frequency = valueOption(app, "--frequency", "HZ",
                                      "mains frequency of every design [Hz], 16 to 400\n"
                                      "(default 50), as calc takes it");
    arguments.lossNumber = valueOption(app, "--loss-number", "W/KG",
                                       "loss number of the core iron at 1.5 T and that\n"
                                       "frequency [W/kg] (default 2.8), as calc takes it");
    arguments.coreTable = valueOption(app, "--core-table", "FILE",
                                      "design with the cores of a CSV file (trafoc tables\n"
                                      "cores shows the layout)");
    arguments.wireTable = valueOption(app, "--wire-table", "FILE",
                                      "design with the wires of a CSV file (trafoc tables\n"
                                      "wires shows the layout)");
    // For tests of stuck printers; not listed by --help.
    arguments.printerTimeout =
        valueOption(app, "--printer-timeout", "SECONDS", "the printer's time-out")->group("");
    return arguments;
}

// The value given to the program or to `dialogue` (not to both: that is given twice, refused
// before this).
std::optional<std::string> dialogueValue(CLI::Option* DialogueArguments::*field,
                                         const DialogueArguments& top,
                                         const DialogueArguments* sub) {
    // The field is a pointer to member, so one function looks up the same option in both sets.
    // `sub` is null when the `dialogue` subcommand was not parsed; then the program's own value is
    // the whole answer.
    if (auto value = valueOf(top.*field)) return value;
    return sub != nullptr ? valueOf(sub->*field) : std::nullopt;
}

// The values the dialogue's options were given, to the program or to `dialogue`.
struct DialogueValues {
    // Still the raw words from the command line: nullopt means not given, an empty string means
    // given without content. Checking and conversion come later, in the read functions.
    std::optional<std::string> keysText, keysFile, dump, dumpFormat, dumpDir, now, printer,
        printerFormat, printerTimeout, exportFile, language, frequency, lossNumber, coreTable,
        wireTable;
    bool window = false;
};

// Merges the two places an option may stand in, so that `trafoc --now X` and `trafoc dialogue
// --now X` look alike to everything after this point.
DialogueValues dialogueValues(const DialogueArguments& top, const DialogueArguments* sub) {
    auto given = [&](CLI::Option* DialogueArguments::*field) {
        return dialogueValue(field, top, sub);
    };
    DialogueValues v;
    v.keysText = given(&DialogueArguments::keys);
    v.keysFile = given(&DialogueArguments::keysFile);
    v.dump = given(&DialogueArguments::dump);
    v.now = given(&DialogueArguments::now);
    v.printer = given(&DialogueArguments::printer);
    v.printerTimeout = given(&DialogueArguments::printerTimeout);
    v.dumpFormat = given(&DialogueArguments::dumpFormat);
    v.dumpDir = given(&DialogueArguments::dumpDir);
    v.printerFormat = given(&DialogueArguments::printerFormat);
    // Unlike valueOf, this follows the pointers without a null test. The program's set is declared
    // by buildApp in every run, and `sub` may be passed only when its options were declared too.
    v.window = top.window->count() > 0 || (sub != nullptr && sub->window->count() > 0);
    v.exportFile = given(&DialogueArguments::exportFile);
    v.language = given(&DialogueArguments::language);
    v.frequency = given(&DialogueArguments::frequency);
    v.lossNumber = given(&DialogueArguments::lossNumber);
    v.coreTable = given(&DialogueArguments::coreTable);
    v.wireTable = given(&DialogueArguments::wireTable);
    return v;
}

// The mains and own tables every design of the run is made for. The mains are checked with the
// command line; the table files are read when the run starts.
std::optional<std::string> readMainsAndTables(const DialogueValues& v, DialogueOptions& options) {
    // Here a missing option and an empty one both become "", so the two tests for an empty table
    // name further down ask `v` whether the option was given at all.
    options.tables.frequency = v.frequency.value_or("");
    options.tables.lossNumber = v.lossNumber.value_or("");
    options.tables.coreTable = v.coreTable.value_or("");
    options.tables.wireTable = v.wireTable.value_or("");
    // A scratch request: readMains is called for its error message, and what it fills in is
    // dropped. The run keeps the texts in options.tables.
    DesignRequest mains;
    if (auto error = readMains(options.tables, mains)) return error;
    // Given but empty, as an empty shell variable would leave it, is refused here; not given
    // passes, because then v.coreTable holds no value.
    if (v.coreTable && options.tables.coreTable.empty()) return "--core-table needs a file";
    if (v.wireTable && options.tables.wireTable.empty()) return "--wire-table needs a file";
    return std::nullopt;
}

// The keys of a scripted run, its screens, or the window instead. The message that refuses one,
// or nothing.
std::optional<std::string> readScriptOptions(const DialogueValues& v, DialogueOptions& options) {
    // Refusing the pair first lets the rest of the function assume at most one source of keys; the
    // --window message below relies on it.
    if (v.keysText && v.keysFile) return "--keys and --keys-file exclude each other";
    if (v.keysText) {
        // The parse is a check, made so that a bad escape ends the run as a command line error.
        // Its result is dropped and the raw text is what the options carry.
        const auto parsed = parseKeyScript(*v.keysText);
        if (const auto* failure = std::get_if<KeyScriptError>(&parsed))
            return "--keys: " + failure->message;
        options.keysText = *v.keysText;
    }
    // Both key sources are in place from here on. Keep the tests of options.scripted() after this
    // line, since they ask about the keys just stored.
    options.keysFile = v.keysFile;
    if (v.dump) {
        if (*v.dump != "each") return "--dump takes only the value 'each'";
        if (!options.scripted()) return "--dump each needs --keys or --keys-file";
        options.dumpEach = true;
    }
    // The word is checked before the need for keys, so a misspelt format is reported as such even
    // when the keys are missing too.
    if (v.dumpFormat) {
        if (*v.dumpFormat == "text") {
            options.dumpFormat = DumpFormat::Text;
        } else if (*v.dumpFormat == "ansi") {
            options.dumpFormat = DumpFormat::Ansi;
        } else if (*v.dumpFormat == "png") {
            options.dumpFormat = DumpFormat::Png;
        } else {
            return "--dump-format takes text, ansi or png, not " + inQuotes(*v.dumpFormat);
        }
        if (!options.scripted()) return "--dump-format needs --keys or --keys-file";
    }
    // Has to follow --dump-format, because it tests the format that was just stored and not the
    // raw word. With --dump-format text or ansi a folder is refused.
    if (v.dumpDir) {
        if (options.dumpFormat != DumpFormat::Png) return "--dump-dir needs --dump-format png";
        if (v.dumpDir->empty()) return "--dump-dir needs a folder";
        options.dumpDir = *v.dumpDir;
    }
    // The window and scripted keys exclude each other. As both key options together were refused
    // above, a missing --keys here means that --keys-file was the one given.
    if (v.window) {
        if (options.scripted())
            return "--window runs the dialogue for the operator; it excludes " +
                   std::string(v.keysText ? "--keys" : "--keys-file");
        options.window = true;
    }
    return std::nullopt;
}

// --now: the date and time the design is made at.
std::optional<std::string> readClockOption(const DialogueValues& v, DialogueOptions& options) {
    if (v.now) {
        // parseDateTime gives nothing for a text it does not accept, and that empty result is what
        // triggers the message.
        options.now = parseDateTime(*v.now);
        if (!options.now)
            return "--now needs a real date and time as \"YYYY-MM-DD HH:MM:SS\", not " +
                   inQuotes(*v.now);
    }
    return std::nullopt;
}

// Where the printed report goes, as what, and how long the printer may take.
std::optional<std::string> readPrinterOptions(const DialogueValues& v, DialogueOptions& options) {
    if (v.printer) {
        // The test for an empty target must come first: front() on an empty string is undefined.
        if (v.printer->empty()) return "--printer needs a file, a device or |COMMAND";
        // The search starts after the '|', so "|" and "|  " are refused while "| lpr" passes. The
        // target is stored with its '|' still in front.
        if (v.printer->front() == '|' &&
            v.printer->find_first_not_of(" \t", 1) == std::string::npos)
            return "--printer |COMMAND needs a command after '|'";
        options.printer = *v.printer;
    }
    if (v.printerFormat) {
        if (*v.printerFormat == "raw") {
            options.printerFormat = PrinterFormat::Raw;
        } else if (*v.printerFormat == "pdf") {
            options.printerFormat = PrinterFormat::Pdf;
        } else if (*v.printerFormat == "text") {
            options.printerFormat = PrinterFormat::Text;
        } else {
            return "--printer-format takes raw, pdf or text, not " + inQuotes(*v.printerFormat);
        }
    }
    // The text is converted once, here, and the options carry milliseconds: "0.5" is stored as 500
    // ms. Without the option the field is not touched.
    if (v.printerTimeout) {
        options.printerTimeout = parsePrinterTimeout(*v.printerTimeout);
        if (!options.printerTimeout)
            return "--printer-timeout needs seconds from 0.001 to 3600 (e.g. 0.5), not " +
                   inQuotes(*v.printerTimeout);
    }
    return std::nullopt;
}

// --export and --language.
std::optional<std::string> readExportAndLanguage(const DialogueValues& v,
                                                 DialogueOptions& options) {
    if (v.exportFile) {
        // Only the name is looked at here; nothing is opened or created while the command line is
        // being read.
        if (v.exportFile->empty()) return "--export needs a file";
        options.exportFile = *v.exportFile;
    }
    if (v.language) {
        if (*v.language != "cs" && *v.language != "en")
            return "--language takes cs or en, not " + inQuotes(*v.language);
        options.language = *v.language;
    }
    return std::nullopt;
}

// Reads the dialogue's options into one object, or gives the first refusal. Options filled in
// before a refusal are dropped with the local object, so a caller never sees a half-read set.
std::variant<DialogueOptions, CommandLineError> readDialogueOptions(const DialogueArguments& top,
                                                                    const DialogueArguments* sub) {
    const DialogueValues v = dialogueValues(top, sub);
    DialogueOptions options;
    // The order of this list decides which message appears when several options are wrong: a bad
    // --frequency is reported before a bad --keys. The functions must share one signature, since
    // the braced list is deduced as a list of one function pointer type.
    for (const auto read : {readMainsAndTables, readScriptOptions, readClockOption,
                            readPrinterOptions, readExportAndLanguage})
        if (auto error = read(v, options)) return CommandLineError{std::move(*error)};
    return options;
}

// ---- render-report ----

struct RenderReportArguments {
    // Null unless some argument is the word render-report, as buildApp declares these options only
    // then. The app owns what they point to.
    CLI::Option* input = nullptr;
    CLI::Option* output = nullptr;
    CLI::Option* format = nullptr;
    CLI::Option* paper = nullptr;
    CLI::Option* dpi = nullptr;
    CLI::Option* maxPages = nullptr;
};

RenderReportArguments addRenderReportOptions(CLI::App& app) {
    RenderReportArguments arguments;
    // A name without dashes makes this a positional argument. It too keeps every value, so that a
    // second input file reaches readRenderReportOptions, which can quote it in its message.
    arguments.input = app.add_option("IN", "the saved printer stream (- for standard input)")
                          ->type_name("IN.prn")
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    arguments.output = valueOption(app, "-o,--output", "OUT",
                                   "the output file; - for standard output (pdf, text);\n"
                                   "PNG pages go to OUT-001.png, OUT-002.png, ...");
    arguments.format = valueOption(app, "--format", "pdf|png|text",
                                   "the rendering (default: from OUT's name: .pdf,\n"
                                   ".png, .txt)");
    arguments.paper = valueOption(app, "--paper", "a4|letter", "the sheet (default a4; pdf, png)");
    // The limits are put in from the same constants that the check uses, so the help and the
    // refusal cannot disagree.
    arguments.dpi = valueOption(app, "--dpi", "N",
                                "PNG resolution, " + std::to_string(kMinRenderDpi) + " to " +
                                    std::to_string(kMaxRenderDpi) + " (default 150)");
    arguments.maxPages =
        valueOption(app, "--max-pages", "N", "stop after N pages (default 1000), status 3");
    return arguments;
}

// The lengths are compared first because the subtraction is unsigned and would wrap for a text
// shorter than the ending. Case counts: "out.PDF" does not end with ".pdf", so for such a name
// --format is needed.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A whole number from `low` to `high` in plain digits; nothing otherwise.
std::optional<int> boundedNumber(std::string_view text, int low, int high) {
    // Nine digits at most keep the value at 999,999,999 or below, which fits a 32-bit int, so the
    // loop cannot overflow. Signs, spaces and points fail the digit test; leading zeros are
    // accepted while they fit the nine places.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    int value = 0;
    // For "150" the value goes 1, 15, 150.
    for (char digit : text) value = value * 10 + (digit - '0');
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::variant<RenderReportOptions, CommandLineError> readRenderReportOptions(
    const RenderReportArguments& given) {
    RenderReportOptions options;
    // Comes before the values are read, because valueOf returns just the first one and a second
    // file would otherwise be dropped without a word.
    if (given.input->count() > 1)
        return CommandLineError{"render-report takes one input file, not " +
                                inQuotes(given.input->results()[1])};
    const auto input = valueOf(given.input);
    const auto output = valueOf(given.output);
    if (!input) return CommandLineError{"render-report needs the printer stream IN (see --help)"};
    if (!output) return CommandLineError{"render-report needs -o OUT (see --help)"};
    // Dereferencing is valid from here on: both missing cases have returned just above.
    if (input->empty() || output->empty())
        return CommandLineError{"render-report needs file names, not empty ones"};
    options.input = *input;
    options.output = *output;

    std::string format;
    // An explicit --format wins over the name, so `-o page.pdf --format text` gives text. The
    // output "-" has none of the endings and therefore needs --format.
    if (const auto named = valueOf(given.format)) {
        format = *named;
    } else if (endsWith(*output, ".pdf")) {
        format = "pdf";
    } else if (endsWith(*output, ".png")) {
        format = "png";
    } else if (endsWith(*output, ".txt")) {
        format = "text";
    } else {
        return CommandLineError{"give --format pdf, png or text (the name " + inQuotes(*output) +
                                " does not tell it)"};
    }
    if (format == "pdf") {
        options.format = RenderReportOptions::Format::Pdf;
    } else if (format == "png") {
        options.format = RenderReportOptions::Format::Png;
    } else if (format == "text") {
        options.format = RenderReportOptions::Format::Text;
    } else {
        return CommandLineError{"--format takes pdf, png or text, not " + inQuotes(format)};
    }
    using Format = RenderReportOptions::Format;
    // Pages are written to numbered files made from OUT's name, and standard output offers no name
    // to number. The test waits until the format is settled, whether it came from --format or from
    // the name.
    if (options.format == Format::Png && options.output == "-")
        return CommandLineError{"PNG pages need a file name after -o, not -"};

    // The word is checked before its fit with the format, so `--paper a5 --format text` is refused
    // for a5. The options after it follow the same order.
    if (const auto paper = valueOf(given.paper)) {
        if (*paper != "a4" && *paper != "letter")
            return CommandLineError{"--paper takes a4 or letter, not " + inQuotes(*paper)};
        if (options.format == Format::Text)
            return CommandLineError{"--paper is for --format pdf or png"};
        options.paper = *paper;
    }
    if (const auto dpi = valueOf(given.dpi)) {
        // The parsed number goes straight into the optional, which stays empty for a wrong value;
        // that same emptiness is tested next.
        options.dpi = boundedNumber(*dpi, kMinRenderDpi, kMaxRenderDpi);
        if (!options.dpi)
            return CommandLineError{"--dpi needs a whole number from " +
                                    std::to_string(kMinRenderDpi) + " to " +
                                    std::to_string(kMaxRenderDpi) + ", not " + inQuotes(*dpi)};
        if (options.format != Format::Png) return CommandLineError{"--dpi is for --format png"};
    }
    // Allowed with every format. The upper limit has seven digits, well within the nine that
    // boundedNumber takes. Without the option, options.maxPages keeps the value it was constructed
    // with.
    if (const auto maxPages = valueOf(given.maxPages)) {
        const auto pages = boundedNumber(*maxPages, 1, 1'000'000);
        if (!pages)
            return CommandLineError{"--max-pages needs a whole number from 1 to 1000000, not " +
                                    inQuotes(*maxPages)};
        options.maxPages = *pages;
    }
    return options;
}

// ---- the program ----

// trafoc's command line: one CLI11 app for the program (the dialogue, without a subcommand) and
// every subcommand. Only the options of the subcommand being run are declared: a subcommand no
// argument names is listed by --help but has none.
struct CommandLineApp {
    // Owns the options and subcommands that the raw pointers in this struct refer to, so those are
    // valid exactly as long as the struct is.
    CLI::App app{"", "trafoc"};
    // The dialogue and render-report.
    CLI::Option* version = nullptr;
    DialogueArguments dialogue;  // without a subcommand
    CLI::App* dialogueCommand = nullptr;
    DialogueArguments dialogueCommandArguments;
    CLI::App* renderReportCommand = nullptr;
    RenderReportArguments renderReportArguments;
};

void setUpApp(CLI::App& app) {
    // Called for the program and for each subcommand, so they share one help layout and one way of
    // treating extras. The width is set after the formatter is replaced, as it belongs to the
    // formatter object and would be lost with the old one.
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(22);
    app.set_help_flag("-h,--help", "show this text");
    // Unknown options and stray arguments are kept and refused afterwards, in one line.
    app.allow_extras();
}

// Matches a whole word at any position, even one that is the value of an option: `--printer
// dialogue` also causes the subcommand's options to be declared. That does no more than declare
// them; whether the subcommand runs is decided by the parse.
bool named(std::span<const std::string_view> args, std::string_view word) {
    return std::find(args.begin(), args.end(), word) != args.end();
}

// The program and its subcommands dialogue and render-report.
std::unique_ptr<CommandLineApp> buildApp(std::span<const std::string_view> args) {
    // Lives on the heap so that the app keeps its address when the result is returned: the
    // subcommands point back to their parent.
    auto cli = std::make_unique<CommandLineApp>();
    CLI::App& app = cli->app;
    app.description(
        "Designs single-phase mains transformers on C-cores, in a full-screen dialogue\n"
        "in the terminal. Without --keys or --keys-file it runs in the terminal it is\n"
        "started from.\n");
    setUpApp(app);
    cli->version = app.add_flag("--version")->description("show the version");
    cli->dialogue = addDialogueOptions(app);
    app.footer(std::string("Without a subcommand trafoc runs the dialogue.\n"
                           "Designing without the dialogue: trafoc calc, trafoc search and\n"
                           "trafoc sweep (each with --help); trafoc tables cores|wires writes\n"
                           "a built-in table as CSV.\n\n") +
               kKeyScriptHelp + "\n" + kExitStatusHelp);

    // Has to stay the first subcommand added: refusedExtra takes the front of the list to find the
    // dialogue's options.
    cli->dialogueCommand =
        app.add_subcommand("dialogue", "the dialogue, in the terminal or scripted (default)");
    setUpApp(*cli->dialogueCommand);
    // Without the word, dialogueCommandArguments keeps its null pointers. parseCommandLine uses
    // that set only when the subcommand was parsed, and for that the word must have been among the
    // arguments.
    if (named(args, "dialogue"))
        cli->dialogueCommandArguments = addDialogueOptions(*cli->dialogueCommand);
    cli->dialogueCommand->footer(std::string(kKeyScriptHelp) + "\n" + kExitStatusHelp);

    // calc, search and sweep are run before this command line is read (runDesignCommand); they
    // are here to be listed by --help.
    for (const auto& [name, what] :
         {std::pair{"calc", "one design, its windings and its figures, without the dialogue"},
          std::pair{"search", "the best designs over cores, flux and current densities"},
          std::pair{"sweep", "one core, the flux or the current density over a range"},
          std::pair{"tables", "a built-in core or wire table as CSV, to start an own one from"}})
        setUpApp(*app.add_subcommand(name, what));
    cli->renderReportCommand = app.add_subcommand(
        "render-report", "a saved printer stream as PDF, PNG pages or plain text");
    setUpApp(*cli->renderReportCommand);
    // As with `dialogue`, the arguments are stored only when the word is present, and
    // parseCommandLine reads them only after the subcommand was parsed.
    if (named(args, "render-report"))
        cli->renderReportArguments = addRenderReportOptions(*cli->renderReportCommand);
    cli->renderReportCommand->footer(
        "Every report of the stream begins a page; bytes that are no FX-80 command are\n"
        "skipped. Exit status: 0 when done; 1 when IN cannot be read or OUT cannot be\n"
        "written; 2 for a wrong command line or a missing trafoc-render helper; 3 when\n"
        "the stream needs more than --max-pages pages (those pages are written).\n");
    return cli;
}

// An unknown option or a stray argument; a close name of an option or a subcommand is offered.
CommandLineError refusedExtra(const CLI::App& app, const std::string& extra) {
    // Collects the candidates for a suggestion: option names when the extra begins with '-',
    // command names otherwise. The first branch always returns, so the two kinds never mix.
    std::vector<std::string> names;
    if (!extra.empty() && extra.front() == '-') {
        // With an empty filter get_subcommands gives every declared subcommand in the order of
        // declaration, whereas without an argument it gives the parsed ones. CLI11 keeps long
        // names without their dashes, so these are put back for the comparison with what was
        // typed.
        for (const CLI::App* each : {&app, app.get_subcommands({}).front()})
            for (const CLI::Option* option : each->get_options())
                for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        // Cuts a value off before the comparison: "--printr=out.prn" is looked up as "--printr".
        // Without '=' find gives npos and the whole word is kept.
        const std::string name = extra.substr(0, extra.find('='));
        if (auto close = closestName(name, names))
            return CommandLineError{"unknown option " + inQuotes(name) + "; did you mean " +
                                    *close + "? (see --help)"};
        return CommandLineError{"unknown option " + inQuotes(extra) + " (see --help)"};
    }
    // Not "dialogue": a stray word there keeps its message of old.
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->get_name() != "dialogue") names.push_back(sub->get_name());
    if (auto close = closestName(extra, names))
        return CommandLineError{"unknown command " + inQuotes(extra) + "; did you mean " + *close +
                                "? (see --help)"};
    return CommandLineError{"unexpected argument " + inQuotes(extra) + " (see --help)"};
}

// CLI11's own message on one line.
CommandLineError refusedByParser(const CLI::Error& error) {
    return CommandLineError{oneLine(error.what()) + " (see --help)"};
}

}  // namespace

// Reads decimal seconds in whole-number arithmetic, so no rounding is involved: "1.25" gives 1000
// for the whole part, then 2*100 and 5*10, together 1250 ms.
std::optional<std::chrono::milliseconds> parsePrinterTimeout(std::string_view text) {
    const std::size_t point = text.find('.');
    // Without a point find gives npos, and substr then takes the whole text as the whole part.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto digitsOnly = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Seven digits at most keep the sum far inside long long even after the multiplication by
    // 1000. An empty whole part is refused, so half a second is "0.5" and not ".5".
    if (whole.empty() || whole.size() > 7 || !digitsOnly(whole)) return std::nullopt;
    // Once there is a point, one to three digits must follow: "5." is refused, and so is "0.0005",
    // which milliseconds cannot express.
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 3))
        return std::nullopt;
    // With no point the fraction is empty and passes, since an empty text has no character outside
    // the digits.
    if (!digitsOnly(fraction)) return std::nullopt;
    long long ms = 0;
    for (char digit : whole) ms = ms * 10 + (digit - '0');
    ms *= 1000;
    // The first digit after the point is worth 100 ms, the next 10, the third 1. The limit of
    // three digits means that scale never takes part in a sum as 0.
    long long scale = 100;
    for (char digit : fraction) {
        ms += (digit - '0') * scale;
        scale /= 10;
    }
    // The lower limit refuses "0" and "0.000", which pass the tests on digits.
    if (ms < 1 || ms > kLongestPrinterTimeoutMs) return std::nullopt;
    return std::chrono::milliseconds(ms);
}

// The order of the steps decides what wins: the argument check, CLI11's own errors and --help,
// stray words, a misplaced design command, --version, and last the options of the command to run.
// So `--version` together with a bad `--dump` value still shows the version.
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string_view> args) {
    auto cli = buildApp(args);
    CLI::App& app = cli->app;
    // Runs before CLI11 sees anything. On success it hands back the words to parse, and from here
    // the parser works on those and not on `args`.
    auto checked = checkArguments(app, args, NextValue::Anything);
    if (auto* error = std::get_if<std::string>(&checked)) return CommandLineError{*error};
    const std::vector<std::string>& arguments = std::get<CheckedArguments>(checked).words;
    // An index into `args` as passed in, not into the checked words; the loop at the end that
    // leaves one argument out depends on that.
    const std::optional<std::size_t> windowAt = std::get<CheckedArguments>(checked).windowAt;
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());

    Options options;
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end as a usage error. app.help() passes on to the subcommand that was parsed, so `trafoc
        // render-report --help` shows that command's text.
        options.action = Options::Action::Help;
        options.helpText = app.help();
        return options;
    } catch (const CLI::ParseError& error) {
        return refusedByParser(error);
    }

    // The `true` includes what the subcommands left over, not just the program. Only the first
    // extra is reported, to keep the message to one line.
    const std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) return refusedExtra(app, extras.front());
    // calc, search or sweep after an option of the dialogue.
    for (const CLI::App* sub : app.get_subcommands())
        if (isDesignCommand(sub->get_name()))
            return CommandLineError{"unexpected argument " + inQuotes(sub->get_name()) +
                                    " (see --help)"};
    if (cli->version->count() > 0) {
        options.action = Options::Action::Version;
        return options;
    }

    // parse_order() lists the options parsed on the program itself, not those of the subcommand.
    // One is enough to refuse, so the loop returns in its first pass and names the option that
    // came first.
    if (cli->renderReportCommand->parsed()) {
        // The dialogue's options belong to the dialogue only.
        for (const CLI::Option* option : app.parse_order())
            return CommandLineError{optionName(option) + " is no option of render-report"};
        auto render = readRenderReportOptions(cli->renderReportArguments);
        if (auto* error = std::get_if<CommandLineError>(&render)) return *error;
        options.command = std::get<RenderReportOptions>(render);
        return options;
    }

    // Null tells readDialogueOptions that there is just the program's own set to look at.
    const DialogueArguments* sub =
        cli->dialogueCommand->parsed() ? &cli->dialogueCommandArguments : nullptr;
    auto dialogue = readDialogueOptions(cli->dialogue, sub);
    if (auto* error = std::get_if<CommandLineError>(&dialogue)) return *error;
    // Passes on the arguments as they were typed, without the one that asked for the window: for
    // `--window --language en` with index 0, windowArguments becomes `--language en`. `read` is a
    // reference, so this changes the options that are moved out next.
    if (auto& read = std::get<DialogueOptions>(dialogue); read.window && windowAt) {
        for (std::size_t i = 0; i < args.size(); ++i)
            if (i != *windowAt) read.windowArguments.emplace_back(args[i]);
    }
    options.command = std::move(std::get<DialogueOptions>(dialogue));
    return options;
}

namespace {

// A standard descriptor that is closed at start gets a stand-in that fails every transfer as a
// closed one would (/dev/null opened the other way round), so that no file the program opens
// later takes its number: screens must never go into the printer's file or a key file.
void holdClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // EBADF is the sign of a closed descriptor. One that is open, or that fails for another
        // reason, is left as it is.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // A write-only descriptor makes reads fail, and a read-only one makes writes fail. Opened
        // the usual way, /dev/null would accept the output and the loss would go unnoticed.
        const int standIn = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (standIn >= 0 && standIn != fd) {
            dup2(standIn, fd);
            ::close(standIn);
        }
    }
}

// --help and --version: status 1 with one line when standard output cannot take the text.
CommandResult show(std::string_view text) {
    // writeAll gives 0 or an errno value, which goes directly to strerror; the global errno is not
    // consulted.
    if (const int error = writeAll(STDOUT_FILENO, text); error != 0)
        return {kStatusOutputFailed,
                std::string("cannot write to standard output: ") + std::strerror(error)};
    return {kStatusHelpShown, ""};
}

}  // namespace

int runProgram(int argc, char** argv) {
    // Must come before anything that opens a file, as the first open would otherwise take a free
    // standard number.
    holdClosedStandardDescriptors();
    // Ctrl-C, SIGTERM and SIGHUP end a subcommand with no temporary file left behind and no
    // helper still at work; the dialogue notes them instead (it gives the terminal back first).
    removeTemporaryFilesOnSignal();
    // Skips the program's name. With argc 0 both ends are argv and the list is empty. The views
    // point into argv, which lasts as long as the process.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The subcommands that design without the dialogue: calc, search, sweep. A closed pipe on
    // standard output fails their writes (one line, status 1) instead of ending them silently.
    if (!args.empty() && isDesignCommand(args.front())) {
        // Set before any output, and only when the first word is a design command. One that
        // follows an option goes to parseCommandLine instead and is refused there.
        ignoreBrokenPipe();
        try {
            DesignCommandLimits limits;
            // Asks about standard error, not standard output, so redirecting the result into a
            // file does not change the answer.
            limits.searchProgress.shown = ::isatty(STDERR_FILENO) == 1;
            return runDesignCommand(args, std::cout, std::cerr, limits);
        } catch (const std::exception& failure) {
            // An exception from a design command becomes a message and status 1 here, so it does
            // not leave runProgram.
            return CommandVoice(std::cerr).finish({kStatusOutputFailed, failure.what()});
        }
    }
    const CommandVoice voice(std::cerr);
    auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<CommandLineError>(&parsed))
        return voice.finish({kStatusUsage, error->message});
    const Options& options = std::get<Options>(parsed);
    // The dialogue is left out of this: when it is the command to run, broken pipes are not
    // ignored at this point.
    if (options.action != Options::Action::Run ||
        std::holds_alternative<RenderReportOptions>(options.command))
        ignoreBrokenPipe();
    if (options.action == Options::Action::Help) return voice.finish(show(options.helpText));
    if (options.action == Options::Action::Version)
        return voice.finish(show(std::string("trafoc ") + TRAFOC_VERSION + "\n"));
    if (const auto* render = std::get_if<RenderReportOptions>(&options.command))
        return voice.finish(runRenderReport(*render));
    // What remains is the dialogue, as the other variant returned above. Its status is returned
    // directly and does not pass through voice.finish.
    return runDialogueCommand(std::get<DialogueOptions>(options.command));
}

}  // namespace trafoc
