// Values of the search and the sweep through the built program: a grid value that cannot be
// held exactly as written, or a constraint given empty, is a one-line error, never a search
// from a wrong value or without the constraint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::runBinary;
using test::RunResult;

TEST(GridValues, GridValuesThatCannotStayExactAreRefused) {
    // In units of the finest decimal every value must stay below 10^15; a value of 14 digits
    // with a step of nine decimals would overflow the units and search from a wrong start.
    const std::vector<std::vector<std::string>> cases = {
        {"search", "--secondary", "12:1", "--flux", "18446744074.8:1.6:0.000000001"},
        {"search", "--secondary", "12:1", "--flux", "0.000000001:1.6:99999999999999.9"},
        {"search", "--secondary", "12:1", "--current-density", "1:99999999999999.9:0.000000001"},
        {"search", "--secondary", "12:1", "--current-density", "recommended:5:9999999999999.999"},
        {"sweep", "--secondary", "12:1", "--core", "10", "--vary", "flux",
         "0.000000001:1.6:99999999999999.9"},
        {"sweep", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--vary",
         "current-density", "92233720368.54775807:1:1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const RunResult run = runBinary(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("too many digits"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A constraint given empty is a wrong value, not "no constraint".
TEST(GridValues, AnEmptyConstraintIsRefused) {
    for (const char* option :
         {"--max-rise", "--min-efficiency", "--min-reserve", "--max-regulation"}) {
        SCOPED_TRACE(option);
        const RunResult run = runBinary({"search", "--secondary", "12:1", option, ""});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(std::string(option) + ": not a finite number: ''"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace trafoc
