// calc --format spice|mas as a command: its options, -o, the designs without a model, and design
// files exported to both.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

// Checks the calc command's circuit exports by running it through test::runCommand and comparing
// exit status, standard output and standard error with exact text. Most runs go through calc(),
// which puts the options of a case behind the complete design in kWorked; a run that needs another
// core, another flux or a design file spells out its own command line. The statuses told apart are
// 2 for wrong use, 3 for a design without a circuit model, 1 for an output file that cannot be
// written and 0 for success.
const std::vector<std::string> kWorked = {
    "calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--current-density", "3.2"};

// The extra options are appended and cannot override kWorked: calc refuses an option such as
// --flux when it is given twice. Pass only options that kWorked does not hold.
test::CommandRun calc(std::vector<std::string> more) {
    std::vector<std::string> args = kWorked;
    args.insert(args.end(), more.begin(), more.end());
    return test::runCommand(args);
}

TEST(CircuitExport, WrongUseIsOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The name in the first case contains a line feed, which the message must show as '?', so that
    // the error stays on one line. The second and fourth cases give valid values and fail only
    // because the chosen format does not use the option.
    const Case cases[] = {
        {{"--format", "spice", "--spice-name", "T\n.control"},
         "trafoc calc: --spice-name: expected a letter, then letters, digits or underscores (at "
         "most 64), got 'T?.control'\n"},
        {{"--format", "mas", "--spice-name", "T"},
         "trafoc calc: --spice-name: for --format spice\n"},
        {{"--format", "spice", "--spice-temperature", "hot"},
         "trafoc calc: --spice-temperature: expected working or cold, got 'hot'\n"},
        {{"--format", "json", "--spice-temperature", "cold"},
         "trafoc calc: --spice-temperature: for --format spice\n"},
        {{"--format", "spice", "--picture", "w.svg"},
         "trafoc calc: --picture: beside --format text or json\n"},
    };
    for (const Case& c : cases) {
        const auto run = calc(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

// Both commands are written out in full because they change the core or the flux, which kWorked
// already sets.
TEST(CircuitExport, NoDocumentForADesignWithoutAModel) {
    // Core 9 is too small for the worked windings; 0.15 T gives no magnetising inductance.
    const auto small = test::runCommand(
        {"calc", "--secondary", "12:1", "--core", "9", "--flux", "1.2", "--format", "spice"});
    EXPECT_EQ(small.status, 3);
    EXPECT_EQ(small.out, "");
    EXPECT_EQ(small.err,
              "trafoc calc: no SPICE model: refused (window-too-small): the windings do not fit "
              "the window of core 9: 29.2 % of the build is missing; a design that does not fit "
              "has no circuit model\n");
    const auto low = test::runCommand({"calc", "--secondary", "12:1", "--core", "20", "--flux",
                                       "0.15", "--current-density", "3.2", "--format", "mas"});
    EXPECT_EQ(low.status, 3);
    EXPECT_EQ(low.out, "");
    EXPECT_EQ(low.err,
              "trafoc calc: no MAS document: the magnetising field is not above zero at this flux "
              "density (the magnetising curve starts at about 0.19 T), so the design has no "
              "magnetising inductance and no circuit model\n");
}

TEST(CircuitExport, OutputFileAndDesignFilesExportToBoth) {
    test::TempDir dir;
    const auto shown = calc({"--format", "spice", "--spice-name", "MY_TX"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The line feeds on both sides make the search match a whole line, so an extra terminal or a
    // changed terminal order fails.
    EXPECT_NE(shown.out.find("\n.subckt MY_TX P_A P_B S1_A S1_B\n"), std::string::npos);
    const auto written =
        calc({"--format", "spice", "--spice-name", "MY_TX", "-o", dir.file("tx.lib")});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    // With -o the text goes to the file and not to standard output, and the file must equal the
    // printed document byte for byte.
    EXPECT_EQ(test::readFile(dir.file("tx.lib")), shown.out);

    // A design file gives the same documents as the options.
    test::writeFile(dir.file("d.json"), calc({"--format", "json"}).out);
    // The design file is calc's own JSON output for kWorked. The command adds no design options,
    // because --design excludes options such as --flux.
    for (const char* format : {"spice", "mas"}) {
        const auto fromFile =
            test::runCommand({"calc", "--design", dir.file("d.json"), "--format", format});
        EXPECT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(fromFile.out, calc({"--format", format}).out) << format;
    }

    // Cold: the 20 C resistances.
    const auto cold = calc({"--format", "spice", "--spice-temperature", "cold"});
    // The resistance is matched to its last digit, so a change in the calculation or in the way
    // numbers are written shows up here.
    EXPECT_NE(cold.out.find("\nRW0 P_A N0 169.66882420760615\n"), std::string::npos) << cold.out;
    EXPECT_NE(cold.out.find("* Winding resistances at 20 C\n"), std::string::npos);

    // A file that cannot be written: status 1, nothing left behind.
    const auto failed = calc({"--format", "mas", "-o", dir.file("missing/tx.json")});
    // The folder "missing" was never created, so the file cannot be opened; the next check makes
    // sure the command did not create the folder either.
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace trafoc
