// The mains frequency and the loss number of the core iron, as a request carries them: the
// frequency enters the turns per volt, the loss number the core loss, each where its formula
// has it; the defaults are the dialogue's 50 Hz and single-precision 2.8 W/kg.

#include <gtest/gtest.h>

#include <cmath>

#include "design/electrical_design.h"
#include "design/evaluation.h"
#include "tables/core_table.h"

namespace trafoc {
namespace {

DesignRequest workedRequest() {
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    return request;
}

const DesignChoices kWorked{10, 1.2, 3.2, true};

TEST(Mains, DefaultsAreTheDialogues) {
    const DesignRequest request;
    EXPECT_EQ(request.frequency, 50);
    EXPECT_EQ(request.lossNumber, static_cast<double>(2.8f));
    const Evaluation e = evaluateDesign(workedRequest(), kWorked);
    EXPECT_EQ(e.design.frequency, 50);
    EXPECT_EQ(e.design.lossNumber, static_cast<double>(2.8f));
}

TEST(Mains, SixtyHertzTakesFiftySixtiethsOfTheTurnsPerVolt) {
    const Evaluation at50 = evaluateDesign(workedRequest(), kWorked);
    DesignRequest request = workedRequest();
    request.frequency = 60;
    const Evaluation at60 = evaluateDesign(request, {10, 1.2, std::nullopt, true});
    ASSERT_TRUE(at50.fits());
    ASSERT_TRUE(at60.fits());
    const double tpv50 = at50.design.turnsPerVolt;
    const double tpv60 = at60.design.turnsPerVolt;
    // Before rounding: the formula with 60 in place of 50, and so 50/60 of today's figure.
    EXPECT_EQ(tpv60, turnsPerVoltFor(60, 1.2, coreRow(10).ironSection));
    EXPECT_NEAR(tpv60, tpv50 * 50 / 60, tpv50 * 1e-15);
    EXPECT_EQ(at60.design.frequency, 60);
    // The figures follow from it: the turns, the recommended current density, the resistance.
    EXPECT_EQ(at60.windings[0].turns, std::floor(220 * tpv60 + 0.5));
    EXPECT_EQ(at60.windings[0].turns, 1912);
    EXPECT_LT(at60.windings[1].turns, at50.windings[1].turns);
    EXPECT_GT(at60.design.recommendedCurrentDensity, at50.design.recommendedCurrentDensity);
    EXPECT_EQ(at60.windings[0].dcResistance,
              ((coreRow(10).meanTurnLength * at60.windings[0].resistancePerMetre) *
               static_cast<double>(0.01f)) *
                  1912);
    // The core loss depends on the flux density alone, not on the frequency.
    EXPECT_EQ(at60.design.coreLoss, at50.design.coreLoss);
}

TEST(Mains, LossNumberScalesTheCoreLossAsTheFormulaSays) {
    const Evaluation today = evaluateDesign(workedRequest(), kWorked);
    const double b = 1.2;
    const double mass = coreRow(10).coreMass;
    for (double loss : {1.0, 3.1, 2 * static_cast<double>(2.8f)}) {
        SCOPED_TRACE(loss);
        DesignRequest request = workedRequest();
        request.lossNumber = loss;
        const Evaluation e = evaluateDesign(request, kWorked);
        ASSERT_TRUE(e.fits());
        const double expected = ((((b * loss) * b) * mass) * static_cast<double>(1.1f)) / 2.25;
        EXPECT_EQ(e.design.coreLoss, expected);
        EXPECT_EQ(e.design.totalLoss, e.design.coreLoss + e.design.copperLoss);
        EXPECT_EQ(e.design.activeNoLoadCurrent, e.design.coreLoss / 220);
        // Nothing before the performance changes: turns and wires are the same.
        EXPECT_EQ(e.windings[0].turns, today.windings[0].turns);
        EXPECT_EQ(e.windings[1].wireDiameter, today.windings[1].wireDiameter);
        EXPECT_EQ(e.design.copperLoss, today.design.copperLoss);
    }
    // Twice the loss number is exactly twice the core loss (doubling is exact).
    DesignRequest doubled = workedRequest();
    doubled.lossNumber = 2 * static_cast<double>(2.8f);
    EXPECT_EQ(evaluateDesign(doubled, kWorked).design.coreLoss, 2 * today.design.coreLoss);
}

}  // namespace
}  // namespace trafoc
