/*
 * Checks the built-in wire table and the search that picks a wire from it. selectWire gives the
 * number of the first row whose bare diameter times wireMargin is not below the required diameter,
 * or 0 when no row reaches that far. The first such row is the thinnest only because the bare
 * diameters rise strictly, which a test here checks over the whole table.
 */
#include "tables/wire_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace trafoc {
namespace {

TEST(WireTable, RowsAsBuiltIn) {
    struct Row {
        int number;
        WireRecord wire;
    };
    const Row rows[] = {
        {1, {.03, .048, 24.819}},
        {2, {.04, .058, 13.961}},
        {9, {.1, .121, 2.233}},
        {10, {.112, .141, 1.78}},
        {18, {.19, .22, .587}},
        {39, {.63, .69, .056}},
        {47, {1, 1.075, .022}},
        {58, {1.9, 2, .006}},
        {65, {2.8, 2.92, .002}},
        // The last row is carried as stored: thinner over the enamel than bare.
        {66, {3.3, 3.12, .002}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        const WireRecord& w = wireRow(r.number);
        EXPECT_EQ(w.bareDiameter, r.wire.bareDiameter);
        EXPECT_EQ(w.overDiameter, r.wire.overDiameter);
        EXPECT_EQ(w.ohmPerMetre, r.wire.ohmPerMetre);
    }
    EXPECT_EQ(&wireRow(1), &wireTable().front());
    EXPECT_EQ(&wireRow(kWireCount), &wireTable().back());
}

TEST(WireTable, BareDiametersStrictlyIncreaseAndEnamelAddsExceptOnTheLastRow) {
    for (int n = 2; n <= kWireCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LT(wireRow(n - 1).bareDiameter, wireRow(n).bareDiameter);
        EXPECT_GT(wireRow(n).ohmPerMetre, 0);
        if (n < kWireCount) {
            EXPECT_GT(wireRow(n).overDiameter, wireRow(n).bareDiameter);
        }
    }
    EXPECT_LT(wireRow(kWireCount).overDiameter, wireRow(kWireCount).bareDiameter);
}

TEST(WireMargin, IsTheSinglePrecisionValue) {
    // The literal is the full decimal expansion of the float nearest to 1.05, so the comparison
    // can be exact.
    EXPECT_EQ(wireMargin, 1.0499999523162841796875);
    EXPECT_LT(wireMargin, 1.05);
}

TEST(SelectWire, ThinnestWireWithinTheMargin) {
    struct Case {
        double required;
        int row;
    };
    // Infinity and NaN must give 0 as well. Every ordered comparison with NaN is false, so a
    // search that passes over rows while required > reach would stop at row 1.
    const Case cases[] = {
        {0, 1},
        {0.03, 1},
        {0.0314999985, 1},
        // 0.03 x margin = 0.0314999985...: exactly 0.0315 needs the next wire.
        {0.0315, 2},
        // 0.1 x margin = 0.10499999523... is below 0.105.
        {0.10499999, 9},
        {0.105, 10},
        {0.1916, 18},  // primary of the worked design
        {0.6317, 39},  // its secondary
        {2.9399998, 65},
        {2.94, 66},  // 2.8 x margin = 2.93999986...
        {3.4, 66},
        {3.3 * wireMargin, 66},
        {3.465, 0},
        {3.5, 0},
        {1e300, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        EXPECT_EQ(selectWire(c.required), c.row);
    }
}

TEST(SelectWire, EveryRowServesItsOwnBareDiameterAndNotJustAboveItsReach) {
    for (int n = 1; n <= kWireCount; ++n) {
        SCOPED_TRACE(n);
        const double reach = wireRow(n).bareDiameter * wireMargin;
        // Holds only if the row before does not reach this far: 0.1 x margin is about 0.105, short
        // of the 0.112 of row 10.
        EXPECT_EQ(selectWire(wireRow(n).bareDiameter), n);
        EXPECT_EQ(selectWire(reach), n);
        // The next double above the reach must already move on one row, or to 0 after the last;
        // 10.0 only gives the direction.
        EXPECT_EQ(selectWire(std::nextafter(reach, 10.0)), n == kWireCount ? 0 : n + 1);
    }
}

}  // namespace
}  // namespace trafoc
