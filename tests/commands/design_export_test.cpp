// Design files written: replaced whole, and the dialogue's --export: the design of every results
// screen written as a design file that gives the same figures.

#include "commands/design_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "documents/design_file.h"
#include "support/design_file_reading.h"
#include "support/rig.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::kWorkedFile;
using test::readOk;

TEST(DesignFile, WriteReplacesTheFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string path = dir.file("design.json");
    test::writeFile(path, "old");
    const DesignEntries entries = readOk(kWorkedFile);
    const auto document = designDocument(entries, evaluateDesign(entries.request, entries.choices));
    EXPECT_EQ(writeDesignFile(path, document), std::nullopt);
    EXPECT_EQ(readOk(test::readFile(path)), entries);
    int files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);

    const auto failed = writeDesignFile(dir.file("missing/design.json"), document);
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("cannot write the design file"), std::string::npos) << *failed;
}

// The dialogue's results screen, each time it is shown, writes the design; calc on the file
// gives the figures of that screen.
TEST(DesignExport, EveryResultsScreenIsWrittenAndGivesTheSameDesign) {
    struct Case {
        std::string keys;
        bool interleaved;
    };
    const Case cases[] = {
        {test::workedKeys("\r"), true},
        // 230 V, three and a half secondaries, no interleaves.
        {"\rn230\ra3.5\r6.3\r2\r24\r.5\r250\r.05\r16.4\r1.1\r4\r\rn\r\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        test::TempDir dir;
        DesignExport exporter(dir.file("export.json"));
        auto rig = test::makeRig();
        rig->dialogue.observer = &exporter;
        rig->type(c.keys);
        ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
        EXPECT_EQ(exporter.failure(), std::nullopt);
        const DesignEntries entries = readOk(test::readFile(dir.file("export.json")));
        EXPECT_EQ(entries.choices.interleaved, c.interleaved);
        const Evaluation e = evaluateDesign(entries.request, entries.choices);
        ASSERT_TRUE(e.fits());
        EXPECT_TRUE(e.design == rig->dialogue.design);
        EXPECT_TRUE(e.windings == rig->dialogue.windings);
    }
}

// The file written from the dialogue's own design is, to the byte, the document calc writes
// for the same entries, and of a design that fits.
TEST(DesignExport, TheDialoguesDesignIsWrittenAsCalcWritesIt) {
    const std::string keys[] = {
        test::workedKeys("\r"),
        "\rn230\ra3.5\r6.3\r2\r24\r.5\r250\r.05\r16.4\r1.1\r4\r\rn\r\r",
        // Two secondaries at the recommended current density, then another core from the menu.
        "\ra2\r15\r2\r6.3\r1\r14\r1.6\r4.846\r\raa\r\r412\r1.6\r4.6\r\raa\r",
    };
    for (const std::string& k : keys) {
        SCOPED_TRACE(k);
        test::TempDir dir;
        DesignExport exporter(dir.file("export.json"));
        auto rig = test::makeRig();
        rig->dialogue.observer = &exporter;
        rig->type(k);
        ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
        const std::string written = test::readFile(dir.file("export.json"));
        const DesignEntries entries = readOk(written);
        const Evaluation e = evaluateDesign(entries.request, entries.choices);
        ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
        EXPECT_EQ(written, designDocument(entries, e).dump(2) + "\n");
    }
}

TEST(DesignExport, AnotherCoreFromTheMenuIsWrittenOverTheFirst) {
    test::TempDir dir;
    DesignExport exporter(dir.file("export.json"));
    auto rig = test::makeRig();
    rig->dialogue.observer = &exporter;
    // The worked design, then menu 4: core 12 at 1.3 T, the recommended 3.2 A/mm2 typed.
    rig->type(
        test::workedKeys("\r\r4"
                         "12\r1.3\r4\r\raa\r"));
    ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
    const DesignEntries entries = readOk(test::readFile(dir.file("export.json")));
    EXPECT_EQ(entries.choices, (DesignChoices{12, 1.3, 4, true}));
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    EXPECT_TRUE(e.design == rig->dialogue.design);
}

TEST(DesignExport, FailureIsKeptNotThrown) {
    DesignExport exporter("/nonexistent-folder/export.json");
    auto rig = test::makeRig();
    rig->dialogue.observer = &exporter;
    rig->type(test::workedKeys("\r"));
    ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
    ASSERT_TRUE(exporter.failure().has_value());
    EXPECT_NE(exporter.failure()->find("/nonexistent-folder/export.json"), std::string::npos);
}

// Through the program: a scripted dialogue with --export, then calc on the file shows the
// results screen's figures.
TEST(DesignExport, CalcOnTheExportedFileShowsTheScreensFigures) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    test::TempDir dir;
    const std::string file = dir.file("worked.json");
    const test::RunResult dialogue =
        test::runBinary({"--export", file, "--now", "1992-03-05 09:05:07", "--keys",
                         test::keyScript(test::workedKeys("\r"))});
    ASSERT_EQ(dialogue.status, 0) << dialogue.err;
    const test::RunResult calc = test::runBinary({"calc", "--design", file});
    ASSERT_EQ(calc.status, 0) << calc.err;
    for (const char* figure :
         {"79.877", "42.402", "10.427", "0.986", "2.037", "17.143", "14.037", "169.669"}) {
        EXPECT_NE(dialogue.out.find(figure), std::string::npos) << figure;
        EXPECT_NE(calc.out.find(figure), std::string::npos) << figure;
    }
    const test::RunResult failing =
        test::runBinary({"--export", dir.file("no/such/folder.json"), "--keys",
                         test::keyScript(test::workedKeys("\r"))});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(test::splitLines(failing.err).size(), 1u) << failing.err;
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// The worked design at 60 Hz and 4 A/mm2 (the recommendation there is 3.8), keys ending on the
// results screen.
constexpr std::string_view kSixtyHertzKeys = "\\ra1\\r12\\r1\\r1\\r1.2\\r4\\r\\raa\\r";

// Through the program: the dialogue takes the mains and the tables as calc does, shows them, and
// --export records them, so that calc --design gives the dialogue's figures without the files.
TEST(DialogueMains, FrequencyLossNumberAndOwnTablesThroughTheProgram) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    test::TempDir dir;
    // Two cores: the worked design's 12 005 and the next row of the built-in table.
    const std::string shelf = dir.file("shelf.csv");
    test::writeFile(shelf,
                    "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,"
                    "meanTurnLength,coreMass,efficiency,buildHeight,layerLength,coolingSurface\n"
                    "12 005,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n"
                    "16 003,14,2,7.7,16,12,0.23,0.75,13,40,59.5\n");
    const std::string file = dir.file("sixty.json");
    const test::RunResult dialogue = test::runBinary(
        {"--core-table", shelf, "--frequency", "60", "--loss-number", "3.1", "--export", file,
         "--now", "1992-03-05 09:05:07", "--keys", std::string(kSixtyHertzKeys)});
    ASSERT_EQ(dialogue.status, 0) << dialogue.err;
    const test::RunResult calc = test::runBinary({"calc", "--design", file});
    ASSERT_EQ(calc.status, 0) << calc.err;
    EXPECT_NE(calc.out.find("Primary 220 V / 60 Hz"), std::string::npos) << calc.out;
    EXPECT_NE(calc.out.find("an own core table of 2 rows"), std::string::npos) << calc.out;
    // Worked by hand: 8.689 turns per volt at 60 Hz; the core loss 1.2 x 3.1 x 1.2 x 0.5 x 1.1 /
    // 2.25 = 1.091 W with the loss number given.
    for (const char* figure : {"8.689", "1.091", "3.100", "78.471", "46.178", "185.984"}) {
        EXPECT_NE(dialogue.out.find(figure), std::string::npos) << figure;
        EXPECT_NE(calc.out.find(figure), std::string::npos) << figure;
    }
    const nlohmann::json written = nlohmann::json::parse(test::readFile(file));
    EXPECT_EQ(written["request"]["frequency"], 60);
    EXPECT_EQ(written["request"]["lossNumber"], 3.1);
    EXPECT_EQ(written["coreTable"], test::readFile(shelf));
    EXPECT_FALSE(written.contains("wireTable"));

    // The screen that asks for the primary voltage, in both languages.
    for (const auto& [language, row] : {std::pair{"cs", " Primarni napeti je  220 V / 60 Hz"},
                                        std::pair{"en", " Primary voltage is  220 V / 60 Hz"}}) {
        const test::RunResult screen =
            test::runBinary({"--language", language, "--frequency", "60", "--keys", "\\r"});
        ASSERT_EQ(screen.status, 0) << screen.err;
        EXPECT_EQ(test::splitLines(screen.out).at(3), row);
    }
}

// A wrong mains value or table is one line naming the option, status 2, before any screen.
TEST(DialogueMains, WrongValuesAndTablesAreOneLine) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    test::TempDir dir;
    const std::string unsorted = dir.file("unsorted.csv");
    test::writeFile(unsorted,
                    "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,"
                    "meanTurnLength,coreMass,efficiency,buildHeight,layerLength,coolingSurface\n"
                    "A-2,30,6,4.5,20,14,1,0.8,12,40,120\n"
                    "A-1,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n");
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--frequency", "500"}, "--frequency: expected a frequency from 16 to 400 Hz"},
        {{"--loss-number", "0"}, "--loss-number: expected a loss number above 0 W/kg"},
        {{"--core-table", dir.file("missing.csv")}, "--core-table: cannot read"},
        {{"--core-table", unsorted}, "line 3, column 2 (ratedPower)"},
        {{"--wire-table", ""}, "--wire-table needs a file"},
        {{"--window", "--frequency", "1e9"}, "--frequency"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--keys", "\\r"});
        if (c.args.front() == "--window") args.resize(3);
        const test::RunResult run = test::runBinary(args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.out, "") << c.named;
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace trafoc
