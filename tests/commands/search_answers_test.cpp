// What a designer reads from `trafoc search`, through the built program: one design a core, the
// recommended flux range by default, the weight, and how close the designs came when none meets
// the constraints.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::runBinary;

// Callers pass only the options: the subcommand goes in front and the format behind. A wrong exit
// status is recorded without stopping, so the output is still parsed; output that is not JSON
// makes parse throw, which fails the calling test.
nlohmann::json searchJson(std::vector<std::string> args, int status = 0) {
    args.insert(args.begin(), "search");
    args.insert(args.end(), {"--format", "json"});
    const test::RunResult run = runBinary(args);
    EXPECT_EQ(run.status, status) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(SearchAnswers, OneDesignEachCoreInTheRecommendedRangeByDefault) {
    const auto doc = searchJson({"--secondary", "12:1", "--by", "efficiency"});
    EXPECT_EQ(doc["each"], "core");
    EXPECT_EQ(doc["fluxDensity"]["start"], 1.0);
    EXPECT_EQ(doc["fluxDensity"]["stop"], 1.6);
    ASSERT_EQ(doc["designs"].size(), 10u);
    // Ten listed designs giving ten distinct numbers in this set is what proves that no core is
    // listed twice.
    std::set<double> cores;
    // Higher than an efficiency can be, so the first design passes the falling-order check and
    // sets the real bound for the next.
    double last = 1e300;
    for (const auto& listed : doc["designs"]) {
        const auto& design = listed["design"];
        cores.insert(design["choices"]["coreNumber"].get<double>());
        const double efficiency = design["design"]["transformerEfficiency"];
        EXPECT_LE(efficiency, last);
        last = efficiency;
        EXPECT_FALSE(listed["outsideRecommendation"].get<bool>());
        EXPECT_EQ(listed["coreMass"], design["core"]["coreMass"]);
        EXPECT_EQ(listed["copperMass"], design["derived"]["copperMass"]);
        // Compared exactly, without a tolerance: the JSON has to carry the doubles at full
        // precision, and the mass has to be the plain sum of the two parts listed beside it.
        EXPECT_EQ(listed["mass"].get<double>(),
                  listed["coreMass"].get<double>() + listed["copperMass"].get<double>());
    }
    EXPECT_EQ(cores.size(), 10u);

    // Every design of one core: the same core several times.
    const auto all = searchJson({"--secondary", "12:1", "--by", "efficiency", "--each", "design"});
    std::set<double> allCores;
    for (const auto& listed : all["designs"])
        allCores.insert(listed["design"]["choices"]["coreNumber"].get<double>());
    EXPECT_LT(allCores.size(), 10u);
    // Keeping one design a core must not lose the overall winner, so the first entry is the same
    // whole object in both lists.
    EXPECT_EQ(all["designs"][0], doc["designs"][0]);
}

TEST(SearchAnswers, WeightRankingAndMarksOutsideTheRecommendation) {
    const auto light =
        searchJson({"--secondary", "12:1", "--flux", "0.5:1.6:0.1", "--by", "mass", "--top", "36"});
    // Lightest first, so the bound starts at 0 and rises, the reverse of the efficiency ranking
    // above.
    double last = 0;
    for (const auto& listed : light["designs"]) {
        EXPECT_GE(listed["mass"].get<double>(), last);
        last = listed["mass"];
    }
    EXPECT_GT(light["designs"].size(), 20u);

    // The lowest loss of most cores lies below 1 T on this wider grid.
    const auto doc =
        searchJson({"--secondary", "12:1", "--flux", "0.5:1.6:0.1", "--by", "loss", "--top", "36"});
    bool outside = false;
    for (const auto& listed : doc["designs"]) {
        const double flux = listed["design"]["choices"]["fluxDensity"];
        // The mark is checked both ways, set below 1 T and absent from 1 T up. The grid stops at
        // 1.6 T, so the upper end of the recommendation does not come into it.
        EXPECT_EQ(listed["outsideRecommendation"].get<bool>(), flux < 1.0) << flux;
        outside = outside || flux < 1.0;
    }
    // Without at least one design below 1 T the loop would have compared only false with false and
    // shown nothing about the mark.
    ASSERT_TRUE(outside);

    const test::RunResult text =
        runBinary({"search", "--secondary", "12:1", "--flux", "0.5:1.6:0.1", "--top", "36"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Core [kg]  Copper [kg]\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n* outside the recommended flux densities, 1 to 1.6 T\n"),
              std::string::npos)
        << text.out;
    // The core calc --core auto starts from, as the last line.
    EXPECT_TRUE(text.out.ends_with(
        "\nThe table suggests core 10 for the secondary power (calc --core auto starts there).\n"))
        << text.out;
    EXPECT_EQ(doc["suggestedCore"], 10);
}

TEST(SearchAnswers, NoDesignMeetsTheConstraintsSaysHowCloseTheyCame) {
    // The same options serve both runs. The text run takes the list as it stands; the JSON run
    // drops the first word, because searchJson puts "search" in front itself.
    const std::vector<std::string> args = {"search", "--secondary",       "12:1", "--max-rise",
                                           "20",     "--min-efficiency",  "90",   "--cores",
                                           "10-20",  "--max-temperature", "none"};
    const test::RunResult text = runBinary(args);
    EXPECT_EQ(text.status, 3);
    const auto lines = test::splitLines(text.err);
    // Stops the test here when there is no line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << text.err;
    // rfind with position 0 matches only at the start of the line. The expected text ends before
    // the number of designs, so that count is free to change.
    EXPECT_EQ(lines[0].rfind("trafoc search: no design meets --max-rise 20 and --min-efficiency "
                             "90; of the ",
                             0),
              0u)
        << text.err;
    EXPECT_NE(lines[0].find(" designs that fit, the lowest rise is "), std::string::npos);
    EXPECT_NE(lines[0].find("; the highest efficiency is "), std::string::npos);
    EXPECT_NE(text.out.find("came closest (the lowest rise, the highest efficiency):"),
              std::string::npos)
        << text.out;

    std::vector<std::string> json(args.begin() + 1, args.end());
    const auto doc = searchJson(json, 3);
    EXPECT_EQ(doc["met"], 0);
    // One entry for each constraint that was given and could be missed; minReserve was not asked
    // for and so has no entry.
    ASSERT_TRUE(doc["closest"].contains("maxRise"));
    ASSERT_TRUE(doc["closest"].contains("minEfficiency"));
    EXPECT_FALSE(doc["closest"].contains("minReserve"));
    const auto& rise = doc["closest"]["maxRise"];
    EXPECT_GT(rise["reached"].get<double>(), 0);
    // The figure reported as reached has to be the one in the design shown with it, not a value
    // from some other design.
    EXPECT_EQ(rise["reached"], rise["design"]["design"]["temperatureRise"]);
    EXPECT_LT(doc["closest"]["minEfficiency"]["reached"].get<double>(), 90);
}

}  // namespace
}  // namespace trafoc
