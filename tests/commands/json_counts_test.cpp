// Counts in the JSON the program writes are whole numbers, and design files with either form
// read alike: through the built program.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/run_binary.h"

namespace trafoc {
namespace {

TEST(JsonCounts, WholeNumbersForCountsAndEitherFormRead) {
    const test::RunResult run =
        test::runBinary({"calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2",
                         "--current-density", "3.2", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"turns\": 2294,"), std::string::npos) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_TRUE(doc["request"]["secondaryCount"].is_number_integer());
    EXPECT_TRUE(doc["choices"]["coreNumber"].is_number_integer());
    EXPECT_TRUE(doc["core"]["number"].is_number_integer());
    EXPECT_TRUE(doc["design"]["coreNumber"].is_number_integer());
    for (const auto& winding : doc["windings"]) {
        for (const char* count : {"winding", "turns", "layers", "interleaveCount"})
            EXPECT_TRUE(winding[count].is_number_integer()) << count << ": " << winding[count];
        EXPECT_TRUE(winding["wireDiameter"].is_number_float());
    }

    // The same file with every count written as a decimal reads as the same design.
    std::string decimals = run.out;
    for (const std::string field : {"\"secondaryCount\": 1", "\"coreNumber\": 10"}) {
        const std::size_t at = decimals.find(field + ",");
        ASSERT_NE(at, std::string::npos) << field;
        decimals.insert(at + field.size(), ".0");
    }
    test::TempDir dir;
    test::writeFile(dir.file("whole.json"), run.out);
    test::writeFile(dir.file("decimal.json"), decimals);
    const test::RunResult whole =
        test::runBinary({"calc", "--design", dir.file("whole.json"), "--format", "json"});
    const test::RunResult decimal =
        test::runBinary({"calc", "--design", dir.file("decimal.json"), "--format", "json"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(decimal.status, 0) << decimal.err;
    EXPECT_EQ(decimal.out, whole.out);
    EXPECT_EQ(whole.out, run.out);
}

}  // namespace
}  // namespace trafoc
