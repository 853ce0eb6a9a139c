// Core and wire tables as CSV files on the command line: `trafoc tables`, --core-table and
// --wire-table on calc, search and sweep, --frequency and --loss-number, and design files that
// record all of them.

#include "documents/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "documents/design_text.h"
#include "support/rig.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::runCommand;

// Ends in a newline so that rows can follow it directly, as in kShelf below. Constants in one
// source file are built from top to bottom, so this one has to stay above kShelf. Tests compare it
// as exact text with what the program writes, so a renamed or moved column makes them fail.
const std::string kCoreHeader =
    "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,meanTurnLength,coreMass,"
    "efficiency,buildHeight,layerLength,coolingSurface\n";
const std::string kWireHeader = "wireDiameter,insulatedDiameter,resistancePerMetre\n";

// Two cores of the shelf: the worked design's core and a larger one.
const std::string kShelf = kCoreHeader +
                           "A-1,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n"
                           "A-2,30,6,4.5,20,14,1,0.8,12,40,120\n";

// Takes args by value, so adding options to kWorked or to a design inside a loop leaves the
// original unchanged. The additions go at the end and replace nothing: an option that is already
// in args would then stand twice on the command line.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Turns a key script ("\\r" for RETURN) into the keys themselves.
std::string keysOf(const std::string& script) {
    std::string keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        // An escape is a backslash with an r directly after it. The length is checked before the
        // next character is read, so a backslash at the very end of the script is copied as it
        // stands.
        const bool escape = script[i] == '\\' && i + 1 < script.size() && script[i + 1] == 'r';
        keys += escape ? '\r' : script[i];
        // Steps over the r as well, since one key has been made of two characters: the seven
        // characters \ra1\r become the four keys RETURN, a, 1, RETURN.
        if (escape) ++i;
    }
    return keys;
}

// The dialogue's design as calc options, in text format unless a test adds --format json. It names
// no frequency, loss number or table, and a test below relies on that when it checks that none of
// them is recorded.
const std::vector<std::string> kWorked = {
    "calc", "--primary", "220", "--secondary",       "12:1", "--core",
    "10",   "--flux",    "1.2", "--current-density", "3.2"};

// Checks the written tables in two ways: as text, by the header and chosen rows, and as data, by
// reading the output back and comparing row by row with the built-in tables.
TEST(TablesCommand, WritesEachBuiltInTableThatReadsBackToTheSameRows) {
    const CommandRun cores = runCommand({"tables", "cores"});
    ASSERT_EQ(cores.status, 0) << cores.err;
    EXPECT_TRUE(cores.out.starts_with(kCoreHeader + "08 001,0.6,0.5,1.9,8,6.2,0.03,0.6,5,20,21\n"))
        << cores.out;
    // One line for the header and one for each core, so a dropped row or an additional line of
    // output changes the count.
    EXPECT_EQ(test::lineCount(cores.out), 1 + kCoreCount);
    const CommandRun wires = runCommand({"tables", "wires"});
    ASSERT_EQ(wires.status, 0) << wires.err;
    EXPECT_TRUE(wires.out.starts_with(kWireHeader + "0.03,0.048,24.819\n")) << wires.out;
    EXPECT_NE(wires.out.find("\n3.3,3.12,0.002\n"), std::string::npos);

    // Both files are read into the same object, one kind of table each, so the second read must
    // leave the cores of the first in place for the loops below.
    DesignTables read;
    ASSERT_EQ(readTable(cores.out, "c.csv", TableKind::Cores, read), std::nullopt);
    ASSERT_EQ(readTable(wires.out, "w.csv", TableKind::Wires, read), std::nullopt);
    // Stops the test here if the count is wrong, before the loop asks for rows that the table that
    // was read may not have. Rows are numbered from 1, not 0.
    ASSERT_EQ(read.coreCount(), kCoreCount);
    for (int r = 1; r <= kCoreCount; ++r) EXPECT_EQ(read.core(r), coreRow(r)) << r;
    for (int r = 1; r <= kWireCount; ++r) EXPECT_EQ(read.wire(r), wireRow(r)) << r;

    // With no table named, or one that is not known, the command ends with status 2 and one line
    // that gives the two valid names.
    const CommandRun none = runCommand({"tables"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "trafoc tables: name the table: cores or wires\n");
    const CommandRun other = runCommand({"tables", "cords"});
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err, "trafoc tables: expected cores or wires, got 'cords'\n");
}

// A table as a spreadsheet where the decimal mark is a comma saves it: ';' between the values,
// decimal commas (the built-in tables quote no value).
std::string asSpreadsheet(std::string text) {
    // Both exchanges have to happen in one pass, with each character looked at once: 0.6,0.5
    // becomes 0,6;0,5. Two passes, points first and commas second, would turn the new decimal
    // commas into semicolons too and give 0;6;0;5.
    for (char& c : text) c = c == ',' ? ';' : c == '.' ? ',' : c;
    return text;
}

// The built-in tables written by `trafoc tables` and given back as files give the same output,
// byte for byte, for the worked design and for designs drawn at random; so do the same tables
// saved by a spreadsheet.
TEST(TableOptions, BuiltInTablesFromFilesGiveTheSameOutputBitForBit) {
    test::TempDir dir;
    test::writeFile(dir.file("c.csv"), runCommand({"tables", "cores"}).out);
    test::writeFile(dir.file("w.csv"), runCommand({"tables", "wires"}).out);
    test::writeFile(dir.file("c-sheet.csv"), asSpreadsheet(runCommand({"tables", "cores"}).out));
    test::writeFile(dir.file("w-sheet.csv"), asSpreadsheet(runCommand({"tables", "wires"}).out));
    std::vector<std::vector<std::string>> designs = {with(kWorked, {"--format", "json"})};
    // The fixed seed makes the generator give the same numbers in each run. How the distribution
    // maps them to a range is left to the standard library, so another library may draw other
    // designs; the checks below therefore compare runs with each other and not with stored
    // results.
    std::mt19937 random(20);
    // Both ends are included, so pick(1, kCoreCount) can give the first core as well as the last.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (int i = 0; i < 40; ++i) {
        std::vector<std::string> args = {"calc", "--primary", std::to_string(pick(100, 400))};
        // One to three secondaries, from 3.0 to 60.9 V and 0.01 to 3 A. Draws of 12, 5 and 150
        // give 12.5:1.500000, because std::to_string writes a double with six decimals.
        for (int k = pick(1, 3); k > 0; --k)
            args = with(args, {"--secondary", std::to_string(pick(3, 60)) + "." +
                                                  std::to_string(pick(0, 9)) + ":" +
                                                  std::to_string(pick(1, 300) / 100.0)});
        // The remainders of i mix the options evenly: of the 40 designs 10 leave the core to auto,
        // 14 are not interleaved and 8 are written as text. As 4, 3 and 5 have no common factor,
        // the options also meet in different combinations.
        args = with(args, {"--core", i % 4 == 0 ? "auto" : std::to_string(pick(1, kCoreCount)),
                           "--flux", "1." + std::to_string(pick(0, 60)), "--interleave",
                           i % 3 == 0 ? "no" : "yes", "--format", i % 5 == 0 ? "text" : "json"});
        designs.push_back(args);
    }
    // Search and sweep go through the same comparison as calc, which makes 43 designs with the
    // worked one and the 40 drawn.
    designs.push_back({"search", "--secondary", "24:2", "--cores", "10-20", "--flux", "1:1.6:0.1",
                       "--by", "loss", "--format", "json"});
    designs.push_back({"sweep", "--secondary", "24:2", "--vary", "flux", "0.8:1.6:0.05"});
    int fitting = 0;
    for (const auto& args : designs) {
        const CommandRun plain = runCommand(args);
        // Adds 1 for a design that ends with status 0. The two checks after the loop use the sum
        // to make sure that the comparison saw successes as well as other outcomes.
        fitting += plain.status == 0;
        for (const auto& tables : std::vector<std::vector<std::string>>{
                 {"--core-table", dir.file("c.csv")},
                 {"--wire-table", dir.file("w.csv")},
                 {"--core-table", dir.file("c.csv"), "--wire-table", dir.file("w.csv")},
                 {"--core-table", dir.file("c-sheet.csv"), "--wire-table",
                  dir.file("w-sheet.csv")}}) {
            // The same command with only the table options added. Status, output and error text
            // are all compared, so a refused design must be refused in the same words with a table
            // from a file. The four option sets cover each table alone, both together, and both in
            // the spreadsheet's form.
            const CommandRun own = runCommand(with(args, tables));
            EXPECT_EQ(own.status, plain.status) << own.err;
            EXPECT_EQ(own.out, plain.out);
            EXPECT_EQ(own.err, plain.err);
        }
    }
    // The draw holds fitting designs as well as refused ones.
    EXPECT_GT(fitting, 5);
    EXPECT_LT(fitting, static_cast<int>(designs.size()));
}

TEST(TableOptions, AFileThatBreaksARuleOrCannotBeReadIsStatus2InOneLine) {
    test::TempDir dir;
    test::writeFile(dir.file("bad.csv"), kCoreHeader + "A,0,4,4.5,16,12.6,0.5,0.7,9,30,77\n");
    for (const char* command : {"calc", "search", "sweep"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, "--secondary", "12:1", "--flux", "1.2"};
        // The sweep still carries --flux 1.2 next to --vary flux, a pair that sweep refuses with a
        // message of its own. The table's message is the one expected here, so the table files
        // have to be read before that conflict is reported.
        if (std::string(command) == "sweep") args = with(args, {"--vary", "flux", "1:1.2:0.1"});
        if (std::string(command) == "search") args = {command, "--secondary", "12:1"};
        const CommandRun bad = runCommand(with(args, {"--core-table", dir.file("bad.csv")}));
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, "trafoc " + std::string(command) + ": --core-table '" +
                               dir.file("bad.csv") +
                               "', line 2, column 2 (ratedPower): not above 0: '0'\n");
        // This file was never written to the folder, so opening it fails and the system's own
        // reason ends the message. Here the message names the option first and then the path,
        // unlike the one for a bad row.
        const CommandRun missing = runCommand(with(args, {"--wire-table", dir.file("none.csv")}));
        EXPECT_EQ(missing.status, 2);
        EXPECT_EQ(missing.err, "trafoc " + std::string(command) + ": --wire-table: cannot read '" +
                                   dir.file("none.csv") + "': No such file or directory\n");
    }
}

// The refused values lie just outside the limits, such as 15.9 and 401 Hz, or are no number at
// all; a loss number of exactly 0 is refused too. At 16 and 400 Hz the test asks only that the
// status is not 2, because a design that does not fit may still end with another status.
TEST(TableOptions, FrequencyAndLossNumberOutOfRangeAreRefused) {
    struct Case {
        std::vector<std::string> option;
        std::string message;
    };
    const Case cases[] = {
        {{"--frequency", "15.9"},
         "--frequency: expected a frequency from 16 to 400 Hz, got '15.9'"},
        {{"--frequency", "401"}, "--frequency: expected a frequency from 16 to 400 Hz, got '401'"},
        {{"--frequency", "sixty"},
         "--frequency: expected a frequency from 16 to 400 Hz, got 'sixty'"},
        {{"--loss-number", "0"}, "--loss-number: expected a loss number above 0 W/kg, got '0'"},
        {{"--loss-number", "-2.8"},
         "--loss-number: expected a loss number above 0 W/kg, got '-2.8'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandRun run = runCommand(with(kWorked, c.option));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "trafoc calc: " + c.message + "\n");
    }
    // The ends of the range are taken.
    for (const char* hz : {"16", "400"})
        EXPECT_NE(runCommand(with(kWorked, {"--frequency", hz})).status, 2) << hz;
}

TEST(TableOptions, FrequencyAndLossNumberReachTheTextAndTheDesignFile) {
    const std::vector<std::string> args = {"calc", "--secondary",   "12:1", "--core",
                                           "10",   "--flux",        "1.2",  "--frequency",
                                           "60",   "--loss-number", "3.1"};
    const CommandRun text = runCommand(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Primary 220 V / 60 Hz"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Made for 60 Hz with a loss number of 3.100 W/kg at 1.5 T, the "
                            "built-in cores, the built-in wires;\nthe efficiency factor and the "
                            "temperature-rise model (cooling surface) are the core table's.\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Loss number                  3.100 W/kg"), std::string::npos);

    // Runs the same design again as JSON, so the text and the design file are both checked against
    // one set of options.
    const CommandRun json = runCommand(with(args, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["request"]["frequency"].get<double>(), 60);
    EXPECT_EQ(doc["request"]["lossNumber"].get<double>(), 3.1);
    // The primary voltage is left at the request's default, just as the command line above leaves
    // out --primary. Both sides have to start from the same values for the comparison to hold.
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    request.frequency = 60;
    request.lossNumber = 3.1;
    // The choices are core number, flux density, current density and interleaving, in that order.
    // The empty current density stands for the option not being given.
    const Evaluation e = evaluateDesign(request, {10, 1.2, std::nullopt, true});
    // Compared exactly, with no tolerance: the JSON has to carry enough digits for the number read
    // back to be the very double that was computed.
    EXPECT_EQ(doc["design"]["turnsPerVolt"].get<double>(), e.design.turnsPerVolt);
    EXPECT_EQ(doc["design"]["coreLoss"].get<double>(), e.design.coreLoss);
    EXPECT_EQ(doc["design"]["lossNumber"].get<double>(), 3.1);

    // The dialogue's design keeps today's file: no frequency, loss number or table recorded.
    const auto today = nlohmann::json::parse(runCommand(with(kWorked, {"--format", "json"})).out);
    // The frequency and the loss number would stand inside the request, the two tables at the top
    // level of the file, hence two loops over different objects.
    for (const char* key : {"frequency", "lossNumber"})
        EXPECT_FALSE(today["request"].contains(key)) << key;
    for (const char* key : {"coreTable", "wireTable"}) EXPECT_FALSE(today.contains(key)) << key;
}

TEST(DesignFiles, AnOwnTableDesignReadsBackWithoutTheTableFiles) {
    test::TempDir dir;
    test::writeFile(dir.file("shelf.csv"), kShelf);
    test::writeFile(dir.file("wires.csv"),
                    kWireHeader + "0.1,0.12,2.233\n0.2,0.23,0.558\n0.6,0.66,0.062\n1,1.08,0.022\n");
    const std::vector<std::string> args = {"calc",
                                           "--secondary",
                                           "12:1",
                                           "--flux",
                                           "1.2",
                                           "--core-table",
                                           dir.file("shelf.csv"),
                                           "--wire-table",
                                           dir.file("wires.csv"),
                                           "--frequency",
                                           "60",
                                           "--format",
                                           "json"};
    const CommandRun first = runCommand(args);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto doc = nlohmann::json::parse(first.out);
    EXPECT_EQ(doc["core"]["typeCode"], "A-1");  // auto: the first core rated for 12 W
    // The whole table is recorded, the unused row A-2 included, and as the same text that was
    // given.
    EXPECT_EQ(doc["coreTable"], kShelf);
    EXPECT_EQ(doc["windings"][1]["wireDiameter"].get<double>(), 0.6);
    test::writeFile(dir.file("design.json"), first.out);
    // Both tables are removed before the design is read again, so the second run can take them
    // only from the design file.
    std::filesystem::remove(dir.file("shelf.csv"));
    std::filesystem::remove(dir.file("wires.csv"));
    const CommandRun again =
        runCommand({"calc", "--design", dir.file("design.json"), "--format", "json"});
    ASSERT_EQ(again.status, 0) << again.err;
    // The file is the same design; only calc's word on how --core auto chose is not part of it.
    auto firstDesign = nlohmann::json::parse(first.out);
    firstDesign.erase("coreChoice");
    // Compares the parsed documents, so the order of keys and the spacing do not count, but each
    // value does.
    EXPECT_EQ(nlohmann::json::parse(again.out), firstDesign);
}

TEST(DesignFiles, ARecordedCoreThatDiffersFromATableGivenWithItIsRefused) {
    test::TempDir dir;
    test::writeFile(dir.file("shelf.csv"), kShelf);
    test::writeFile(dir.file("c.csv"), runCommand({"tables", "cores"}).out);
    std::string changed = kShelf;
    // Finds the end of the A-1 row, the only place where 77 closes a line, and raises its cooling
    // surface from 77 to 78. That is the core own.json records, so the altered table differs from
    // the design in a single value.
    changed.replace(changed.find(",77\n"), 4, ",78\n");
    test::writeFile(dir.file("changed.csv"), changed);
    test::writeFile(dir.file("today.json"), runCommand(with(kWorked, {"--format", "json"})).out);
    test::writeFile(dir.file("own.json"),
                    runCommand({"calc", "--secondary", "12:1", "--flux", "1.2", "--core-table",
                                dir.file("shelf.csv"), "--format", "json"})
                        .out);
    struct Case {
        std::string design, table;
        int status;
        std::string err;
    };
    // The recorded core is checked against the table given with it. today.json uses core 10, which
    // is out of range in a shelf of two rows. own.json uses row 1, which exists in each table
    // here, so its values decide: equal ones are accepted, and a difference is refused with the
    // field's name and the table's value.
    const Case cases[] = {
        {"today.json", "c.csv", 0, ""},
        {"own.json", "shelf.csv", 0, ""},
        {"today.json", "shelf.csv", 2,
         "trafoc calc: design file: core.number: out of range (the core table it is made with "
         "has 2 rows); the file was made with another table\n"},
        {"own.json", "changed.csv", 2,
         "trafoc calc: design file: core.coolingSurface: differs from row 1 of the core table it "
         "is made with (there 78.0); the file was made with another table\n"},
        // The built-in table given stands for the design, even though it is not own.
        {"own.json", "c.csv", 2,
         "trafoc calc: design file: core.buildHeight: differs from row 1 of the core table it is "
         "made with (there 5.0); the file was made with another table\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design + " with " + c.table);
        const CommandRun run =
            runCommand({"calc", "--design", dir.file(c.design), "--core-table", dir.file(c.table)});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
}

// Runs the search once for each ranking with the same limits, then checks each design it returns
// in three ways: against the limits, against a direct evaluation of its choices, and against the
// dialogue driven by its keys.
TEST(Search, OverAnOwnTableWithEveryRankingAndConstraintAndKeysForTheDialogueOnIt) {
    test::TempDir dir;
    test::writeFile(dir.file("shelf.csv"), kShelf);
    for (const char* by : {"core", "loss", "rise", "efficiency", "copper"}) {
        SCOPED_TRACE(by);
        const std::vector<std::string> args = {"search",
                                               "--secondary",
                                               "12:1",
                                               "--core-table",
                                               dir.file("shelf.csv"),
                                               "--flux",
                                               "1:1.6:0.1",
                                               "--by",
                                               by,
                                               "--max-rise",
                                               "60",
                                               "--min-efficiency",
                                               "70",
                                               "--min-reserve",
                                               "5",
                                               "--max-regulation",
                                               "30",
                                               "--interleave",
                                               "either",
                                               "--top",
                                               "3"};
        const CommandRun text = runCommand(args);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find("Evaluated"), std::string::npos);
        EXPECT_NE(text.out.find("cores 1 to 2"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(std::string("Keys: ") + kDialogueKeysNeedTheOptions),
                  std::string::npos)
            << text.out;
        // The output holds the key script as readable text, a backslash and an r for RETURN, and
        // not the control character itself.
        EXPECT_NE(text.out.find("keys: \\ra1\\r12\\r1\\r"), std::string::npos) << text.out;

        const CommandRun json = runCommand(with(args, {"--format", "json"}));
        ASSERT_EQ(json.status, 0) << json.err;
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["keysNote"], kDialogueKeysNeedTheOptions);
        ASSERT_FALSE(doc["designs"].empty());
        for (const auto& d : doc["designs"]) {
            const auto& design = d["design"];
            // Each design is a design file of its own, with the table it is made with.
            EXPECT_EQ(design["coreTable"], kShelf);
            EXPECT_LE(design["design"]["temperatureRise"].get<double>(), 60);
            EXPECT_GE(design["design"]["transformerEfficiency"].get<double>(), 70);
            // Each design is the one calc gives for its choices on the same table.
            const auto& c = design["choices"];
            // Declared before the rig, which is given a pointer to it below, so the table is still
            // there when the rig is destroyed at the end of each pass.
            DesignTables t;
            ASSERT_EQ(readTable(kShelf, "shelf.csv", TableKind::Cores, t), std::nullopt);
            DesignRequest request;
            request.secondaries[0] = {12, 1};
            // Evaluates the choices as they were recorded, including the current density the
            // search settled on, so the loss must come out as exactly the same number.
            const Evaluation e =
                evaluateDesign(request,
                               {c["coreNumber"].get<double>(), c["fluxDensity"].get<double>(),
                                c["currentDensity"].get<double>(), c["interleaved"].get<bool>()},
                               t);
            EXPECT_EQ(design["design"]["totalLoss"].get<double>(), e.design.totalLoss);
            EXPECT_EQ(design["core"]["typeCode"], std::string(e.design.chosenCore.typeCode));
            // Its keys, typed into the dialogue on the same table, give that design.
            auto rig = test::makeRig();
            // The table must be in place before the keys run, because the core number among them
            // has to refer to this shelf and not to the built-in cores.
            rig->dialogue.tables = &t;
            rig->type(keysOf(d["keys"].get<std::string>()));
            // Ends the test if the keys do not lead to the results, since the design and windings
            // compared next would then not be finished ones.
            ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults) << d["keys"];
            EXPECT_TRUE(rig->dialogue.design == e.design);
            EXPECT_TRUE(rig->dialogue.windings == e.windings);
        }
    }
    // A design of the search, saved alone, is a design file that reproduces it without the
    // table files.
    test::writeFile(dir.file("wires.csv"),
                    kWireHeader + "0.1,0.12,2.233\n0.2,0.23,0.558\n0.6,0.66,0.062\n1,1.08,0.022\n");
    const CommandRun found =
        runCommand({"search", "--secondary", "12:1", "--core-table", dir.file("shelf.csv"),
                    "--wire-table", dir.file("wires.csv"), "--top", "1", "--format", "json"});
    ASSERT_EQ(found.status, 0) << found.err;
    // Each entry of the search holds the design file under "design", beside its keys. Only that
    // inner part is saved, as calc reads a design file and not a search result.
    const auto best = nlohmann::json::parse(found.out)["designs"][0]["design"];
    test::writeFile(dir.file("best.json"), best.dump(2));
    std::filesystem::remove(dir.file("wires.csv"));
    const CommandRun alone =
        runCommand({"calc", "--design", dir.file("best.json"), "--format", "json"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    // Nothing is removed before comparing, unlike in the design file test above: a design from a
    // search has to match calc's output completely.
    EXPECT_EQ(nlohmann::json::parse(alone.out), best);

    // The upper limit comes from the table in use: with a shelf of two cores, 1-3 is refused and
    // the message gives the range as 1 to 2.
    const CommandRun beyond = runCommand(
        {"search", "--secondary", "12:1", "--core-table", dir.file("shelf.csv"), "--cores", "1-3"});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.err,
              "trafoc search: --cores: expected core numbers A-B (or one number) from 1 to 2, got "
              "'1-3'\n");
    // Another frequency alone needs the option too; the dialogue's defaults need no note.
    EXPECT_NE(runCommand({"search", "--secondary", "12:1", "--frequency", "60"})
                  .out.find(kDialogueKeysNeedTheOptions),
              std::string::npos);
    EXPECT_EQ(runCommand({"search", "--secondary", "12:1"}).out.find(kDialogueKeysNeedTheOptions),
              std::string::npos);
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

TEST(Sweep, RecordsAnOwnTableAndTheFrequencyWithEachDesign) {
    test::TempDir dir;
    test::writeFile(dir.file("shelf.csv"), kShelf);
    const CommandRun run =
        test::runCommand({"sweep", "--secondary", "12:1", "--core-table", dir.file("shelf.csv"),
                          "--frequency", "60", "--vary", "flux", "1:1.4:0.2", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    // The range includes its end: from 1 to 1.4 in steps of 0.2 gives 1.0, 1.2 and 1.4. A rounding
    // error that lost the last value would leave two designs.
    ASSERT_EQ(doc["designs"].size(), 3u);
    for (const auto& design : doc["designs"]) {
        EXPECT_EQ(design["coreTable"], kShelf);
        // Only the core table was given, so the built-in wires leave no entry in the file.
        EXPECT_FALSE(design.contains("wireTable"));
        EXPECT_EQ(design["request"]["frequency"].get<double>(), 60);
        EXPECT_EQ(design["choices"]["coreNumber"].get<double>(), 1);  // auto: A-1 covers 12 W
    }
}

}  // namespace
}  // namespace trafoc
