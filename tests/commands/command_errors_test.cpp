// Every wrong command line of calc, search and sweep, through the built program: status 2, one
// line that starts with the command, names the option and says what is wrong in plain words;
// nothing evaluated, nothing on standard output.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

// Runs the built program through test::runBinary and pins what a user of calc, search and sweep
// reads: the errors for wrong command lines, numbers with a decimal comma, and the layout of the
// help. The error cases are a table of arguments and expected text walked by one loop, so a new
// wrong command line needs only a new row. The other tests start the program with their own
// arguments and compare its output with that of a second run or with fixed layout rules.
struct ErrorCase {
    std::vector<std::string> args;
    // Stored without the final line feed; the loop adds it before comparing, so text after the
    // line would also fail.
    const char* line;  // the whole message
};

TEST(CommandErrors, OneLineInPlainWords) {
    // Pairs of rows cover neighbouring rules. A repeated option is found in both spellings (--top
    // 3 and --top=4), and an option name after --secondary is not taken as its value. A near miss
    // such as --secondry gets a suggestion, while --colour gets none. The row with x.json expects
    // the message about the excluded option, not one about the file.
    const ErrorCase cases[] = {
        {{"calc", "--flux", "1.2"},
         "trafoc calc: --secondary: missing; give each secondary as --secondary V:A"},
        {{"search"}, "trafoc search: --secondary: missing; give each secondary as --secondary V:A"},
        {{"sweep", "--vary", "flux", "1:1.6:0.1"},
         "trafoc sweep: --secondary: missing; give each secondary as --secondary V:A"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--flux", "1.3"},
         "trafoc calc: --flux is given twice"},
        {{"search", "--secondary", "12:1", "--top", "3", "--top=4"},
         "trafoc search: --top is given twice"},
        {{"calc", "--secondary", "12:1", "--flux"},
         "trafoc calc: --flux needs a value (see --help)"},
        {{"calc", "--secondary", "--flux", "1.2"},
         "trafoc calc: --secondary needs a value (see --help)"},
        {{"calc", "--secondry", "12:1", "--flux", "1.2"},
         "trafoc calc: unknown option '--secondry'; did you mean --secondary? (see --help)"},
        {{"search", "--secondary", "12:1", "--max-rice", "40"},
         "trafoc search: unknown option '--max-rice'; did you mean --max-rise? (see --help)"},
        {{"calc", "--secondary", "12:1", "--colour"},
         "trafoc calc: unknown option '--colour' (see --help)"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "stray"},
         "trafoc calc: unexpected argument 'stray' (see --help)"},
        {{"sweep", "--secondary", "12:1", "--vary", "flux"},
         "trafoc sweep: --vary needs QUANTITY RANGE, 2 values; got 1 (see --help)"},
        {{"sweep", "--secondary", "12:1"}, "trafoc sweep: --vary is missing (see --help)"},
        {{"calc", "--design", "x.json", "--flux", "1.2"},
         "trafoc calc: --design reads the whole design from the file; it excludes --flux"},
        {{"sweep", "--secondary", "12:1", "--core", "99", "--vary", "flux", "1:1.6:0.1"},
         "trafoc sweep: --core: '99' is not a core of the table (1 to 36)"},
        {{"sweep", "--secondary", "12:1", "--vary", "flux", "1:1.6:0.1", "--flux", "1.2"},
         "trafoc sweep: --flux: the flux density is varied by --vary flux; give it once (drop "
         "--flux)"},
        {{"search", "--secondary", "12:1", "--flux", "1.0:1.6"},
         "trafoc search: --flux: expected START:STOP:STEP as decimals (digits and a point), got "
         "'1.0:1.6'"},
        {{"calcc", "--secondary", "12:1"},
         "trafoc: unknown command 'calcc'; did you mean calc? (see --help)"},
        {{"--kyes", "x"}, "trafoc: unknown option '--kyes'; did you mean --keys? (see --help)"},
    };
    for (const ErrorCase& c : cases) {
        const test::RunResult run = test::runBinary(c.args);
        // Every row shares the same checks, so the trace is what tells a reader which row failed.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.line) + "\n");
    }
}

// A decimal comma reads as the dialogue reads it, in numbers and in grids.
TEST(CommandErrors, DecimalCommaAsInTheDialogue) {
    // The two lists differ only in the decimal marks of --flux and --current-density, so equal
    // output means that both spellings were read as the same numbers.
    const std::vector<std::string> point = {
        "calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--current-density", "3.2"};
    const std::vector<std::string> comma = {
        "calc", "--secondary", "12:1", "--core", "10", "--flux", "1,2", "--current-density", "3,2"};
    const test::RunResult withPoint = test::runBinary(point);
    // Stops here if the reference run fails; otherwise two failing runs with empty output would
    // compare as equal.
    ASSERT_EQ(withPoint.status, 0) << withPoint.err;
    EXPECT_EQ(test::runBinary(comma).out, withPoint.out);

    // Colons separate the parts of a grid, which leaves the comma free as a decimal mark:
    // 1,2:1,3:0,05 is start 1.2, stop 1.3 and step 0.05. The JSON output writes the step with a
    // point.
    const test::RunResult grid = test::runBinary(
        {"search", "--secondary", "12:1", "--flux", "1,2:1,3:0,05", "--format", "json"});
    EXPECT_EQ(grid.status, 0) << grid.err;
    EXPECT_NE(grid.out.find("\"step\": 0.05"), std::string::npos);

    // Only one comma can be a decimal mark, so 1,2,3 is refused as a whole and the message repeats
    // it as typed.
    const test::RunResult twice =
        test::runBinary({"calc", "--secondary", "12:1", "--flux", "1,2,3"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "trafoc calc: --flux: not a finite number: '1,2,3'\n");
}

// --help: every option in one column with its value, the text wrapped beside it, no library
// annotations; the program's --help lists every subcommand.
TEST(CommandErrors, HelpInAlignedColumns) {
    for (const char* command : {"calc", "search", "sweep"}) {
        const test::RunResult run = test::runBinary({command, "--help"});
        SCOPED_TRACE(command);
        EXPECT_EQ(run.status, 0);
        for (const char* annotation : {"Excludes", "REQUIRED", " x 2", "Print this help"})
            EXPECT_EQ(run.out.find(annotation), std::string::npos) << run.out;
        for (const std::string& line : test::splitLines(run.out)) {
            EXPECT_LE(line.size(), 79u) << line;
            // Lines of 36 characters or fewer are skipped, which also guarantees that index 36
            // exists. On longer option lines index 35 must be blank and index 36 not, so each
            // description starts at the 37th character.
            if (line.rfind("  --", 0) == 0 && line.size() > 36) {
                EXPECT_EQ(line[35], ' ') << line;  // the descriptions start in one column
                EXPECT_NE(line[36], ' ') << line;
            }
        }
    }
    const test::RunResult top = test::runBinary({"--help"});
    // The search text holds the line feed, the two blanks of indentation and a blank after the
    // name, so a command mentioned inside a sentence does not count as listed.
    for (const char* command : {"dialogue", "calc", "search", "sweep", "render-report"})
        EXPECT_NE(top.out.find(std::string("\n  ") + command + " "), std::string::npos)
            << command << "\n"
            << top.out;
}

}  // namespace
}  // namespace trafoc
