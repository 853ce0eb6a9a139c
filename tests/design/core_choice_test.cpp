// Which core the table marks for a secondary power, and the row an entered core number picks.

#include "design/core_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace trafoc {
namespace {

TEST(FirstAdequateCore, FirstRowWhoseRatingReachesThePower) {
    const std::pair<double, int> cases[] = {
        {0.001, 1}, {0.6, 1},  {0.7, 2},   {14, 10},     {14.001, 12}, {84, 19},
        {290, 25},  {449, 28}, {1400, 33}, {2200.5, 36}, {2600, 36},   {2600.001, 0},
    };
    for (const auto& [power, row] : cases) EXPECT_EQ(firstAdequateCore(power), row) << power;
}

TEST(CoreRowForEntry, NearestRowWithHalvesToEvenAndOnlyOneToThirtySix) {
    const std::pair<double, int> cases[] = {
        {1, 1},     {36, 36},   {10, 10},    {2.5, 2},    {3.5, 4},          {1.4, 1},  {1.5, 2},
        {4.5, 4},   {35.5, 36}, {35.49, 35}, {10.51, 11}, {0.6, 0},          {0.99, 0}, {36.4, 0},
        {36.01, 0}, {0, 0},     {37, 0},     {-3, 0},     {std::nan(""), 0},
    };
    for (const auto& [entry, row] : cases) EXPECT_EQ(coreRowForEntry(entry), row) << entry;
}

}  // namespace
}  // namespace trafoc
