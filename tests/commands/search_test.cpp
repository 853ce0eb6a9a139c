// `trafoc search` and `trafoc sweep`: the best designs against every design evaluated one by
// one, the keys of each listed design typed into the dialogue, the constraints and their
// counts, and the sweep's rows.

#include "commands/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "design/performance_evaluation.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "support/rig.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::lineCount;
using test::runCommand;

// Turns a key script ("\r" for RETURN) into the keys themselves.
std::string keysOf(const std::string& script) {
    // Works from left to right: in the script 12\r1 the backslash at index 2 is followed by r, so
    // the pair becomes one carriage return and the result has four characters. A backslash before
    // another character, or at the very end, is kept as it is.
    std::string keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == 'r') {
            keys += '\r';
            // Steps over the r as well, which would otherwise be typed as a key of its own.
            ++i;
        } else {
            keys += script[i];
        }
    }
    return keys;
}

// A search that finds nothing still writes a document, so such tests pass status 3 and go on to
// read it. The status check does not stop the test; unreadable output does, by an exception from
// parse.
nlohmann::json searchJson(std::vector<std::string> args, int expectedStatus = 0) {
    args.insert(args.begin(), "search");
    args.insert(args.end(), {"--format", "json"});
    const CommandRun run = runCommand(args);
    EXPECT_EQ(run.status, expectedStatus) << run.err;
    return nlohmann::json::parse(run.out);
}

// Every design of the grids evaluated on its own, ranked by total loss, to compare with what
// the search keeps.
TEST(Search, BestListIsTheBestOfEveryDesignEvaluatedAlone) {
    const auto doc = searchJson({"--secondary",
                                 "24:0.8",
                                 "--secondary",
                                 "9:0.3",
                                 "--cores",
                                 "14-22",
                                 "--flux",
                                 "1.0:1.6:0.05",
                                 "--current-density",
                                 "recommended:5:0.25",
                                 "--interleave",
                                 "either",
                                 "--by",
                                 "loss",
                                 "--max-rise",
                                 "60",
                                 "--top",
                                 "7",
                                 "--each",
                                 "design"});
    // Has to describe the same task as the options above. What the options leave out, such as the
    // primary, stays at the defaults of DesignRequest here too.
    DesignRequest request;
    request.secondaryCount = 2;
    request.secondaries[0] = {24, 0.8};
    request.secondaries[1] = {9, 0.3};
    struct Found {
        double loss;
        // The place in the order of evaluation, which decides between designs of equal loss.
        long long order;
        DesignChoices choices;
    };
    std::vector<Found> all;
    long long evaluated = 0;
    long long met = 0;
    // The nesting is part of the comparison: core outermost, then flux density, current density
    // and interleaving. Changing it would change the order numbers and with them the winner of a
    // tie.
    for (int core = 14; core <= 22; ++core) {
        for (int f = 0; f <= 12; ++f) {
            // Built from whole hundredths, so f = 1 gives 105 / 100 = 1.05 and f = 12 gives 1.6.
            // Adding 0.05 again and again would gather rounding errors, and the choices are
            // compared exactly below.
            const double flux = (100 + 5 * f) / 100.0;
            // A first evaluation with the current density left empty, made only to learn the
            // recommended value the density range starts from. It is not counted itself.
            const Evaluation start = evaluateDesign(request, {double(core), flux, {}, true});
            // A refusal alone is no reason to skip: if a recommendation was still worked out, the
            // densities are tried as usual. Without one, the pair counts as two evaluations, one
            // for each way of interleaving.
            if (start.refusal != Refusal::None &&
                start.design.recommendedCurrentDensity == 0) {  // refused before the density
                evaluated += 2;
                continue;
            }
            const double recommended = start.design.recommendedCurrentDensity;
            // The recommendation already lies above the range's stop of 5, so there is no density
            // to try, yet the pair still counts as two evaluated designs.
            if (recommended > 5) {
                evaluated += 2;
                continue;
            }
            // Counts in whole thousandths to keep the steps exact. A recommendation of 3.196 would
            // give 3196, 3446 and so on to 4946, eight densities, since 5196 is past 5000.
            // Rounding matters because the product with 1000 may fall just short of the whole
            // number.
            for (long long j = std::llround(recommended * 1000); j <= 5000; j += 250) {
                // Interleaved comes first, so it wins when both ways give the same loss.
                for (bool interleaved : {true, false}) {
                    const DesignChoices c{double(core), flux, static_cast<double>(j) / 1000.0,
                                          interleaved};
                    const Evaluation e = evaluateDesign(request, c);
                    // The number is taken before the constraints are looked at, so a rejected
                    // design uses one up too and the count covers every design tried.
                    const long long order = evaluated++;
                    // A rise of exactly 60 is accepted, as the limit is the highest value allowed.
                    if (!e.fits() || e.design.temperatureRise > 60) continue;
                    ++met;
                    all.push_back({e.design.totalLoss, order, c});
                }
            }
        }
    }
    // No two entries share an order number, so this comparison leaves no ties and std::sort, which
    // does not keep equal elements in place, gives one definite list.
    std::sort(all.begin(), all.end(), [](const Found& a, const Found& b) {
        return a.loss != b.loss ? a.loss < b.loss : a.order < b.order;
    });
    EXPECT_EQ(doc["evaluated"].get<long long>(), evaluated);
    EXPECT_EQ(doc["met"].get<long long>(), met);
    // Both lists must hold seven entries before the loop indexes them.
    ASSERT_GE(all.size(), 7u);
    ASSERT_EQ(doc["designs"].size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& listed = doc["designs"][i]["design"];
        // The listed design is read back as a design file, which also shows that a search result
        // can be used as one. The reader returns either the entries or a message, and the message
        // is fetched only if the assertion fails.
        const auto read = readDesignFile(listed.dump());
        ASSERT_TRUE(std::holds_alternative<DesignEntries>(read)) << std::get<std::string>(read);
        const DesignEntries& entries = std::get<DesignEntries>(read);
        // Equal loss would not be enough: two designs can tie, so the choices themselves must be
        // those at this rank.
        EXPECT_EQ(entries.choices, all[i].choices) << "rank " << i + 1;
        EXPECT_EQ(listed["design"]["totalLoss"].get<double>(), all[i].loss);
        EXPECT_LE(listed["design"]["temperatureRise"].get<double>(), 60);
    }
}

// The keys of listed designs, typed into the dialogue, reach a results screen holding the
// same design: a plain one, one with a primary of its own, and one with five secondaries
// (a prescription of two pages) without interleaves.
TEST(Search, KeysOfListedDesignsGiveTheSameDesignInTheDialogue) {
    const std::vector<std::vector<std::string>> searches = {
        {"--secondary", "12:1", "--top", "3"},
        {"--primary", "117.5", "--secondary", "6.3:3", "--secondary", "250:0.04", "--by",
         "efficiency", "--top", "2", "--cores", "15-30"},
        {"--secondary",
         "5:1",
         "--secondary",
         "6:1",
         "--secondary",
         "7:0.5",
         "--secondary",
         "12:0.25",
         "--secondary",
         "3.3:2",
         "--interleave",
         "no",
         "--by",
         "copper",
         "--top",
         "2",
         "--flux",
         "1.2:1.6:0.1",
         "--current-density",
         "recommended:5:0.5"},
    };
    for (const auto& args : searches) {
        const auto doc = searchJson(args);
        // An empty list would let the loop below pass without typing a single key.
        ASSERT_FALSE(doc["designs"].empty());
        for (const auto& listed : doc["designs"]) {
            const std::string keys = listed["keys"];
            SCOPED_TRACE(keys);
            // A new rig for each design, so that no answer from the previous one is left in the
            // dialogue.
            auto rig = test::makeRig();
            rig->type(keysOf(keys));
            // Running out of keys on the results screen means that the script is complete: a
            // missing key would leave the dialogue at an earlier question.
            ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
            const auto read = readDesignFile(listed["design"].dump());
            ASSERT_TRUE(std::holds_alternative<DesignEntries>(read));
            const DesignEntries& entries = std::get<DesignEntries>(read);
            // Evaluated afresh from the entries read back, as a third account beside the search's
            // figures and the dialogue's. Full equality with the dialogue is checked on these
            // objects, and the printed figures are then sampled.
            const Evaluation e = evaluateDesign(entries.request, entries.choices);
            ASSERT_TRUE(e.fits());
            EXPECT_TRUE(e.design == rig->dialogue.design);
            EXPECT_TRUE(e.windings == rig->dialogue.windings);
            // And the figures the search printed are those of the dialogue.
            EXPECT_EQ(listed["design"]["design"]["transformerEfficiency"].get<double>(),
                      rig->dialogue.design.transformerEfficiency);
            EXPECT_EQ(listed["design"]["windings"][0]["turns"].get<double>(),
                      rig->dialogue.windings[0].turns);
        }
    }
}

// The keys of a design for the English dialogue (its own yes key) reach the same results
// there; the Czech keys answer nothing in English.
TEST(Search, KeysInEnglishGiveTheSameDesignInTheEnglishDialogue) {
    // Either way of interleaving is allowed, so the keys have to carry whichever answer the listed
    // design needs.
    const auto doc = searchJson(
        {"--primary", "117.5", "--secondary", "6.3:3", "--interleave", "either", "--top", "4"});
    ASSERT_FALSE(doc["designs"].empty());
    for (const auto& listed : doc["designs"]) {
        const auto read = readDesignFile(listed["design"].dump());
        ASSERT_TRUE(std::holds_alternative<DesignEntries>(read));
        const DesignEntries& entries = std::get<DesignEntries>(read);
        const Evaluation e = evaluateDesign(entries.request, entries.choices);
        const std::string keys = dialogueKeys(entries, e, Language::English);
        SCOPED_TRACE(keys);
        // Without a language the function must give the very keys the search lists, which ties
        // this test's English keys to the same source.
        EXPECT_EQ(dialogueKeys(entries, e), listed["keys"].get<std::string>());
        auto rig = test::makeRig();
        // Set before the keys are run, because the language decides which key the dialogue takes
        // as yes.
        rig->dialogue.language = Language::English;
        rig->type(keysOf(keys));
        ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
        EXPECT_TRUE(e.design == rig->dialogue.design);
        EXPECT_TRUE(e.windings == rig->dialogue.windings);
        EXPECT_EQ(rig->dialogue.interleaved, entries.choices.interleaved);

        // Named after its keys, not its language: this dialogue is English as well and is given
        // the keys from the listing. It must stop short of the results.
        auto czech = test::makeRig();
        czech->dialogue.language = Language::English;
        czech->type(keysOf(listed["keys"]));
        EXPECT_NE(czech->runUntilKeysEnd(), FlowStage::ShowResults);
    }
}

TEST(Search, ConstraintsHoldForEveryListedDesign) {
    const auto doc = searchJson({"--secondary", "30:2", "--max-rise", "50", "--min-efficiency",
                                 "85", "--min-reserve", "10", "--max-regulation", "8", "--top",
                                 "20", "--interleave", "either"});
    // At least one design has to meet all four limits, otherwise the checks below would run on an
    // empty list.
    ASSERT_GT(doc["met"].get<long long>(), 0);
    for (const auto& listed : doc["designs"]) {
        const auto& d = listed["design"]["design"];
        EXPECT_LE(d["temperatureRise"].get<double>(), 50);
        EXPECT_GE(d["transformerEfficiency"].get<double>(), 85);
        EXPECT_GE(d["buildReserve"].get<double>(), 10);
        // The regulation is read from the derived figures, while the other three limits are
        // checked on the design's own.
        EXPECT_LE(listed["design"]["derived"]["voltageRegulation"].get<double>(), 8);
    }
    // Ranked by core: rated power never falls down the list.
    double rated = 0;
    // No --by is given, so this is the default ranking. Equal rated powers may follow each other,
    // as several designs can share a core.
    for (const auto& listed : doc["designs"]) {
        const double r = listed["design"]["core"]["ratedPower"].get<double>();
        EXPECT_GE(r, rated);
        rated = r;
    }
}

TEST(Search, NoDesignMeetingTheConstraintsNamesTheOneThatExcludedMost) {
    // The message expected below names --max-rise alone, so the temperature limit is switched off
    // to keep it from excluding designs too.
    const CommandRun text = runCommand({"search", "--secondary", "12:1", "--max-rise", "1",
                                        "--cores", "16-30", "--max-temperature", "none"});
    EXPECT_EQ(text.status, 3);
    // The reason goes to standard error as a single line, while standard output still carries the
    // report with its count of zero.
    EXPECT_EQ(lineCount(text.err), 1) << text.err;
    EXPECT_EQ(text.err.rfind("trafoc search: no design meets --max-rise 1; of the ", 0), 0u)
        << text.err;
    EXPECT_NE(text.err.find(" designs that fit, the lowest rise is "), std::string::npos)
        << text.err;
    EXPECT_NE(text.out.find("\n0 of them meet the constraints.\n"), std::string::npos) << text.out;

    // Above 2600 W nothing can be designed: the rule is named.
    const auto doc = searchJson({"--secondary", "300:10", "--cores", "30-36"}, 3);
    // 300 V at 10 A is 3000 W, over that limit whichever core is tried, so a design rule and not a
    // constraint is the main reason.
    EXPECT_EQ(doc["met"], 0);
    EXPECT_EQ(doc["mostExcludedBy"], "power-too-large");
    EXPECT_EQ(doc["designs"].size(), 0u);
}

TEST(Search, WrongOptionsAreOneLine) {
    // Each case pairs the options added to a valid command with a piece of the message they must
    // cause. Some pieces are the full reason, others only the option's name, where the wording is
    // left free.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--flux", "0.8:1.6:0"}, "--flux: the step must be above 0"},
        {{"--flux", "1.6:0.8:0.1"}, "--flux: START must not be above STOP"},
        {{"--flux", "0.8:1.6"}, "--flux: expected START:STOP:STEP"},
        {{"--flux", "1e-1:1.6:0.1"}, "--flux: expected"},
        {{"--flux", "recommended:1.6:0.1"}, "--flux: expected"},
        {{"--current-density", "recommended:5:0.0000001"}, "more than"},
        {{"--cores", "0-40"}, "--cores"},
        {{"--cores", "20-10"}, "--cores"},
        {{"--by", "price"}, "--by"},
        {{"--top", "0"}, "--top"},
        {{"--top", "1001"}, "--top"},
        {{"--max-rise", "hot"}, "--max-rise"},
        {{"--interleave", "sometimes"}, "--interleave: expected yes, no or either"},
    };
    for (const auto& [more, named] : cases) {
        // This start is complete by itself, so the added option is the only thing that can be
        // refused.
        std::vector<std::string> args = {"search", "--secondary", "12:1"};
        args.insert(args.end(), more.begin(), more.end());
        const CommandRun run = runCommand(args);
        SCOPED_TRACE(named);
        // Status 2 stands for a command that cannot be carried out as written, apart from the 3 of
        // a valid search without a result.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    }
}

TEST(Sweep, RowsAreTheDesignsEvaluatedAlone) {
    const CommandRun run = runCommand({"sweep", "--secondary", "12:1", "--core", "10", "--vary",
                                       "flux", "0.2:1.7:0.1", "--current-density", "3.2"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line,
              "fluxDensity,transformerEfficiency,temperatureRise,workingTemperature,coreLoss,"
              "copperLoss,buildReserve,missingShare,status");
    // secondaryCount keeps its default, which must cover this one secondary for the comparison
    // with the sweep to hold.
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    int rows = 0;
    std::vector<std::string> statuses;
    while (std::getline(lines, line)) {
        ++rows;
        std::vector<std::string> cells;
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, ',')) cells.push_back(cell);
        // getline gives no last cell when a line ends in a comma: "a,b," yields two. The empty
        // third is added here so that the count of cells matches the header.
        if (line.back() == ',') cells.push_back("");
        ASSERT_EQ(cells.size(), 9u) << line;
        const double flux = std::stod(cells[0]);
        // rows already counts this line, so the first gives (2 + 1 - 1) / 10 = 0.2 and the
        // sixteenth 17 / 10 = 1.7. The comparison is exact, so the sweep must not let rounding
        // errors build up along the range.
        EXPECT_EQ(flux, (2 + rows - 1) / 10.0);
        const Evaluation e = evaluateDesign(request, {10, flux, 3.2, true});
        // The status column is filled for every row, with the name for no refusal where the design
        // fits.
        EXPECT_EQ(cells[8], refusalName(e.refusal));
        statuses.push_back(cells[8]);
        if (e.fits()) {
            // Exact equality after reading the text back requires the CSV to write enough digits
            // to restore the same double.
            EXPECT_EQ(std::stod(cells[1]), e.design.transformerEfficiency);
            // The working temperature beside the method's rise, at 25 degrees ambient.
            EXPECT_EQ(std::stod(cells[3]), workingTemperature(e.design, 25).temperature);
            // The two temperatures come from different calculations; over these rows the working
            // temperature must lie further above ambient than the rise of the method.
            EXPECT_GT(std::stod(cells[3]) - 25, e.design.temperatureRise);
            EXPECT_EQ(std::stod(cells[6]), e.design.buildReserve);
        } else {
            // Figures of a design that does not fit are left blank, not written as zero, so a
            // reader cannot take them for results.
            EXPECT_EQ(cells[1], "");
            EXPECT_EQ(cells[3], "");
        }
        // The missing share is compared only for this refusal, the one that is about a lack of
        // room.
        if (e.refusal == Refusal::WindowTooSmall) {
            EXPECT_EQ(std::stod(cells[7]), e.missingShare);
        }
    }
    // From 0.2 to 1.7 in steps of 0.1 with both ends included: 17 - 2 + 1 = 16. Refused designs
    // keep their rows.
    EXPECT_EQ(rows, 16);
    // The window is too small at low flux densities, 1.7 T is refused.
    EXPECT_EQ(statuses.front(), "window-too-small");
    EXPECT_EQ(statuses.back(), "flux-density");
}

TEST(Sweep, CurrentDensityFromTheRecommendationAsJson) {
    const CommandRun run =
        runCommand({"sweep", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--vary",
                    "current-density", "recommended:5:0.5", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    // The range starts at the recommendation, not at a round number, and the next step, 5.196,
    // would pass the stop of 5.
    ASSERT_EQ(doc["designs"].size(), 4u);  // 3.196, 3.696, 4.196, 4.696
    EXPECT_EQ(doc["designs"][0]["choices"]["currentDensity"].get<double>(), 3.196);
    EXPECT_EQ(doc["designs"][3]["choices"]["currentDensity"].get<double>(), 4.696);
    for (const auto& d : doc["designs"]) {
        // Each design in the sweep's JSON must be readable as a design file by itself.
        const auto read = readDesignFile(d.dump());
        ASSERT_TRUE(std::holds_alternative<DesignEntries>(read));
    }
    // The varied range is well formed, so what is refused is the missing flux density: a sweep
    // varies one quantity and needs the other given.
    const CommandRun wrong =
        runCommand({"sweep", "--secondary", "12:1", "--vary", "current-density", "2:5:0.1"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--flux: missing"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// Splits one CSV line at its commas, quoted values kept whole (without their quotes).
std::vector<std::string> csvValues(const std::string& line) {
    // Starts with one empty value, so a line without commas gives one value and neighbouring
    // commas give an empty one between them: a,,b becomes three values.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            // Only the state changes and the quote itself is dropped. A comma met while it is set
            // belongs to the value.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

// search --format csv: the listed designs, one a row, every figure at full precision and the
// same as the JSON's, with the keys; own tables and mains give the keys' note.
TEST(Search, CsvListsTheDesignsOfTheJsonWithEveryColumn) {
    // Both formats are asked for with the same options, so row k of the CSV and entry k of the
    // JSON describe the same design.
    const std::vector<std::string> base = {
        "search", "--secondary", "24:2", "--secondary", "6.3:1", "--by", "loss", "--top", "5"};
    std::vector<std::string> csvArgs = base;
    csvArgs.insert(csvArgs.end(), {"--format", "csv"});
    std::vector<std::string> jsonArgs = base;
    jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
    const CommandRun csv = runCommand(csvArgs);
    const CommandRun json = runCommand(jsonArgs);
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    std::istringstream lines(csv.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> header = csvValues(line);
    ASSERT_EQ(header.size(), 22u) << line;
    EXPECT_EQ(header.front(), "rank");
    EXPECT_EQ(header.back(), "keys");
    // Finds a column by its name, so the checks do not depend on the order of the columns between
    // the first and the last. The name must be in the header: for an unknown one the result is the
    // header's size, one past the last value.
    auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> v = csvValues(line);
        // With as many values as the header has names, each index that column finds is valid in
        // this row too.
        ASSERT_EQ(v.size(), header.size()) << line;
        const auto& listed = doc["designs"][rows];
        const auto& design = listed["design"];
        const auto& figures = design["design"];
        EXPECT_EQ(std::stoi(v[column("rank")]), listed["rank"].get<int>());
        EXPECT_EQ(std::stod(v[column("coreNumber")]),
                  design["choices"]["coreNumber"].get<double>());
        EXPECT_EQ(std::stod(v[column("totalLoss")]), figures["totalLoss"].get<double>());
        EXPECT_EQ(std::stod(v[column("transformerEfficiency")]),
                  figures["transformerEfficiency"].get<double>());
        EXPECT_EQ(std::stod(v[column("temperatureRise")]),
                  figures["temperatureRise"].get<double>());
        EXPECT_EQ(std::stod(v[column("mass")]), listed["mass"].get<double>());
        EXPECT_EQ(std::stod(v[column("copperMass")]), listed["copperMass"].get<double>());
        // Compared as text after the quotes are taken off, since the keys must come through
        // unchanged to be typed.
        EXPECT_EQ(v[column("keys")], listed["keys"].get<std::string>());
        ++rows;
    }
    // The loop runs over the CSV only, so this is what shows that no design of the JSON was left
    // out; the fixed count then confirms that --top was filled.
    EXPECT_EQ(rows, doc["designs"].size());
    EXPECT_EQ(rows, 5u);
}

}  // namespace
}  // namespace trafoc
