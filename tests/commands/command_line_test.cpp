// The command line, in-process and through the built program: scripted runs, the text they
// write, and the one-line errors with status 2.

#include "commands/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::runBinary;
using test::RunResult;
using test::splitLines;

// Tests the command line at two levels: parseCommandLine in-process, for the options it yields and
// the text of its errors, and the built program through runBinary, for status and output. parse()
// returns either Options or a CommandLineError; dialogueOf() unwraps the dialogue's options for
// cases that must succeed. The table from badCases() feeds two parameterized tests, so each wrong
// command line is checked both as a parser message and as the program's one line on standard
// error. Tests that start the program are skipped when test::binaryPath() is empty.
std::variant<Options, CommandLineError> parse(std::vector<std::string_view> args) {
    return parseCommandLine(args);
}

// The dialogue's options of a command line that must parse.
DialogueOptions dialogueOf(const std::variant<Options, CommandLineError>& parsed) {
    // A refused command line is recorded as a failure and default options are returned. The
    // calling test goes on with its checks instead of ending in the exception that std::get would
    // throw.
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    // Throws std::bad_variant_access if the command holds the options of another subcommand, so
    // use this helper only for command lines of the dialogue.
    return std::get<DialogueOptions>(std::get<Options>(parsed).command);
}

// For valid scripts only: std::get throws if parseKeyScript returned anything but the key codes.
std::vector<int> keysOf(const std::string& script) {
    return std::get<std::vector<int>>(parseKeyScript(script));
}

TEST(CommandLine, NoArgumentsRunsInTheTerminal) {
    const auto parsed = parse({});
    // Everything below unwraps the Options, so the test stops here if parsing failed.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).action, Options::Action::Run);
    const DialogueOptions options = dialogueOf(parsed);
    EXPECT_FALSE(options.scripted());
    EXPECT_FALSE(options.dumpEach);
    EXPECT_FALSE(options.now);
    // Without --printer the name is the empty string and not an absent optional; giving an empty
    // name explicitly is an error, as the EmptyPrinter case shows.
    EXPECT_EQ(options.printer, "");
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    // The doubled backslash in the source puts a backslash and an r into the argument. The options
    // keep that text undecoded, and only the key script parser turns it into code 13.
    const DialogueOptions options =
        dialogueOf(parse({"--keys=a\\r", "--dump", "each", "--now", "1992-03-05 09:05:07",
                          "--printer=|lpr -P fx80", "--export", "design.json"}));
    ASSERT_TRUE(options.keysText);
    EXPECT_EQ(keysOf(*options.keysText), (std::vector<int>{'a', 13}));
    EXPECT_TRUE(options.dumpEach);
    ASSERT_TRUE(options.now);
    EXPECT_EQ(options.now->day, 5);
    // The time of day is kept as seconds since midnight: 09:05:07 gives 32400 + 300 + 7 = 32707.
    EXPECT_EQ(options.now->secondsOfDay, 9 * 3600 + 5 * 60 + 7);
    EXPECT_EQ(options.printer, "|lpr -P fx80");
    EXPECT_EQ(options.exportFile, "design.json");
}

// `trafoc dialogue` is the same as no subcommand; its options may stand before or after it.
TEST(CommandLine, DialogueSubcommandTakesTheSameOptions) {
    const DialogueOptions after = dialogueOf(parse({"dialogue", "--keys", "1", "--dump=each"}));
    EXPECT_EQ(after.keysText, "1");
    EXPECT_TRUE(after.dumpEach);
    // --now stands before the subcommand and --keys-file after it, and both must arrive in the
    // same options. The name - is kept as it stands.
    const DialogueOptions around =
        dialogueOf(parse({"--now", "1992-03-05 09:05:07", "dialogue", "--keys-file", "-"}));
    EXPECT_EQ(around.keysFile, "-");
    EXPECT_TRUE(around.now);
    EXPECT_FALSE(dialogueOf(parse({"dialogue"})).scripted());
}

// A value is the next argument whatever it looks like, and may be empty in both spellings.
TEST(CommandLine, ValuesAreTakenAsTheyStand) {
    // Each value here could be mistaken for something else: an option, the subcommand, a second
    // name=value pair or a list. Only the first = of an argument separates name and value, so
    // --keys=a=b gives a=b, and an option that was taken as a value does not act as an option.
    EXPECT_EQ(dialogueOf(parse({"--keys", "-5\\r"})).keysText, "-5\\r");
    EXPECT_EQ(dialogueOf(parse({"--keys", "--dump"})).keysText, "--dump");
    EXPECT_EQ(dialogueOf(parse({"--keys", "dialogue"})).keysText, "dialogue");
    EXPECT_EQ(dialogueOf(parse({"--keys=", "--dump", "each"})).keysText, "");
    EXPECT_EQ(dialogueOf(parse({"--keys=a=b"})).keysText, "a=b");
    EXPECT_EQ(dialogueOf(parse({"--keys=[a,b]"})).keysText, "[a,b]");
    EXPECT_EQ(dialogueOf(parse({"--printer", "|cat > a b"})).printer, "|cat > a b");
}

TEST(CommandLine, AnEmptyScriptIsAScriptedRun) {
    // keysText is optional so that an empty script differs from no script: --keys with an empty
    // value is a scripted run without keys, whereas leaving out --keys gives a run in the
    // terminal.
    const DialogueOptions options = dialogueOf(parse({"--keys", ""}));
    EXPECT_TRUE(options.scripted());
    EXPECT_EQ(options.keysText, "");
}

// The key file is named here and opened when the dialogue starts.
TEST(CommandLine, KeysFileIsOnlyNamed) {
    // The path does not exist and parsing still succeeds, so a missing key file is not an error of
    // the command line. keysText stays unset, which tells the two sources of keys apart.
    const DialogueOptions options = dialogueOf(parse({"--keys-file", "/nonexistent/keys"}));
    EXPECT_TRUE(options.scripted());
    EXPECT_EQ(options.keysFile, "/nonexistent/keys");
    EXPECT_FALSE(options.keysText);
}

TEST(CommandLine, DumpAndPrinterFormats) {
    // Fixes the defaults. The command line carries --keys because the dump options checked below
    // are refused without a script.
    const DialogueOptions plain = dialogueOf(parse({"--keys", ""}));
    EXPECT_EQ(plain.dumpFormat, DumpFormat::Text);
    EXPECT_EQ(plain.dumpDir, "");
    EXPECT_EQ(plain.printerFormat, PrinterFormat::Raw);
    EXPECT_FALSE(plain.window);
    EXPECT_EQ(dialogueOf(parse({"--keys", "", "--dump-format=ansi"})).dumpFormat, DumpFormat::Ansi);
    // Options on both sides of the subcommand combine, and the folder keeps its trailing slash.
    // --dump-dir is accepted only together with the png format; the table of refusals holds the
    // other combinations.
    const DialogueOptions png = dialogueOf(
        parse({"--keys", "", "dialogue", "--dump-format", "png", "--dump-dir", "shots/"}));
    EXPECT_EQ(png.dumpFormat, DumpFormat::Png);
    EXPECT_EQ(png.dumpDir, "shots/");
    EXPECT_EQ(dialogueOf(parse({"--printer-format", "pdf"})).printerFormat, PrinterFormat::Pdf);
    EXPECT_EQ(dialogueOf(parse({"--printer-format=text"})).printerFormat, PrinterFormat::Text);
    EXPECT_EQ(dialogueOf(parse({"--printer-format=raw"})).printerFormat, PrinterFormat::Raw);
    // --window may be combined with --now, but not with a key script.
    EXPECT_TRUE(dialogueOf(parse({"--window", "--now", "1992-03-05 09:05:07"})).window);
    // The help names every new option.
    const std::string help = std::get<Options>(parse({"--help"})).helpText;
    // A new option must also appear in the help text, or it fails here when added to this list.
    for (const char* option : {"--window", "--dump-format", "--dump-dir", "--printer-format"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLine, LanguageIsCzechUnlessEnglishIsAskedFor) {
    // The default is a definite value, "cs", and not an empty string that later code would have to
    // interpret.
    EXPECT_EQ(dialogueOf(parse({"--keys", ""})).language, "cs");
    EXPECT_EQ(dialogueOf(parse({"--language", "en"})).language, "en");
    EXPECT_EQ(dialogueOf(parse({"dialogue", "--language=cs"})).language, "cs");
    EXPECT_EQ(dialogueOf(parse({"--language=en", "--window"})).language, "en");
    const std::string help = std::get<Options>(parse({"--help"})).helpText;
    EXPECT_NE(help.find("--language cs|en"), std::string::npos) << help;
}

TEST(CommandLine, RenderReportTakesItsFormatFromTheOutputName) {
    using Format = RenderReportOptions::Format;
    // Does for render-report what dialogueOf does for the dialogue. The failure branch names
    // RenderReportOptions because a lambda without a declared return type needs the same type in
    // each return.
    auto render = [](std::vector<std::string_view> args) {
        const auto parsed = parseCommandLine(args);
        if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
            ADD_FAILURE() << error->message;
            return RenderReportOptions{};
        }
        return std::get<RenderReportOptions>(std::get<Options>(parsed).command);
    };
    // The ending of the output name picks the format when --format is absent. paper stays unset
    // unless given, so the default can be told from an explicit choice.
    const RenderReportOptions pdf = render({"render-report", "LPT1.prn", "-o", "r.pdf"});
    EXPECT_EQ(pdf.input, "LPT1.prn");
    EXPECT_EQ(pdf.output, "r.pdf");
    EXPECT_EQ(pdf.format, Format::Pdf);
    EXPECT_EQ(pdf.maxPages, 1000);
    EXPECT_FALSE(pdf.paper);
    // --dpi is accepted here because the name ends in .png; with a PDF output the same option is
    // refused.
    EXPECT_EQ(render({"render-report", "-", "-o", "r.png", "--dpi=100"}).format, Format::Png);
    EXPECT_EQ(render({"render-report", "-", "-o", "r.png", "--dpi=100"}).dpi, 100);
    EXPECT_EQ(render({"render-report", "in", "-o", "r.txt"}).format, Format::Text);
    // Standard output, written as -, has no ending to read a format from, so this command gives
    // --format itself.
    const RenderReportOptions out =
        render({"render-report", "in", "-o", "-", "--format", "text", "--max-pages", "3"});
    EXPECT_EQ(out.output, "-");
    EXPECT_EQ(out.format, Format::Text);
    EXPECT_EQ(out.maxPages, 3);
    EXPECT_EQ(render({"render-report", "in", "--paper", "letter", "-o", "x.pdf"}).paper, "letter");
}

TEST(CommandLine, HelpAndVersion) {
    EXPECT_EQ(std::get<Options>(parse({"--help"})).action, Options::Action::Help);
    EXPECT_EQ(std::get<Options>(parse({"-h"})).action, Options::Action::Help);
    EXPECT_EQ(std::get<Options>(parse({"--version"})).action, Options::Action::Version);
    // Help wins when both are asked for, even though --version stands first. Asking twice for the
    // same one is an error.
    EXPECT_EQ(std::get<Options>(parse({"--version", "--help"})).action, Options::Action::Help);
    // The help of the dialogue subcommand names its options too.
    const auto sub = std::get<Options>(parse({"dialogue", "--help"}));
    EXPECT_EQ(sub.action, Options::Action::Help);
    EXPECT_NE(sub.helpText.find("--keys-file FILE"), std::string::npos) << sub.helpText;
    EXPECT_NE(sub.helpText.find("trafoc dialogue"), std::string::npos) << sub.helpText;
}

TEST(CommandLine, PrinterTimeoutInSecondsWithUpToThreeDecimals) {
    using std::chrono::milliseconds;
    // Unset when the option is absent, so the parser itself does not supply a default duration.
    EXPECT_FALSE(dialogueOf(parse({})).printerTimeout.has_value());
    EXPECT_EQ(dialogueOf(parse({"--printer-timeout", "2"})).printerTimeout, milliseconds(2000));
    EXPECT_EQ(dialogueOf(parse({"--printer-timeout=0.25"})).printerTimeout, milliseconds(250));
    // The limits are inclusive: 0.001 s is the shortest value and 3600 s the longest. Trailing
    // zeros do not push 3600.000 over the limit, and leading zeros are accepted, so 007.5 is 7500
    // ms.
    EXPECT_EQ(parsePrinterTimeout("0.001"), milliseconds(1));
    EXPECT_EQ(parsePrinterTimeout("3600"), milliseconds(3'600'000));
    EXPECT_EQ(parsePrinterTimeout("3600.000"), milliseconds(3'600'000));
    EXPECT_EQ(parsePrinterTimeout("007.5"), milliseconds(7500));
    // Values outside the limits, such as 0.000 and 3600.001, stand beside spellings that are
    // refused although some number readers take them: signs, exponents, hex, surrounding blanks, a
    // bare point at either end and a decimal comma. 0.0004 has a fourth decimal and is refused
    // rather than rounded.
    for (const char* bad :
         {"",   "0",   "0.000", "0.0004", "3600.001", "3601", "99999999", "-1",  "+1",   "1.",
          ".5", "1e3", "1,5",   "nan",    "inf",      " 1",   "1 ",       "10s", "0x10", "1.2.3"})
        EXPECT_FALSE(parsePrinterTimeout(bad).has_value()) << "'" << bad << "'";
}

// One refused command line. The message is what the parser returns, without the "trafoc: " in
// front and the line feed behind, which the program adds when it prints it.
struct BadCase {
    // Becomes part of the test's name, so it must be unique within the table and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Returns the one table behind both tests of CommandLineRefuses, so a row added here is checked
// in-process and through the program.
const std::vector<BadCase>& badCases() {
    // Built once, on the first call, and kept until the program ends. Positions in key scripts
    // count from 1: in 12\z the backslash is the third character, hence "at character 3". 2023 is
    // not a leap year, so 29 February has the right form but is no real date. A line feed inside a
    // value is shown as \x0a, which keeps the message on one line. Repeated options are refused in
    // mixed spellings and on both sides of the subcommand.
    static const std::vector<BadCase> cases = {
        {"UnknownOption", {"--colour"}, "unknown option '--colour' (see --help)"},
        {"UnknownShortOption", {"-k"}, "unknown option '-k' (see --help)"},
        {"StrayArgument", {"design.txt"}, "unexpected argument 'design.txt' (see --help)"},
        {"KeysWithoutValue", {"--keys"}, "--keys needs a value (see --help)"},
        {"BadEscape", {"--keys", "12\\z"}, "--keys: unknown escape \\z at character 3"},
        {"ShortHexEscape", {"--keys", "\\x4"}, "--keys: \\x needs two hex digits at character 1"},
        {"KeysTwice", {"--keys", "a", "--keys", "b"}, "--keys is given twice"},
        {"KeysAndKeysFile",
         {"--keys", "a", "--keys-file", "k"},
         "--keys and --keys-file exclude each other"},
        {"DumpOtherThanEach",
         {"--keys", "", "--dump", "all"},
         "--dump takes only the value 'each'"},
        {"DumpWithoutKeys", {"--dump", "each"}, "--dump each needs --keys or --keys-file"},
        {"NowNotADate",
         {"--keys", "", "--now", "2023-02-29 10:00:00"},
         "--now needs a real date and time as \"YYYY-MM-DD HH:MM:SS\", not '2023-02-29 10:00:00'"},
        {"NowWithoutSeconds",
         {"--keys", "", "--now", "2023-02-01 10:00"},
         "--now needs a real date and time as \"YYYY-MM-DD HH:MM:SS\", not '2023-02-01 10:00'"},
        {"EmptyPrinter",
         {"--keys", "", "--printer", ""},
         "--printer needs a file, a device or |COMMAND"},
        {"PrinterTimeoutZero",
         {"--keys", "", "--printer-timeout", "0"},
         "--printer-timeout needs seconds from 0.001 to 3600 (e.g. 0.5), not '0'"},
        {"PrinterTimeoutNotANumber",
         {"--keys", "", "--printer-timeout=soon"},
         "--printer-timeout needs seconds from 0.001 to 3600 (e.g. 0.5), not 'soon'"},
        {"PrinterTimeoutWithoutValue",
         {"--printer-timeout"},
         "--printer-timeout needs a value (see --help)"},
        {"PrinterTimeoutTwice",
         {"--printer-timeout", "1", "--printer-timeout", "2"},
         "--printer-timeout is given twice"},
        {"ExportTwice", {"--export", "a.json", "--export=b.json"}, "--export is given twice"},
        {"ExportWithoutFile", {"--export="}, "--export needs a file"},
        {"HelpTwice", {"--help", "--help"}, "--help is given twice"},
        {"HelpTwiceShortAndLong", {"-h", "--keys", "", "--help"}, "--help is given twice"},
        {"HelpTwiceAroundSubcommand", {"--help", "dialogue", "-h"}, "--help is given twice"},
        {"VersionTwice", {"--version", "--version"}, "--version is given twice"},
        {"VersionWithValue", {"--version=1"}, "--version takes no value (see --help)"},
        {"KeysTwiceAroundSubcommand",
         {"--keys", "a", "dialogue", "--keys", "b"},
         "--keys is given twice"},
        {"DumpTwiceInBothSpellings",
         {"--keys", "", "--dump=each", "--dump", "each"},
         "--dump is given twice"},
        {"UnknownOptionOfSubcommand",
         {"dialogue", "--colour=red"},
         "unknown option '--colour' (see --help)"},
        {"VersionIsNoOptionOfTheDialogue",
         {"dialogue", "--version"},
         "unknown option '--version' (see --help)"},
        {"StrayArgumentAfterSubcommand",
         {"dialogue", "dialogue"},
         "unexpected argument 'dialogue' (see --help)"},
        {"UnknownSubcommand", {"dialog"}, "unexpected argument 'dialog' (see --help)"},
        {"ControlBytesShownEscaped",
         {"--keys", "", "--now", "1992-03-05\n09:05:07"},
         "--now needs a real date and time as \"YYYY-MM-DD HH:MM:SS\", not "
         "'1992-03-05\\x0a09:05:07'"},
        {"PositionalMark", {"--", "--keys"}, "unknown option '--' (see --help)"},
        {"SubcommandOptionWithoutValue", {"dialogue", "--now"}, "--now needs a value (see --help)"},
        {"PipeWithoutCommand",
         {"--keys", "", "--printer", "| "},
         "--printer |COMMAND needs a command after '|'"},
        {"DumpFormatUnknown",
         {"--keys", "", "--dump-format", "jpeg"},
         "--dump-format takes text, ansi or png, not 'jpeg'"},
        {"DumpFormatWithoutKeys",
         {"--dump-format", "ansi"},
         "--dump-format needs --keys or --keys-file"},
        {"DumpDirWithoutPng",
         {"--keys", "", "--dump-dir", "out"},
         "--dump-dir needs --dump-format png"},
        {"DumpDirWithTextFormat",
         {"--keys", "", "--dump-format", "text", "--dump-dir", "out"},
         "--dump-dir needs --dump-format png"},
        {"DumpDirWithoutKeys", {"--dump-dir", "out"}, "--dump-dir needs --dump-format png"},
        {"DumpDirEmpty",
         {"--keys", "", "--dump-format", "png", "--dump-dir="},
         "--dump-dir needs a folder"},
        {"DumpFormatTwice",
         {"--keys", "", "--dump-format", "png", "--dump-format=ansi"},
         "--dump-format is given twice"},
        {"PrinterFormatUnknown",
         {"--printer-format", "ps"},
         "--printer-format takes raw, pdf or text, not 'ps'"},
        {"WindowWithKeys",
         {"--window", "--keys", ""},
         "--window runs the dialogue for the operator; it excludes --keys"},
        {"WindowWithKeysFile",
         {"--keys-file", "k", "dialogue", "--window"},
         "--window runs the dialogue for the operator; it excludes --keys-file"},
        {"WindowTwice", {"--window", "dialogue", "--window"}, "--window is given twice"},
        {"WindowWithValue", {"--window=yes"}, "--window takes no value (see --help)"},
        {"LanguageUnknown", {"--language", "de"}, "--language takes cs or en, not 'de'"},
        {"LanguageAsLocale",
         {"--language", "en_US.UTF-8"},
         "--language takes cs or en, not 'en_US.UTF-8'"},
        {"LanguageEmpty", {"--language="}, "--language takes cs or en, not ''"},
        {"LanguageTwice",
         {"--language", "en", "dialogue", "--language", "cs"},
         "--language is given twice"},
        {"RenderWithoutInput",
         {"render-report", "-o", "a.pdf"},
         "render-report needs the printer stream IN (see --help)"},
        {"RenderWithoutOutput",
         {"render-report", "a.prn"},
         "render-report needs -o OUT (see --help)"},
        {"RenderUnknownName",
         {"render-report", "a.prn", "-o", "a.out"},
         "give --format pdf, png or text (the name 'a.out' does not tell it)"},
        {"RenderUnknownFormat",
         {"render-report", "a.prn", "-o", "a.out", "--format", "ps"},
         "--format takes pdf, png or text, not 'ps'"},
        {"RenderPngToStandardOutput",
         {"render-report", "a.prn", "-o", "-", "--format", "png"},
         "PNG pages need a file name after -o, not -"},
        {"RenderDpiForPdf",
         {"render-report", "a.prn", "-o", "a.pdf", "--dpi", "100"},
         "--dpi is for --format png"},
        {"RenderDpiOutOfRange",
         {"render-report", "a.prn", "-o", "a.png", "--dpi", "601"},
         "--dpi needs a whole number from 20 to 600, not '601'"},
        {"RenderPaperForText",
         {"render-report", "a.prn", "-o", "a.txt", "--paper", "a4"},
         "--paper is for --format pdf or png"},
        {"RenderUnknownPaper",
         {"render-report", "a.prn", "-o", "a.pdf", "--paper", "a3"},
         "--paper takes a4 or letter, not 'a3'"},
        {"RenderMaxPagesZero",
         {"render-report", "a.prn", "-o", "a.pdf", "--max-pages", "0"},
         "--max-pages needs a whole number from 1 to 1000000, not '0'"},
        {"RenderTwoInputs",
         {"render-report", "a.prn", "b.prn", "-o", "a.pdf"},
         "unexpected argument 'b.prn' (see --help)"},
        {"RenderWithDialogueOption",
         {"--keys", "", "render-report", "a.prn", "-o", "a.pdf"},
         "--keys is no option of render-report"},
        {"RenderOutputTwice",
         {"render-report", "a.prn", "-o", "a.pdf", "--output", "b.pdf"},
         "--output is given twice"},
    };
    return cases;
}

// Has no SetUp that skips, because the in-process test needs no built program; the test that does
// need it makes that check itself.
class CommandLineRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineRefuses, WithItsMessage) {
    const auto& c = GetParam();
    // parseCommandLine takes string views, which do not own their text. They point into the
    // strings of the parameter, which outlive this test body.
    std::vector<std::string_view> args(c.args.begin(), c.args.end());
    const auto parsed = parseCommandLine(args);
    // Must stop the test on a mismatch, because std::get on the next line would throw if the
    // command line had been accepted.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
}

// The program itself: nothing on standard output, one line on standard error, status 2.
TEST_P(CommandLineRefuses, ProgramSaysSoInOneLineWithStatus2) {
    // Without the path of the built program this half is reported as skipped and not as failed;
    // the in-process half still runs.
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    const RunResult run = runBinary(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, so a second line, such as a usage hint, would fail.
    EXPECT_EQ(run.err, "trafoc: " + GetParam().message + "\n");
}

// Names each test after its row instead of by a running number, so a failure points to the case
// and stays the same when rows are inserted.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRefuses, ::testing::ValuesIn(badCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Base of the tests that start the built program with fixed arguments. A skip in SetUp keeps the
// test body from running, so the tests need no check of their own.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
};

// Counts UTF-8 characters (box-drawing characters are three bytes each).
std::size_t characters(const std::string& line) {
    std::size_t count = 0;
    // Counts the bytes that start a character: continuation bytes have the form 10xxxxxx, and
    // masking them with 0xC0 gives 0x80. A box-drawing character such as E2 94 80 adds 1 for E2
    // and 0 for the other two.
    for (char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

TEST_F(ProgramTest, EmptyScriptWritesTheTitleScreen) {
    const RunResult run = runBinary({"--keys", ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.back(), '\n');
    const auto lines = splitLines(run.out);
    // The checks below index fixed rows, so a wrong number of lines has to end the test here.
    ASSERT_EQ(lines.size(), 25u);
    for (const auto& line : lines) {
        // The screen is 80 columns wide, which is a limit on characters; a row of box-drawing
        // characters may take more bytes than that.
        EXPECT_LE(characters(line), 80u) << line;
        // Blanks at the end of a row are not written. The test for an empty line comes first
        // because back() must not be called on an empty string.
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank in '" << line << "'";
    }
    EXPECT_EQ(lines[0], std::string(78, '*'));
    EXPECT_EQ(lines[2], "   QOLT/1992         Navrh transformatoru s C jadrem");
    EXPECT_EQ(lines[3], std::string(34, ' ') + "V 1.5");
    EXPECT_EQ(lines[4], std::string(78, '*'));
    EXPECT_EQ(lines[7],
              "        Pomoci tohoto programu muzete navrhovat trafa s C jadrem o vykonu");
    EXPECT_EQ(lines[22], std::string(27, ' ') + " Dale klavesou <RETURN>");
    // The last row is blank and still written, so a screen takes 25 lines whatever it shows.
    EXPECT_EQ(lines[24], "");
}

// The locale of the environment never changes the language; only --language does.
TEST_F(ProgramTest, LanguageComesFromTheOptionNotTheLocale) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // Environment variables belong to the whole test process, so the old values are kept here and
    // put back for the tests that run later.
    std::vector<Saved> saved;
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        // The pointer from getenv may become invalid once setenv changes the variable, so the text
        // is copied into saved before the change.
        const char* value = std::getenv(name);
        // An unset variable is stored as nullopt and not as an empty string, because the two are
        // restored differently.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        setenv(name, "en_US.UTF-8", 1);
    }
    const RunResult czech = runBinary({"--keys", ""});
    const RunResult english = runBinary({"--language", "en", "--keys", ""});
    // Restores the environment before the first check. A failing ASSERT leaves the test at once
    // and would otherwise leave the changed locale behind.
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
    EXPECT_EQ(czech.status, 0);
    EXPECT_EQ(english.status, 0);
    const auto cs = splitLines(czech.out);
    const auto en = splitLines(english.out);
    // Both sizes are checked before rows 2 and 22 are read by index.
    ASSERT_EQ(cs.size(), 25u);
    ASSERT_EQ(en.size(), 25u);
    EXPECT_EQ(cs[2], "   QOLT/1992         Navrh transformatoru s C jadrem");
    EXPECT_EQ(en[2], "   QOLT/1992         Design of transformers on C-cores");
    EXPECT_EQ(en[22], std::string(27, ' ') + " Continue with <RETURN>");
}

TEST_F(ProgramTest, KeysFileGivesTheSameRunAsKeys) {
    test::TempDir dir;
    test::writeFile(dir.file("keys"), "x\n");  // a raw LF is RETURN
    const RunResult fromFile = runBinary({"--keys-file", dir.file("keys")});
    const RunResult fromText = runBinary({"--keys", "x\\r"});
    // The second argument is the program's standard input, which - selects as the key file. The
    // three runs spell RETURN differently, as a raw LF, as the escape \r and as a raw CR, and must
    // all end on the same screen.
    const RunResult fromInput = runBinary({"--keys-file", "-"}, "x\r");
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromText.status, 0);
    EXPECT_EQ(fromInput.status, 0);
    EXPECT_EQ(fromFile.out, fromText.out);
    EXPECT_EQ(fromInput.out, fromText.out);
    // RETURN left the title screen: the screen written is another one.
    EXPECT_NE(fromText.out, runBinary({"--keys", ""}).out);
}

TEST_F(ProgramTest, DumpEachWritesEveryNewScreenOnce) {
    // Keys other than RETURN leave the title screen as it is: one screen only.
    const RunResult still = runBinary({"--keys", "xy", "--dump", "each"});
    EXPECT_EQ(still.status, 0);
    const auto title = runBinary({"--keys", ""}).out;
    // The expected text is one heading followed by the screen of a plain run; a second heading
    // would show that an unchanged screen had been written again.
    EXPECT_EQ(still.out, "--- screen 1 ---\n" + title);

    const RunResult moved = runBinary({"--keys", "\\r", "--dump", "each"});
    EXPECT_EQ(moved.status, 0);
    const auto lines = splitLines(moved.out);
    // Each dumped screen takes 26 lines, its heading and 25 rows, so two screens need at least 52.
    ASSERT_GE(lines.size(), 2u * 26u);
    EXPECT_EQ(lines[0], "--- screen 1 ---");
    // The heading with its line feed is 17 characters long; the title screen follows it directly.
    EXPECT_EQ(moved.out.substr(0, 17 + title.size()), "--- screen 1 ---\n" + title);
    EXPECT_EQ(lines[26], "--- screen 2 ---");
    // The last screen of the dump is the one a plain run of the same keys writes.
    const auto plain = runBinary({"--keys", "\\r"}).out;
    // Compares the tail of the dump, as long as the plain output. This holds however many screens
    // come in between.
    EXPECT_EQ(moved.out.substr(moved.out.size() - plain.size()), plain);
}

TEST_F(ProgramTest, WithoutATerminalSaysSoInOneLine) {
    // No arguments ask for the interactive dialogue, which cannot run on this input. The message
    // has to name both ways of giving a script instead.
    const RunResult run = runBinary({});  // standard input is a file
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const auto lines = splitLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    // rfind with position 0 can match only at the start, so the result 0 means that the line
    // begins with this prefix.
    EXPECT_EQ(lines[0].rfind("trafoc: ", 0), 0u);
    EXPECT_NE(lines[0].find("--keys"), std::string::npos);
    EXPECT_NE(lines[0].find("--keys-file"), std::string::npos);
}

TEST_F(ProgramTest, HelpAndVersionGoToStandardOutput) {
    const RunResult help = runBinary({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Looks for a few names only, so the wording and order of the help may change freely.
    for (const char* option :
         {"--keys", "--keys-file", "--dump each", "--now", "--printer", "LPT1.prn"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const RunResult version = runBinary({"--version"});
    EXPECT_EQ(version.status, 0);
    ASSERT_EQ(splitLines(version.out).size(), 1u);
    EXPECT_EQ(version.out.rfind("trafoc ", 0), 0u);
    // The output must be longer than the bare name, blank and line feed, so some version text has
    // to stand between them without being fixed here.
    EXPECT_GT(version.out.size(), std::string("trafoc \n").size());
}

// Standard output that cannot take the text: one line on standard error and status 1, never a
// silent success.
struct UnwritableCase {
    // Used as the name of the test as well, so the same limits apply as for the names of BadCase.
    const char* name;
    std::vector<std::string> args;
    bool closed;  // standard output closed, otherwise /dev/full
    // Without the leading "trafoc: " and the final line feed, which the test adds.
    std::string message;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableOutputTest : public ::testing::TestWithParam<UnwritableCase> {
  protected:
    // Repeats the skip of ProgramTest, because this fixture derives from TestWithParam to receive
    // its cases.
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
};

TEST_P(UnwritableOutputTest, SaysSoWithStatus1) {
    const UnwritableCase& c = GetParam();
    test::TempDir dir;
    // Opening /dev/full succeeds and each write to it fails with "No space left on device", so the
    // error appears only when the text is written. The value -1 stands for a standard output that
    // is closed.
    const int out = c.closed ? -1 : ::open("/dev/full", O_WRONLY);
    const int in = ::open("/dev/null", O_RDONLY);
    // Standard error goes to a real file, so the message can be read after the program has ended
    // even though standard output is unusable.
    const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int status = -1;
    {
        // The inner block destroys the RunningProgram before the descriptors passed to it are
        // closed below.
        test::RunningProgram program(c.args, in, out, err);
        status = program.exitStatus(std::chrono::seconds(10));
    }
    // out is -1 in the closed cases and a failed open gives -1 too, so only real descriptors are
    // closed.
    for (int fd : {out, in, err})
        if (fd >= 0) ::close(fd);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::readFile(dir.file("err")), "trafoc: " + c.message + "\n");
}

// Covers both kinds of output with both kinds of failure. Help and version report "cannot write to
// standard output", a scripted run "cannot write the screens to standard output", and the system's
// reason follows: no space for /dev/full, a bad descriptor for the closed output.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableOutputTest,
    ::testing::Values(
        UnwritableCase{"HelpToAFullDisk",
                       {"--help"},
                       false,
                       "cannot write to standard output: No space left on device"},
        UnwritableCase{"HelpOfTheSubcommandToAFullDisk",
                       {"dialogue", "--help"},
                       false,
                       "cannot write to standard output: No space left on device"},
        UnwritableCase{"VersionToAClosedOutput",
                       {"--version"},
                       true,
                       "cannot write to standard output: Bad file descriptor"},
        UnwritableCase{"ScreenToAFullDisk",
                       {"--keys", ""},
                       false,
                       "cannot write the screens to standard output: No space left on device"},
        UnwritableCase{"DumpToAClosedOutput",
                       {"--dump", "each", "--keys", "\\r"},
                       true,
                       "cannot write the screens to standard output: Bad file descriptor"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
