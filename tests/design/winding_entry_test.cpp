// The secondary power of the windings entered and the limits it is held to.

#include "design/winding_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace trafoc {
namespace {

// One set of secondaries and the power expected from it. The list may be longer than the count,
// which shows that surplus entries are ignored.
struct PowerCase {
    double count;
    std::vector<std::pair<double, double>> secondaries;  // voltage, current
    double expected;
};

TEST(SecondaryPower, SumsTheWholeNumberOfSecondariesAndRoundsToThousandths) {
    const PowerCase cases[] = {
        {1, {{12, 1}}, 12},
        {2, {{10, 1}, {20, 2}}, 50},
        {2.5, {{10, 1}, {20, 2}, {1000, 1000}}, 50},  // the third is not part of the design
        {7, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, 28},
        {1, {{2600.0004, 1}}, 2600},
        {1, {{2600.0006, 1}}, 2600.001},
        {1, {{1, 0.0004}}, 0},
        {1, {{1.0 / 3.0, 1}}, 0.333},
        // Overflowing products are held as the largest double: finite, and above the limit.
        {1, {{1e300, 1e300}}, std::numeric_limits<double>::max()},
        {2, {{1e308, 10}, {1e308, 10}}, std::numeric_limits<double>::max()},
        {1, {{1e-200, 1e-200}}, 0},
    };
    for (const PowerCase& c : cases) {
        WindingSet windings;
        // The primary gets a large current of its own, so a sum that wrongly took in index 0 would
        // miss every expected value.
        windings[0] = {220, 99};
        windings.secondaryCount = c.count;
        for (std::size_t k = 0; k < c.secondaries.size(); ++k) {
            // Secondaries start at index 1 because index 0 is the primary.
            windings[static_cast<int>(k) + 1].voltage = c.secondaries[k].first;
            windings[static_cast<int>(k) + 1].current = c.secondaries[k].second;
        }
        EXPECT_EQ(secondaryPower(windings), c.expected)
            << "count " << c.count << ", first " << c.secondaries[0].first;
    }
}

TEST(SecondaryPower, VerdictAtTheLimitsAndBeyondTheNumbers) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The upper limit is inclusive. Powers are rounded to thousandths, so 2600.001 is the smallest
    // one above it and 0.001 the smallest that is not zero. NaN compares false with everything, so
    // it would slip past a plain "greater than limit" test; here it must count as too large.
    const std::pair<double, PowerVerdict> cases[] = {
        {2600, PowerVerdict::Accepted},         {2600.001, PowerVerdict::TooLarge},
        {0.001, PowerVerdict::Accepted},        {0, PowerVerdict::Zero},
        {12, PowerVerdict::Accepted},           {inf, PowerVerdict::TooLarge},
        {std::nan(""), PowerVerdict::TooLarge},
    };
    for (const auto& [power, verdict] : cases) {
        EXPECT_EQ(checkSecondaryPower(power), verdict) << power;
    }
}

}  // namespace
}  // namespace trafoc
