// Design files: what the reader takes, what it refuses (naming the field), and the dialogue's
// --export: the design of every results screen written as a design file that gives the same
// figures.

#include "commands/design_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "commands/command_run.h"
#include "commands/design_export.h"
#include "design/evaluation.h"
#include "support/rig.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

// Checks that a design survives the trip through its JSON file. Text goes through readDesignFile
// to entries, evaluateDesign turns entries into figures, and designDocument and writeDesignFile
// bring them back to a file. The export tests attach a DesignExport to a scripted dialogue as its
// observer, run the keys to their end, then read the file it left and evaluate it afresh to
// compare with the dialogue's own results. The last test repeats this through the built program.
// This worked design, 220 V to 12 V 1 A on core 10, is the plain valid input.
constexpr std::string_view kWorkedFile = R"({
  "format": "trafoc-design/1",
  "request": {"primaryVoltage": 220, "secondaries": [{"voltage": 12, "current": 1}]},
  "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": 3.2, "interleaved": true}
})";

// The reader returns either entries or an error message. An error is recorded as a failure with
// its text, and default entries are returned so that the caller can go on; a fatal assertion
// cannot be used in a function that returns a value.
DesignEntries readOk(std::string_view text) {
    auto read = readDesignFile(text);
    if (auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    return std::holds_alternative<DesignEntries>(read) ? std::get<DesignEntries>(read)
                                                       : DesignEntries{};
}

// The worked file gives no secondaryCount, and the count comes out as 1, the length of its list.
// The second file gives 2.5 with two secondaries listed, so the fraction must be kept and must not
// call for a third entry.
TEST(DesignFile, ReadsTheEntriesWithDefaultsAndAuto) {
    const DesignEntries worked = readOk(kWorkedFile);
    EXPECT_EQ(worked.request.secondaryCount, 1);
    EXPECT_EQ(worked.request.secondaries[0], (SecondaryRequest{12, 1}));
    EXPECT_EQ(worked.choices, (DesignChoices{10, 1.2, 3.2, true}));

    // The current density and interleaving may be left out; the core may be "auto".
    const DesignEntries brief = readOk(R"({"format": "trafoc-design/1",
        "request": {"primaryVoltage": 230, "secondaryCount": 2.5,
                    "secondaries": [{"voltage": 6, "current": 2}, {"voltage": 9, "current": 1}]},
        "choices": {"coreNumber": "auto", "fluxDensity": 1.3}})");
    EXPECT_EQ(brief.request.secondaryCount, 2.5);
    // 21 W: core 12 is rated 20 W, core 13 21 W; but at 1.3 T core 13's window is 43.3 % short,
    // so "auto" takes core 14, the next larger that fits; "suggested" keeps 13.
    EXPECT_EQ(brief.choices.coreNumber, 14);
    // An omitted current density stays empty in the entries instead of being filled with a
    // recommended figure, while omitted interleaving reads as true.
    EXPECT_FALSE(brief.choices.currentDensity.has_value());
    EXPECT_TRUE(brief.choices.interleaved);
    std::string suggestedText = R"({"format": "trafoc-design/1",
        "request": {"primaryVoltage": 230,
                    "secondaries": [{"voltage": 6, "current": 2}, {"voltage": 9, "current": 1}]},
        "choices": {"coreNumber": "suggested", "fluxDensity": 1.3}})";
    // The power is 6 x 2 + 9 x 1 = 21 W. Reading succeeds with core 13 although its window is too
    // small at 1.3 T: whether a design fits is not a condition for reading its file.
    EXPECT_EQ(readOk(suggestedText).choices.coreNumber, 13);
}

// Entries are compared exactly, so every number must be written with enough digits to give back
// the same double. The values are picked to show rounding: 0.1 + 0.2 is not the double 0.3, and
// 1.0 / 3 has no finite binary form.
TEST(DesignFile, DocumentRoundTripsToTheSameEntries) {
    DesignEntries entries;
    entries.request.primaryVoltage = 0.1 + 0.2;  // not a short decimal
    entries.request.secondaryCount = 3.5;
    entries.request.secondaries[0] = {6.3, 1.0 / 3};
    entries.request.secondaries[1] = {24, 0.5};
    entries.request.secondaries[2] = {250, 0.05};
    // Core 16.4 must keep its fraction, and the empty current density must come back empty, even
    // though the document is built with an evaluation at hand.
    entries.choices = {16.4, 1.1, std::nullopt, false};
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    EXPECT_EQ(readOk(designDocument(entries, e).dump()), entries);
    // This is the double next above 4, so dropping a single last digit would read back as 4. The
    // evaluation is not renewed: the entries read back must come from the entries passed in, not
    // from its figures. The compact and the indented layout are each read once.
    entries.choices.currentDensity = 4.0000000000000009;
    EXPECT_EQ(readOk(designDocument(entries, e).dump(2)), entries);
}

TEST(DesignFile, WrongFilesNameTheField) {
    // Each pair is a file's text and a fragment its message must contain. Many texts have more
    // than one fault, which fixes the order of the checks: with an empty secondaries list and no
    // primaryVoltage, the voltage is named, and a fault in the request is reported before the
    // missing choices. List entries are named by an index from 0, as in secondaries[0].current.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not valid JSON"},
        {"{\"format\": \"trafoc-design/1\",", "not valid JSON"},
        {"[]", "wrong type (expected an object)"},
        {R"({"request": {}, "choices": {}})", "format: missing"},
        {R"({"format": "trafoc-design/2", "request": {}, "choices": {}})", "format: out of range"},
        {R"({"format": "trafoc-design/1", "choices": {}})", "request: missing"},
        {R"({"format": "trafoc-design/1", "request": {"secondaries": []}, "choices": {}})",
         "request.primaryVoltage: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": "220", "secondaries": []}})",
         "request.primaryVoltage: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 1e999, "secondaries": []}})",
         "not a finite number"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220, "secondaries": {}}})",
         "request.secondaries: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12}]}})",
         "request.secondaries[0].current: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1, "phase": 0}]}})",
         "request.secondaries[0].phase: unknown field"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220, "secondaryCount": 2,
             "secondaries": [{"voltage": 12, "current": 1}]}})",
         "request.secondaryCount: out of range"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]}})",
         "choices: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]}, "choices": {"fluxDensity": 1.2}})",
         "choices.coreNumber: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": "big", "fluxDensity": 1.2}})",
         "choices.coreNumber: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": true}})",
         "choices.currentDensity: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "interleaved": "yes"}})",
         "choices.interleaved: wrong type"},
        // A control byte in a field's name stays out of the one-line message.
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "current\nDensity": 4}})",
         "choices.current?Density: unknown field"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2}, "notes": "mine"})",
         "'notes': unknown field"},
    };
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(text);
        auto read = readDesignFile(text);
        // Taking the string out of a variant that holds entries would throw, so a text that is
        // wrongly accepted ends the test here, with the trace showing which one.
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        const std::string& message = std::get<std::string>(read);
        EXPECT_EQ(message.rfind("design file: ", 0), 0u) << message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
        // The message must stay on one line whatever the file contains. The \n in the raw string
        // "current\nDensity" is a JSON escape that the parser turns into a real newline, and the
        // message shows it as a question mark.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

// Starts from a file that already exists, so success means its old content is gone. An empty
// optional reports success; a failure comes back as text.
TEST(DesignFile, WriteReplacesTheFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string path = dir.file("design.json");
    test::writeFile(path, "old");
    const DesignEntries entries = readOk(kWorkedFile);
    const auto document = designDocument(entries, evaluateDesign(entries.request, entries.choices));
    EXPECT_EQ(writeDesignFile(path, document), std::nullopt);
    EXPECT_EQ(readOk(test::readFile(path)), entries);
    // Counts everything in the folder. The folder began with this one file, so a second entry
    // would be something the writer left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);

    // The parent folder does not exist and is not created for the caller: the write fails with a
    // message.
    const auto failed = writeDesignFile(dir.file("missing/design.json"), document);
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("cannot write the design file"), std::string::npos) << *failed;
}

// The dialogue's results screen, each time it is shown, writes the design; calc on the file
// gives the figures of that screen.
TEST(DesignExport, EveryResultsScreenIsWrittenAndGivesTheSameDesign) {
    // The keys are typed into the dialogue as they stand, with \r as Enter; the flag is the
    // interleaving the exported file must then hold.
    struct Case {
        std::string keys;
        bool interleaved;
    };
    const Case cases[] = {
        {"\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r", true},
        // 230 V, three and a half secondaries, no interleaves.
        {"\rn230\ra3.5\r6.3\r2\r24\r.5\r250\r.05\r16.4\r1.1\r4\r\rn\r\r", false},
    };
    // Each case gets its own folder, so the file read below cannot be one left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        test::TempDir dir;
        DesignExport exporter(dir.file("export.json"));
        auto rig = test::makeRig();
        // The dialogue holds only a pointer to the exporter. The exporter is declared before the
        // rig, so it is destroyed after it and the pointer stays valid for as long as the dialogue
        // exists.
        rig->dialogue.observer = &exporter;
        rig->type(c.keys);
        // The keys must run out on the results screen. If they stopped at an earlier question, the
        // file checks below would say nothing about the design.
        ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
        EXPECT_EQ(exporter.failure(), std::nullopt);
        const DesignEntries entries = readOk(test::readFile(dir.file("export.json")));
        EXPECT_EQ(entries.choices.interleaved, c.interleaved);
        const Evaluation e = evaluateDesign(entries.request, entries.choices);
        ASSERT_TRUE(e.fits());
        // The design computed from the file's entries must equal the one the dialogue holds,
        // windings included, so a value rounded on its way into the file would show here.
        EXPECT_TRUE(e.design == rig->dialogue.design);
        EXPECT_TRUE(e.windings == rig->dialogue.windings);
    }
}

// The file written from the dialogue's own design is, to the byte, the document calc writes
// for the same entries, and of a design that fits.
TEST(DesignExport, TheDialoguesDesignIsWrittenAsCalcWritesIt) {
    // The first two scripts are those of the test above. In the third, 412 is menu key 4 followed
    // by core 12, so the file read at the end describes core 12 at 1.6 T and 4.6, not the first
    // pass on core 14.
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
        // Writing the entries just read must reproduce the file exactly: field order, number
        // format, two-space indentation and the one newline at the end. A comparison of parsed
        // values would miss such differences.
        EXPECT_EQ(written, designDocument(entries, e).dump(2) + "\n");
    }
}

// The exporter is told of two results screens in one run and writes both to the same path, so the
// later design must replace the earlier one.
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
    // These are the answers of the second pass. Finding 10, 1.2 and 3.2 instead would mean that
    // the file still held the first screen.
    EXPECT_EQ(entries.choices, (DesignChoices{12, 1.3, 4, true}));
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    EXPECT_TRUE(e.design == rig->dialogue.design);
}

// An export that cannot be written must not stop the dialogue: it still reaches the results
// screen, and the message, with the path in it, waits in failure() for whoever asks.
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
    // The doubled backslashes pass \r to the program as two characters, a backslash and an r,
    // which it turns into Enter itself. The keys are those of the worked design.
    const test::RunResult dialogue =
        test::runBinary({"--export", file, "--now", "1992-03-05 09:05:07", "--keys",
                         "\\ra1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\raa\\r"});
    ASSERT_EQ(dialogue.status, 0) << dialogue.err;
    const test::RunResult calc = test::runBinary({"calc", "--design", file});
    ASSERT_EQ(calc.status, 0) << calc.err;
    // The figures are looked for as printed text in both outputs, so the screen and calc must also
    // round them to the same three decimals.
    for (const char* figure :
         {"79.877", "42.402", "10.427", "0.986", "2.037", "17.143", "14.037", "169.669"}) {
        EXPECT_NE(dialogue.out.find(figure), std::string::npos) << figure;
        EXPECT_NE(calc.out.find(figure), std::string::npos) << figure;
    }
    // The folder is missing inside a fresh temporary one, so the export must fail. The program
    // then ends with status 1 and a single line on stderr.
    const test::RunResult failing =
        test::runBinary({"--export", dir.file("no/such/folder.json"), "--keys",
                         "\\ra1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\raa\\r"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(test::splitLines(failing.err).size(), 1u) << failing.err;
}

}  // namespace
}  // namespace trafoc
