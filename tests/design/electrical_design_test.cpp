// The electrical design: input power, turns, the accepted flux and current densities, wires.

#include "design/electrical_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "support/worked_design.h"
#include "tables/wire_table.h"

namespace trafoc {
namespace {

using test::specifyWorkedDesign;

TEST(ElectricalDesign, WorkedDesignReproducesEveryFigure) {
    DesignState d;
    WindingSet w;
    specifyWorkedDesign(d, w);

    estimateInputPower(d);
    EXPECT_EQ(d.inputPower, 17.143);
    EXPECT_DOUBLE_EQ(d.coreLoss, 2.5715);

    d.fluxDensity = 1.2;
    calculateTurns(d, w);
    EXPECT_NEAR(d.turnsPerVolt, 10.42709, 5e-6);
    EXPECT_EQ(round3(d.turnsPerVolt), 10.427);
    EXPECT_NE(d.turnsPerVolt, round3(d.turnsPerVolt));  // stored unrounded
    EXPECT_EQ(w[0].turns, 2294);
    EXPECT_NEAR(d.lossFraction, 0.150003, 5e-7);
    EXPECT_EQ(w[1].turns, 147);

    recommendCurrentDensity(d);
    EXPECT_EQ(d.recommendedCurrentDensity, 3.196);
    EXPECT_EQ(d.currentDensity, 3.196);

    d.currentDensity = 3.2;
    EXPECT_EQ(sizeWindings(d, w), -1);
    EXPECT_EQ(w[0].current, 0.092);
    EXPECT_NEAR(requiredDiameterFor(w[0].current, d.currentDensity), 0.1916, 5e-5);
    EXPECT_NEAR(requiredDiameterFor(w[1].current, d.currentDensity), 0.6317, 5e-5);
    EXPECT_NEAR(d.requiredDiameter, 0.6317, 5e-5);  // the last winding sized
    EXPECT_EQ(selectWire(requiredDiameterFor(w[0].current, d.currentDensity)), 18);
    EXPECT_EQ(selectWire(requiredDiameterFor(w[1].current, d.currentDensity)), 39);
    EXPECT_EQ(w[0].wireDiameter, 0.19);
    EXPECT_EQ(w[0].insulatedDiameter, 0.22);
    EXPECT_EQ(w[0].resistancePerMetre, 0.587);
    EXPECT_EQ(w[1].wireDiameter, 0.63);
    EXPECT_EQ(w[1].insulatedDiameter, 0.69);
    EXPECT_EQ(w[1].resistancePerMetre, 0.056);
}

TEST(ElectricalDesign, SecondaryTurnsFactorFollowsTheEfficiency) {
    // Efficiency 0.8 (core 13): the loss estimate is a tenth of the input power.
    DesignState d;
    WindingSet w;
    specifyWorkedDesign(d, w, 13);
    estimateInputPower(d);
    d.fluxDensity = 1.2;
    calculateTurns(d, w);
    EXPECT_EQ(d.inputPower, 15);
    EXPECT_NEAR(d.lossFraction, 0.1, 1e-12);
    EXPECT_NEAR(d.secondaryTurnsFactor, 1.1111111, 1e-6);
    EXPECT_EQ(w[1].turns, std::floor(0.5 + d.turnsPerVolt * 12 * d.secondaryTurnsFactor));
    EXPECT_GT(w[1].turns, std::floor(0.5 + d.turnsPerVolt * 12));
}

TEST(ElectricalDesign, LoopsRunOverTheWholePartOfTheCount) {
    DesignState d;
    WindingSet w;
    specifyWorkedDesign(d, w);
    w.secondaryCount = 2.5;
    w[2] = {24, 0.5};
    w[3] = {100, 1};  // left from an earlier design: never read
    estimateInputPower(d);
    d.fluxDensity = 1.2;
    calculateTurns(d, w);
    recommendCurrentDensity(d);
    d.currentDensity = 3.2;
    ASSERT_EQ(sizeWindings(d, w), -1);
    EXPECT_GT(w[2].turns, 0);
    EXPECT_GT(w[2].wireDiameter, 0);
    EXPECT_EQ(w[3].turns, 0);
    EXPECT_EQ(w[3].wireDiameter, 0);
}

TEST(FluxDensityAccepted, AboveZeroUpToTheSinglePrecisionBound) {
    DesignState d;
    WindingSet w;
    specifyWorkedDesign(d, w);
    estimateInputPower(d);
    const double above = std::nextafter(kMaxFluxDensity, 2.0);
    const std::pair<double, bool> cases[] = {
        {1.6, true},
        {kMaxFluxDensity, true},
        {above, false},
        {1.61, false},
        {0.5, true},
        {1.0, true},
        {0, false},
        {-1, false},
        {-0.0, false},
        {1e-9, true},  // finite turns, however many
        // So small that the turns pass the most a design carries (2.75e300 primary turns at
        // 1e-297 T), or overflow.
        {1e-296, true},
        {1e-297, false},
        {1e-320, false},
        {1e-305, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& [entry, accepted] : cases) {
        EXPECT_EQ(fluxDensityAccepted(d, w, entry), accepted) << entry;
    }
    EXPECT_GT(kMaxFluxDensity, 1.6);
}

TEST(FluxDensityAccepted, VoltagesBeyondRepresentableTurnsAreLeftToTheTurnsStep) {
    // When even 1.6 T gives turns that overflow, no flux density can mend it: the entry is
    // taken and the turns step names the winding.
    struct Case {
        double primary;
        double secondary;
        int winding;
    };
    const Case cases[] = {{1e308, 12, 0}, {220, 1e308, 1}};
    for (const Case& c : cases) {
        DesignState d;
        WindingSet w;
        specifyWorkedDesign(d, w);
        w[0].voltage = c.primary;
        w[1].voltage = c.secondary;
        estimateInputPower(d);
        EXPECT_TRUE(fluxDensityAccepted(d, w, 1.2));
        EXPECT_TRUE(fluxDensityAccepted(d, w, 1e-320));
        EXPECT_FALSE(fluxDensityAccepted(d, w, 1.7));
        d.fluxDensity = 1.2;
        calculateTurns(d, w);
        EXPECT_FALSE(turnsRepresentable(d, w));
        EXPECT_EQ(firstTurnsOutOfRange(w), c.winding);
    }
}

TEST(CurrentDensityAccepted, FromTheThreeDecimalRecommendationUpToFive) {
    struct Case {
        double entry;
        double recommended;
        bool accepted;
    };
    const Case cases[] = {
        {3.196, 3.196, true},
        {3.2, 3.196, true},
        {3.195, 3.196, false},
        {5, 3.196, true},
        {5.0001, 3.196, false},
        {2.3, 2.34, false},  // shown as 2.3, but below the value compared
                             // with
        {2.4, 2.36, true},   // shown as 2.4
        {0, 0, false},       // a recommendation of 0.000 does not make 0 a current density
        {-1, 0, false},
        {1e-300, 0, true},
        {0.001, 0, true},
        {5, 5, true},
        {5, 5.001, false},
        {6, 5.3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(currentDensityAccepted(c.entry, c.recommended), c.accepted)
            << c.entry << " against " << c.recommended;
    }
    EXPECT_FALSE(currentDensityRangeEmpty(5));
    EXPECT_TRUE(currentDensityRangeEmpty(5.001));
}

TEST(ElectricalDesign, PrimaryCurrentIsRoundedBeforeTheWireIsChosen) {
    EXPECT_EQ(primaryCurrentFor(17.143, 220), 0.092);  // 0.09167...
    EXPECT_EQ(primaryCurrentFor(13.043, 1e5), 0);      // too small for three decimals
    // So small a primary voltage that the current overflows: no wire, the overload warning.
    EXPECT_EQ(selectWire(requiredDiameterFor(primaryCurrentFor(17.143, 1e-307), 3.2)), 0);
}

TEST(SizeWindings, FirstWindingWithoutAWireStopsTheSizing) {
    struct Case {
        double primary;
        double secondaryCurrent;
        int failing;
    };
    // 0.5 V primary: 40.3 A needs 4.0 mm; 40 A in the secondary needs 4.0 mm.
    const Case cases[] = {{0.5, 1, 0}, {220, 40, 1}};
    for (const Case& c : cases) {
        DesignState d;
        WindingSet w;
        specifyWorkedDesign(d, w);
        w[0].voltage = c.primary;
        w[1].current = c.secondaryCurrent;
        estimateInputPower(d);
        d.currentDensity = 3.2;
        EXPECT_EQ(sizeWindings(d, w), c.failing);
        for (int k = c.failing; k <= 1; ++k) EXPECT_EQ(w[k].wireDiameter, 0) << k;
        if (c.failing == 1) {
            EXPECT_EQ(w[0].wireDiameter, 0.19);
        }
    }
}

}  // namespace
}  // namespace trafoc
