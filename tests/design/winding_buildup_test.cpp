// How the windings are laid into the core window: layers, sheets, build height and reserve.

#include "design/winding_buildup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "support/worked_design.h"

namespace trafoc {
namespace {

using test::designThroughWires;

// The sheet thicknesses are single-precision values widened to double, and 0.03f widened is not
// the same number as the double 0.03. The tests compare with EXPECT_EQ, so the constants have to
// be built this way.
const double kSheetK30 = static_cast<double>(0.03f);
const double kSheetS1 = static_cast<double>(0.065f);
const double kSheetBoard = static_cast<double>(0.1f);

TEST(LayersFor, AStartedLayerCountsFromATenth) {
    const std::pair<double, double> cases[] = {
        {1.09, 1},
        {1.11, 2},
        {2.5, 3},
        {0.05, 0},
        {0.0999, 0},
        {0.11, 1},
        {0, 0},
        // 0.9 in single precision is below 0.9: a fraction of exactly a tenth is dropped.
        {1.1, 1},
        {2.1, 2},
        {16.8227, 17},
        {3.381, 4},
    };
    for (const auto& [raw, layers] : cases) EXPECT_EQ(layersFor(raw), layers) << raw;
}

TEST(InterleaveThicknessFor, FollowsTheBareWire) {
    // Each row holds wire diameters for one sheet, and the ends of neighbouring rows enclose the
    // steps: 0.25 still takes the thinnest sheet and 0.265 the next, 0.475 the middle one and 0.5
    // the board.
    const std::pair<double, double> cases[] = {
        {0.03, kSheetK30},  {0.19, kSheetK30},   {0.25, kSheetK30},
        {0.265, kSheetS1},  {0.45, kSheetS1},    {0.475, kSheetS1},
        {0.5, kSheetBoard}, {0.63, kSheetBoard}, {3.3, kSheetBoard},
    };
    for (const auto& [wire, sheet] : cases) EXPECT_EQ(interleaveThicknessFor(wire), sheet) << wire;
}

TEST(ComputeLayers, WorkedDesign) {
    DesignState d;
    WindingSet w;
    designThroughWires(d, w, 10, 3.2);
    EXPECT_NEAR(w[0].insulatedDiameter * w[0].turns / d.chosenCore.layerLength, 16.8227, 5e-5);
    EXPECT_NEAR(w[1].insulatedDiameter * w[1].turns / d.chosenCore.layerLength, 3.381, 5e-4);
    // The layer count comes from insulated diameter times turns over layer length, so turns, wires
    // and core must be set first. Raw 16.8227 becomes 17 layers and 3.381 becomes 4, with one
    // sheet fewer than layers since sheets lie only between them.
    computeLayers(d, w);
    EXPECT_EQ(w[0].layers, 17);
    EXPECT_EQ(w[0].interleaveCount, 16);
    EXPECT_EQ(w[0].interleaveThickness, kSheetK30);
    EXPECT_EQ(w[1].layers, 4);
    EXPECT_EQ(w[1].interleaveCount, 3);
    EXPECT_EQ(w[1].interleaveThickness, kSheetBoard);
}

TEST(ComputeLayers, OneLayerOrNoneHasNoInterleaves) {
    struct Case {
        double turns;
        double insulated;
        double bare;
        double layers;
        double sheets;
        double thickness;
    };
    // Layer length 20 mm: 100 turns of 0.22 mm make a raw 1.1 layers, which stay one layer.
    const Case cases[] = {
        {100, 0.22, 0.19, 1, 0, 0}, {99, 0.22, 0.19, 1, 0, 0}, {101, 0.22, 0.19, 2, 1, kSheetK30},
        {4, 0.22, 0.19, 0, 0, 0},   {1, 3.12, 3.3, 1, 0, 0},   {22, 1.075, 1, 2, 1, kSheetBoard},
        {0, 0.22, 0.19, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        DesignState d;
        WindingSet w;
        d.chosenCore.layerLength = 20;
        w.secondaryCount = 1;
        // This assignment replaces the whole winding, so the leftover sheet values have to be
        // written after it. They prove that a winding with a single layer or none has its old
        // sheets cleared instead of kept.
        w[0] = {220, 0.1, c.turns, c.bare, c.insulated};
        w[0].interleaveCount = 9;  // from an earlier pass
        w[0].interleaveThickness = 9;
        computeLayers(d, w);
        EXPECT_EQ(w[0].layers, c.layers);
        EXPECT_EQ(w[0].interleaveCount, c.sheets);
        EXPECT_EQ(w[0].interleaveThickness, c.thickness);
    }
}

TEST(CalculateBuild, WorkedDesignFitsWithItsReserve) {
    DesignState d;
    WindingSet w;
    designThroughWires(d, w, 10, 3.2);
    computeLayers(d, w);
    // The build reads the layers and sheets just computed, so the order matters. The terms are 17
    // * 0.22 for the primary, 16 * 0.03 for its sheets, 4 * 0.69 for the secondary, 3 * 0.1 for
    // its sheets and 0.2 between the windings.
    calculateBuild(d, w);
    // 3.74 + 0.48 + 2.76 + 0.3 + 0.2
    EXPECT_NEAR(d.windingBuild, 7.48, 1e-6);
    EXPECT_NEAR(d.availableBuild, 8.1, 1e-6);
    EXPECT_TRUE(buildFits(d));
    // The reserve is measured against the full height of 9, not the 8.1 available: (9 - 7.48) / 9
    // is 16.889 %, rounded to three decimals.
    EXPECT_EQ(buildReserveFor(d.chosenCore.buildHeight, d.windingBuild), 16.889);
    EXPECT_EQ(shownReserve(16.889), 16.9);

    removeInterleaves(w);
    // Taking the sheets out changes only the windings, so the build must be calculated again
    // before the total drops by 0.48 + 0.3.
    calculateBuild(d, w);
    EXPECT_NEAR(d.windingBuild, 3.74 + 2.76 + 0.2, 1e-6);
}

TEST(CalculateBuild, CoreNineIsTooSmall) {
    // Core 9 with its recommended 2.604 A/mm2: 0.212 and 0.67 mm wires.
    DesignState d;
    WindingSet w;
    designThroughWires(d, w, 9, 2.604);
    EXPECT_EQ(d.recommendedCurrentDensity, 2.604);
    computeLayers(d, w);
    calculateBuild(d, w);
    EXPECT_NEAR(d.windingBuild, 11.447, 5e-4);
    EXPECT_NEAR(d.availableBuild, 8.1, 1e-6);
    EXPECT_FALSE(buildFits(d));
    // The share is relative to the build, not to the space: (11.447 - 8.1) / 11.447 gives 29.2 %.
    EXPECT_EQ(missingShare(d.windingBuild, d.availableBuild), 29.2);
}

TEST(CalculateBuild, InsulationBetweenWindingsFollowsTheCountAsEntered) {
    // A count of 2.5 lays two secondaries and the primary, but the insulation is 2.5 * 0.2 = 0.5,
    // so the build is 3 * 0.22 + 0.5 = 1.16.
    const std::pair<double, double> cases[] = {{1, 0.2}, {7, 1.4}, {2.5, 0.5}};
    for (const auto& [count, insulation] : cases) {
        DesignState d;
        WindingSet w;
        d.chosenCore.buildHeight = 9;
        w.secondaryCount = count;
        for (int k = 0; k <= 7; ++k) w[k] = {1, 1, 0, 0.19, 0.22, 0, 1};  // one layer each
        calculateBuild(d, w);
        const int built = static_cast<int>(count) + 1;
        EXPECT_NEAR(d.windingBuild, built * 0.22 + insulation, 1e-6) << count;
    }
}

TEST(BuildFits, EqualityFitsAndShowsTenPerCent) {
    DesignState d;
    d.chosenCore.buildHeight = 10;
    d.availableBuild = d.chosenCore.buildHeight * static_cast<double>(0.9f);
    d.windingBuild = d.availableBuild;
    EXPECT_TRUE(buildFits(d));
    // The next double above the limit already fails, so the comparison has no tolerance.
    d.windingBuild = std::nextafter(d.availableBuild, 100.0);
    EXPECT_FALSE(buildFits(d));
    EXPECT_EQ(shownReserve(buildReserveFor(10, d.availableBuild)), 10);
}

TEST(MissingShare, RoundedHalfUpToOneDecimal) {
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        double build;
        double available;
        double share;
    };
    // Dividing infinity by infinity would give NaN, which equals nothing, so the infinite build
    // needs a result of its own.
    const Case cases[] = {
        {100, 92.73, 7.3},  // 7.27 %
        {100, 92.77, 7.2},  // 7.23 %
        {100, 0, 100},
        {11.447, 8.1, 29.2},
        // A build too high to be represented lacks all of it.
        {std::numeric_limits<double>::infinity(), 8.1, 100},
        {huge, 8.1, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(missingShare(c.build, c.available), c.share) << c.build << " " << c.available;
    }
}

TEST(RemoveInterleaves, ClearsTheWindingsInUseOnly) {
    WindingSet w;
    w.secondaryCount = 1;
    // The values are positional: the seventh is the layer count, the eighth and ninth the sheet
    // count and thickness. Layers must survive the removal, and index 2 lies beyond the single
    // secondary.
    for (int k = 0; k <= 2; ++k) w[k] = {1, 1, 1, 1, 1, 1, 5, 4, kSheetK30};
    removeInterleaves(w);
    for (int k = 0; k <= 1; ++k) {
        EXPECT_EQ(w[k].interleaveCount, 0);
        EXPECT_EQ(w[k].interleaveThickness, 0);
        EXPECT_EQ(w[k].layers, 5);
    }
    EXPECT_EQ(w[2].interleaveCount, 4);  // above the count: left alone
}

}  // namespace
}  // namespace trafoc
