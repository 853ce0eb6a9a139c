// How the finished design performs: resistances, drops, losses, efficiency, no-load figures.

#include "design/performance_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "support/worked_design.h"

namespace trafoc {
namespace {

using test::designThroughWires;

// The worked design as the window check leaves it: 2294 turns of 0.587 ohm/m carrying 0.092 A,
// 147 turns of 0.056 ohm/m carrying 1 A, core 10, 1.2 T.
void workedThroughWires(DesignState& d, WindingSet& w) { designThroughWires(d, w, 10, 3.2); }

// The figures can be traced by hand. The primary drops 0.092 A * 169.669 ohm = 15.61 V, which the
// turns ratio 147 / 2294 carries over as 1.000 V; with 1 A through the secondary's own 1.037 ohm
// that makes the drop of 2.037 V. At 1 A the copper loss is the same number in watts, and 12 / (12
// + 3.023) gives the efficiency.
TEST(ComputePerformance, WorkedDesignReproducesEveryFigure) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    computePerformance(d, w);
    EXPECT_NEAR(w[0].dcResistance, 169.669, 5e-4);
    EXPECT_NEAR(w[1].dcResistance, 1.037, 5e-4);
    EXPECT_NEAR(w[1].operatingResistance, 2.037, 5e-4);
    EXPECT_NEAR(w[1].voltageDrop, 2.037, 5e-4);
    EXPECT_NEAR(w[1].voltageDrop + w[1].voltage, 14.037, 5e-4);
    EXPECT_NEAR(w[1].noLoadVoltage, 14.037, 5e-4);
    EXPECT_EQ(w[0].noLoadVoltage, 0);  // the primary has none
    EXPECT_NEAR(d.copperLoss, 2.037, 5e-4);
    EXPECT_NEAR(d.coreLoss, 0.9856, 5e-5);
    EXPECT_NEAR(d.totalLoss, 3.023, 5e-4);
    EXPECT_NEAR(d.transformerEfficiency, 79.877, 5e-4);
    EXPECT_NEAR(d.temperatureRise, 42.402, 5e-4);
    EXPECT_NEAR(d.magnetizingField, 0.9412, 5e-5);
    // Core loss over primary voltage, 0.9856 / 220. It joins the magnetizing current at right
    // angles: sqrt(0.00448^2 + 0.00656^2) is about 0.00795.
    EXPECT_NEAR(d.activeNoLoadCurrent, 0.00448, 5e-6);
    EXPECT_NEAR(d.magnetizingCurrent, 0.00656, 5e-6);
    EXPECT_NEAR(d.noLoadCurrent, 0.00795, 5e-6);
    // The input power stays that of the electrical design.
    EXPECT_EQ(d.inputPower, 17.143);
}

// The second run starts from the results of the first, so a sum that is not reset, or an input
// that gets overwritten, would change the bytes.
TEST(ComputePerformance, RepeatedRunsGiveIdenticalResults) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    computePerformance(d, w);
    const DesignState first = d;
    const WindingSet firstWindings = w;
    computePerformance(d, w);
    EXPECT_EQ(std::memcmp(&first, &d, sizeof d), 0);
    EXPECT_EQ(std::memcmp(&firstWindings, &w, sizeof w), 0);
}

TEST(ComputePerformance, FormulasKeepTheirWrittenGrouping) {
    // Against the formulas as written, bit for bit, at flux densities where another grouping
    // changes the last bit.
    const double lossNumber = static_cast<double>(2.8f);
    // Widened from single precision this is about 1.1000000238; a plain double 1.1 would miss the
    // exact comparison below.
    const double allowance = static_cast<double>(1.1f);
    int groupingMatters = 0;
    for (double b : {0.3, 0.7, 1.1, 1.2, 1.37, 1.6}) {
        SCOPED_TRACE(b);
        DesignState d;
        WindingSet w;
        workedThroughWires(d, w);
        // Set after the wires are designed, so turns and wires stay those of 1.2 T and only the
        // performance formulas see b.
        d.fluxDensity = b;
        computePerformance(d, w);
        const double mass = d.chosenCore.coreMass;
        const double written = ((((b * lossNumber) * b) * mass) * allowance) / 2.25;
        EXPECT_EQ(d.coreLoss, written);
        const double regrouped = b * b * lossNumber * mass * allowance / 2.25;
        if (regrouped != written) ++groupingMatters;

        const double a0 = static_cast<double>(0.81f), a1 = static_cast<double>(5.296f);
        const double a2 = static_cast<double>(6.088f), a3 = static_cast<double>(2.409f);
        // At 1.2 T the terms are -0.81 + 6.355 - 8.767 + 4.163 = 0.941, the field of the worked
        // design.
        EXPECT_EQ(d.magnetizingField, ((-a0 + b * a1) - (b * a2) * b) + ((b * a3) * b) * b);
    }
    // Guards the test itself: if both groupings agreed at all six flux densities, the exact
    // comparison could not tell them apart.
    EXPECT_GT(groupingMatters, 0);
}

TEST(ComputePerformance, MagnetizingFieldAcrossTheFluxRange) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    const std::pair<double, double> cases[] = {{0.1, -0.34}, {1.0, 0.81}, {1.6, 1.95}};
    for (const auto& [b, field] : cases) {
        d.fluxDensity = b;
        computePerformance(d, w);
        EXPECT_NEAR(d.magnetizingField, field, 0.01) << b;
        EXPECT_GT(d.noLoadCurrent, 0) << b;  // only the square of a negative field enters
    }
    // Starts below the cubic's constant term of -0.81, so the first step, about -0.758 at 0.01 T,
    // already counts as a rise.
    double previous = -1;
    for (int i = 1; i <= 160; ++i) {
        d.fluxDensity = i / 100.0;
        computePerformance(d, w);
        EXPECT_GT(d.magnetizingField, previous) << d.fluxDensity;
        previous = d.magnetizingField;
    }
    // The sign changes between these two points: about -0.040 at 0.18 T and +0.025 at 0.2 T.
    d.fluxDensity = 0.18;
    computePerformance(d, w);
    EXPECT_LT(d.magnetizingField, 0);
    d.fluxDensity = 0.2;
    computePerformance(d, w);
    EXPECT_GT(d.magnetizingField, 0);
}

TEST(ComputePerformance, CoreLossScalesWithTheSquareOfTheFluxDensity) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    // The core loss at 1.5 T, where b^2 / 2.25 is 1. The factors are multiplied in another order
    // than in the formula, hence the comparison to within a few last-place units.
    const double atReference = d.lossNumber * d.chosenCore.coreMass * static_cast<double>(1.1f);
    d.fluxDensity = 1.5;
    computePerformance(d, w);
    EXPECT_DOUBLE_EQ(d.coreLoss, atReference);
    d.fluxDensity = 1.0;
    computePerformance(d, w);
    EXPECT_DOUBLE_EQ(d.coreLoss, atReference / 2.25);
}

TEST(ComputePerformance, SecondaryWithoutTurnsKeepsItsNominalVoltage) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    // The count must include the added winding, or its zeros would prove nothing. At 147 / 12 =
    // 12.25 turns per volt, 0.01 V needs only 0.12 of a turn, which rounds to none.
    w.secondaryCount = 2;
    w[2] = {0.01, 0.5, 0, 0.1, 0.121, 2.233};
    computePerformance(d, w);
    EXPECT_EQ(w[2].dcResistance, 0);
    EXPECT_EQ(w[2].operatingResistance, 0);
    EXPECT_EQ(w[2].voltageDrop, 0);
    EXPECT_EQ(w[2].voltageDrop + w[2].voltage, 0.01);
}

TEST(ComputePerformance, OperatingResistanceCarriesThePrimaryOverByTheTurnsRatio) {
    // Balanced ampere-turns: close to R1 + R0 (n1 / n0)^2.
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    // Balance needs 1 * 147 / 2294 = 0.064 A, less than the 0.092 A of the worked design. Only
    // with this current does the primary's share reduce to R0 times the ratio squared.
    w[0].current = w[1].current * w[1].turns / w[0].turns;
    computePerformance(d, w);
    const double ratio = w[1].turns / w[0].turns;
    EXPECT_NEAR(w[1].operatingResistance, w[1].dcResistance + w[0].dcResistance * ratio * ratio,
                1e-9);
}

TEST(ComputePerformance, WindingsAboveTheCountAreNeitherReadNorWritten) {
    DesignState d;
    WindingSet w;
    workedThroughWires(d, w);
    // NaN spreads through arithmetic, so a finite copper loss shows that this winding was not
    // summed; the -7 shows that nothing was stored in it.
    w[2] = {std::nan(""), std::nan(""), std::nan(""), 0, 0, std::nan("")};
    w[2].dcResistance = -7;
    computePerformance(d, w);
    EXPECT_EQ(w[2].dcResistance, -7);
    EXPECT_TRUE(std::isfinite(d.copperLoss));
    EXPECT_EQ(firstUnevaluableWinding(d, w), -1);
}

TEST(FirstUnevaluableWinding, FindsTheWindingWhoseValuesOverflow) {
    struct Case {
        double secondaryCurrent;
        int winding;
    };
    // The primary's share of about 1 V is divided by the secondary current: 1e-300 A gives 1e300
    // ohm, still finite, while 1e-310 A exceeds the largest double, about 1.8e308. The result is
    // the winding's index, or -1 when all are finite.
    const Case cases[] = {{1, -1}, {1e-300, -1}, {1e-310, 1}};
    for (const Case& c : cases) {
        DesignState d;
        WindingSet w;
        workedThroughWires(d, w);
        w[1].current = c.secondaryCurrent;
        const DesignState before = d;
        EXPECT_EQ(firstUnevaluableWinding(d, w), c.winding) << c.secondaryCurrent;
        EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);  // the design itself is untouched
    }
}

}  // namespace
}  // namespace trafoc
