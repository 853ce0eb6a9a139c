// round3, the rounding to thousandths that every stored figure of the design goes through.

#include "design/design_state.h"

#include <gtest/gtest.h>

namespace trafoc {
namespace {

TEST(Round3, RoundsToThousandthsWithHalvesTowardsPlusInfinity) {
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {
        {1.0005, 1.001},    {-1.0005, -1.0},       {2.0004, 2.0},
        {-2.0006, -2.001},  {-2.0004, -2.0},       {12, 12},
        {0.0004, 0},        {0.0005, 0.001},       {-0.0005, 0},
        {2600.0004, 2600},  {2600.0006, 2600.001}, {0.7, 0.7},
        {1.0 / 3.0, 0.333}, {2.0 / 3.0, 0.667},    {123456.7894, 123456.789},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(round3(x), expected) << "x = " << x;
}

// A secondary of 9.1e301 V and 81000 A: the sum is finite, its thousandths are not. The sum
// must stay finite (it is then refused as above 2600 W), not turn into infinity.
TEST(Round3, HugeValuesStayFinite) {
    for (double x : {7.371e306, -7.371e306, 1.7976931348623157e308, 1e300})
        EXPECT_EQ(round3(x), x) << "x = " << x;
}

}  // namespace
}  // namespace trafoc
