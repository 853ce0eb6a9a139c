// Design files written: replaced whole, and the dialogue's --export: the design of every results
// screen written as a design file that gives the same figures.

#include "commands/design_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "documents/design_file.h"
#include "support/rig.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

constexpr std::string_view kWorkedFile = R"({
  "format": "trafoc-design/1",
  "request": {"primaryVoltage": 220, "secondaries": [{"voltage": 12, "current": 1}]},
  "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": 3.2, "interleaved": true}
})";

DesignEntries readOk(std::string_view text) {
    auto read = readDesignFile(text);
    if (auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    return std::holds_alternative<DesignEntries>(read) ? std::get<DesignEntries>(read)
                                                       : DesignEntries{};
}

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
        {"\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r", true},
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
        "\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r",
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
        "\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r4"
        "12\r1.3\r4\r\raa\r");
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
    rig->type("\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r");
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
                         "\\ra1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\raa\\r"});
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
                         "\\ra1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\raa\\r"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(test::splitLines(failing.err).size(), 1u) << failing.err;
}

}  // namespace
}  // namespace trafoc
