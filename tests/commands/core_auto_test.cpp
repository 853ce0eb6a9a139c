// --core auto takes a core that fits, through the built program: the suggested core where it
// fits, else the next larger one; --core suggested keeps the suggested core, fitting or not.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::runBinary;
using test::splitLines;

// 230 V to 2 x 15 V 2 A (60 W) at 1.2 T: the table suggests core 18, whose window is 7.4 % short;
// core 19 is short too, core 20 fits.
const std::vector<std::string> kTwoSecondaries = {"--primary",   "230",  "--secondary", "15:2",
                                                  "--secondary", "15:2", "--flux",      "1.2"};

// Puts the subcommand first, then the shared request, then the test's own options, so the runs
// differ only in what they append. An empty list leaves --core out altogether.
std::vector<std::string> calc(std::vector<std::string> more) {
    std::vector<std::string> args = {"calc"};
    args.insert(args.end(), kTwoSecondaries.begin(), kTwoSecondaries.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs the request without --core and with --core auto and expects the same text from both, which
// pins auto as the default. The 60.000 W in the note is 2 x 15 V x 2 A.
TEST(CoreAuto, TakesTheNextLargerCoreThatFitsAndSaysWhy) {
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--core", "auto"}}) {
        const test::RunResult run = runBinary(calc(more));
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = splitLines(run.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0],
                  "Core 20 (--core auto): the table suggests core 18 for 60.000 W of secondary "
                  "power, but its window is 7.4 % short; core 20 is the next larger core that "
                  "fits at 1.2 T and the recommended current density");
        EXPECT_EQ(lines[2], "Transformer on C-core 20 (type 20 006, rated 96 W)");
    }

    const test::RunResult json = runBinary(calc({"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    // The choices hold the number of the core used, not the word auto. What was asked for,
    // suggested and taken stays apart in coreChoice.
    EXPECT_EQ(doc["choices"]["coreNumber"], 20);
    EXPECT_EQ(doc["status"], "fits");
    const auto& choice = doc["coreChoice"];
    EXPECT_EQ(choice["given"], "auto");
    EXPECT_EQ(choice["suggested"], 18);
    EXPECT_EQ(choice["taken"], 20);
    EXPECT_EQ(choice["reason"], "larger-fits");
    EXPECT_EQ(choice["suggestedStatus"], "window-too-small");
}

// The same request that succeeds on core 20 is refused with status 3 when the core is held at 18.
// Nothing goes to stdout, and the 7.4 % is the shortfall that the auto note quotes.
TEST(CoreAuto, SuggestedKeepsTheSuggestedCoreAndItsRefusal) {
    const test::RunResult run = runBinary(calc({"--core", "suggested"}));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "trafoc calc: refused (window-too-small): the windings do not fit the window of "
              "core 18: 7.4 % of the build is missing\n");
}

TEST(CoreAuto, SuggestedCoreThatFitsIsTaken) {
    const test::RunResult run =
        runBinary({"calc", "--secondary", "12:1", "--flux", "1.2", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["coreChoice"]["reason"], "suggested-fits");
    // Compares the fields with each other instead of with a number, so the test holds whichever
    // core the table suggests for 12 W.
    EXPECT_EQ(doc["coreChoice"]["taken"], doc["coreChoice"]["suggested"]);
    EXPECT_EQ(doc["choices"]["coreNumber"], doc["coreChoice"]["taken"]);
}

// With nothing to move to, auto falls back to the suggested core, and the refusal is reported for
// that one.
TEST(CoreAuto, NoCoreFitsKeepsTheSuggestedCoreAndSaysSo) {
    // A flux density above 1.6 T is refused on every core alike.
    const test::RunResult run =
        runBinary({"calc", "--secondary", "12:1", "--flux", "1.7", "--format", "json"});
    EXPECT_EQ(run.status, 3);
    // In JSON a refused design still yields a document on stdout, so it is parsed although the
    // status is 3.
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["coreChoice"]["reason"], "none-fits");
    EXPECT_EQ(doc["coreChoice"]["taken"], doc["coreChoice"]["suggested"]);

    // As text, the refusal goes to stderr. The newline in the searched fragment requires the
    // remark to end its line.
    const test::RunResult text = runBinary({"calc", "--secondary", "12:1", "--flux", "1.7"});
    EXPECT_EQ(text.status, 3);
    EXPECT_NE(text.err.find("; no larger core fits either (--core auto)\n"), std::string::npos)
        << text.err;
}

// One core has to serve the whole sweep: 1.0:1.2:0.1 is start, end and step, so the points are
// 1.0, 1.1 and 1.2 T.
TEST(CoreAuto, SweepTakesACoreOnWhichTheRangeFits) {
    // At 1.0 to 1.2 T nothing fits on core 18; core 20 carries the range.
    const test::RunResult run =
        runBinary({"sweep", "--primary", "230", "--secondary", "15:2", "--secondary", "15:2",
                   "--vary", "flux", "1.0:1.2:0.1", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["core"], 20);
    EXPECT_EQ(doc["coreChoice"]["suggested"], 18);
    EXPECT_EQ(doc["coreChoice"]["reason"], "larger-fits");

    // Without --format json the note about the core goes to stderr. Searching backwards from
    // position 0 can only match at the start, so this is a prefix test.
    const test::RunResult csv = runBinary({"sweep", "--primary", "230", "--secondary", "15:2",
                                           "--secondary", "15:2", "--vary", "flux", "1.0:1.2:0.1"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err.rfind("trafoc sweep: Core 20 (--core auto): the table suggests core 18", 0),
              0u)
        << csv.err;
}

TEST(CoreAuto, SweepOnWhichNoCoreFitsIsOneLine) {
    const test::RunResult run =
        runBinary({"sweep", "--secondary", "12:1", "--vary", "flux", "1.7:1.8:0.1"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "trafoc sweep: no design along the range fits on core 10, and no core from 10 to 36 "
              "fits at its start (--core auto)\n");
}

// The core calc --core auto takes for a design, from its JSON.
int calcAutoCore(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"calc", "--format", "json"};
    all.insert(all.end(), args.begin(), args.end());
    const test::RunResult run = runBinary(all);
    const auto doc = nlohmann::json::parse(run.out);
    return doc["coreChoice"]["taken"].get<int>();
}

// sweep's --core auto is calc's for the sweep's fixed values with the varied quantity at START,
// each core's own recommended current density where START is `recommended`. 12 V 1 A from 0.8 T
// on: the suggested core 10 fits somewhere along the range, but at 0.8 T only core 16 does.
TEST(CoreAuto, SweepTakesCalcsCoreForTheStartOfTheRange) {
    struct Case {
        std::vector<std::string> sweep;
        std::vector<std::string> calcAtStart;
        int core;
    };
    const Case cases[] = {
        {{"--secondary", "12:1", "--vary", "flux", "0.8:1.6:0.1"},
         {"--secondary", "12:1", "--flux", "0.8"},
         16},
        {{"--secondary", "12:1", "--vary", "flux", "1.0:1.6:0.1", "--current-density", "4"},
         {"--secondary", "12:1", "--flux", "1.0", "--current-density", "4"},
         10},
        {{"--secondary", "12:1", "--flux", "0.9", "--vary", "current-density", "recommended:5:0.1"},
         {"--secondary", "12:1", "--flux", "0.9"},
         14},
        {{"--primary", "230", "--secondary", "15:2", "--secondary", "15:2", "--vary", "flux",
          "1.0:1.2:0.1"},
         {"--primary", "230", "--secondary", "15:2", "--secondary", "15:2", "--flux", "1.0"},
         20},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sweep", "--format", "json"};
        args.insert(args.end(), c.sweep.begin(), c.sweep.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const test::RunResult run = runBinary(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto doc = nlohmann::json::parse(run.out);
        EXPECT_EQ(doc["core"], c.core);
        EXPECT_EQ(doc["coreChoice"]["taken"], c.core);
        EXPECT_EQ(calcAutoCore(c.calcAtStart), c.core);
        // The first design of the sweep is calc's at START, and it fits.
        EXPECT_EQ(doc["designs"][0]["status"], "fits");
    }
}

// A range from the recommended current density that ends below it holds no design: one line
// saying so, status 2, nothing on standard output, with --core auto (once aborted on an empty
// list of designs) as with a core given.
TEST(CoreAuto, SweepOfAnEmptyRangeSaysSo) {
    for (const char* core : {"auto", "10"}) {
        for (const char* format : {"csv", "json"}) {
            SCOPED_TRACE(std::string(core) + " " + format);
            const test::RunResult run =
                runBinary({"sweep", "--secondary", "12:1", "--flux", "1.2", "--core", core,
                           "--format", format, "--vary", "current-density", "recommended:3:0.5"});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "trafoc sweep: --vary: the range is empty: it starts from the recommended "
                      "current density of core 10 at 1.2 T, 3.196 A/mm2, above its STOP 3 A/mm2\n");
        }
    }
    // STOP at the recommendation: one design.
    const test::RunResult one = runBinary({"sweep", "--secondary", "12:1", "--flux", "1.2",
                                           "--vary", "current-density", "recommended:3.196:0.5"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(splitLines(one.out).size(), 2u) << one.out;
}

}  // namespace
}  // namespace trafoc
