// Whole designs through the engine alone: the worked design's figures and every rule that
// refuses a design.

#include "design/evaluation.h"

#include <gtest/gtest.h>

#include <string>

#include "design/performance_evaluation.h"
#include "support/worked_design.h"

namespace trafoc {
namespace {

// Primary 220 V, one secondary of 12 V and 1 A.
DesignRequest workedRequest() {
    // secondaries[0] is the first secondary of the request, but its winding is windings[1] in the
    // results, because windings[0] is the primary.
    DesignRequest request;
    request.primaryVoltage = 220;
    request.secondaryCount = 1;
    request.secondaries[0] = {12, 1};
    return request;
}

// Core 10, 1.2 T, 3.2 A/mm2, interleaved.
DesignChoices workedChoices() { return {10, 1.2, 3.2, true}; }

TEST(EvaluateDesign, WorkedDesignGivesItsFigures) {
    const Evaluation e = evaluateDesign(workedRequest(), workedChoices());
    // Stops the test on a refusal: a refused design can leave later figures at 0, so the checks
    // below would add nothing but noise.
    ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
    const DesignState& d = e.design;
    const WindingSet& w = e.windings;
    EXPECT_EQ(d.secondaryPower, 12);
    EXPECT_EQ(std::string(d.chosenCore.typeCode), "12 005");
    EXPECT_EQ(d.inputPower, 17.143);
    // Held unrounded, at about 10.42709, hence the tolerance. Times 220 V it gives 2293.96, which
    // rounds to the 2294 primary turns.
    EXPECT_NEAR(d.turnsPerVolt, 10.427, 5e-4);
    EXPECT_EQ(w[0].turns, 2294);
    // More than the plain 10.42709 * 12 = 125.1 turns: the secondary is raised by 1 / (1 - 0.15)
    // for the estimated loss, giving 147.2, rounded to 147.
    EXPECT_EQ(w[1].turns, 147);
    EXPECT_EQ(d.recommendedCurrentDensity, 3.196);
    EXPECT_EQ(w[0].current, 0.092);
    EXPECT_EQ(w[0].wireDiameter, 0.19);
    EXPECT_EQ(w[1].wireDiameter, 0.63);
    EXPECT_EQ(w[0].layers, 17);
    EXPECT_EQ(w[1].layers, 4);
    // One interleave between each two neighbouring layers, so one fewer than the layers: 17 layers
    // take 16, and 4 take 3.
    EXPECT_EQ(w[0].interleaveCount, 16);
    EXPECT_EQ(w[1].interleaveCount, 3);
    EXPECT_NEAR(d.windingBuild, 7.48, 1e-6);
    EXPECT_EQ(d.buildReserve, 16.889);
    // From here on the figures are held unrounded, so round3 brings them to three decimals before
    // an exact comparison.
    EXPECT_EQ(round3(w[0].dcResistance), 169.669);
    EXPECT_EQ(round3(w[1].dcResistance), 1.037);
    EXPECT_EQ(round3(w[1].operatingResistance), 2.037);
    // The rated voltage plus the drop across the operating resistance at the rated current: 12 V +
    // 1 A * 2.037 ohm = 14.037 V.
    EXPECT_EQ(round3(w[1].noLoadVoltage), 14.037);
    // estimateInputPower first puts an estimate in this field, half of 17.143 - 12, or 2.5715 W. A
    // design that fits ends with the calculated 0.986 W in its place.
    EXPECT_EQ(round3(d.coreLoss), 0.986);
    // The secondary current squared times the operating resistance. At 1 A the loss in watts has
    // the same number as the resistance in ohms.
    EXPECT_EQ(round3(d.copperLoss), 2.037);
    // Output over output plus both losses, in percent: 12 / (12 + 0.986 + 2.037) = 79.877 %.
    EXPECT_EQ(round3(d.transformerEfficiency), 79.877);
    EXPECT_EQ(round3(d.temperatureRise), 42.402);
    EXPECT_EQ(round3(d.noLoadCurrent), 0.008);
    // Three decimals leave a single digit of this small current: anything from 0.0075 up to 0.0085
    // would show as 0.008. The second check pins the unrounded value.
    EXPECT_NEAR(d.noLoadCurrent, 0.00795, 5e-6);
}

// The figures the dialogue holds after the results screen of the worked design, every bit.
TEST(EvaluateDesign, WorkedDesignHoldsTheFiguresOfTheFixture) {
    const Evaluation e = evaluateDesign(workedRequest(), workedChoices());
    ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
    DesignState design;
    WindingSet windings;
    test::loadWorkedDesign(design, windings);
    // Compares the states as wholes, so a change in a figure that the test above does not list
    // fails here too.
    EXPECT_TRUE(e.design == design);
    EXPECT_TRUE(e.windings == windings);
}

TEST(EvaluateDesign, RecommendedCurrentDensityAndNoInterleaves) {
    DesignChoices choices = workedChoices();
    // An empty current density means the recommended one is taken, which is 3.196 for core 10 at
    // 1.2 T.
    choices.currentDensity.reset();
    choices.interleaved = false;
    const Evaluation e = evaluateDesign(workedRequest(), choices);
    ASSERT_TRUE(e.fits());
    EXPECT_EQ(e.design.currentDensity, 3.196);
    for (int k = 0; k <= 1; ++k) {
        EXPECT_EQ(e.windings[k].interleaveCount, 0);
        EXPECT_EQ(e.windings[k].interleaveThickness, 0);
    }
}

struct RefusalCase {
    std::string name;
    DesignRequest request;
    DesignChoices choices;
    Refusal refusal;
    // A value below zero leaves the winding unchecked; the cases whose refusal names a winding set
    // it.
    int winding = -1;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

std::vector<RefusalCase> refusalCases() {
    const DesignRequest worked = workedRequest();
    const DesignChoices choices = workedChoices();
    // Each helper changes one thing in a fresh copy of the worked design, so a case differs from a
    // fitting design just where it says and the cases can't affect one another.
    auto request = [&](auto change) {
        DesignRequest r = worked;
        change(r);
        return r;
    };
    auto choice = [&](auto change) {
        DesignChoices c = choices;
        change(c);
        return c;
    };
    return {
        {"EightSecondaries", request([](auto& r) { r.secondaryCount = 8; }), choices,
         Refusal::SecondaryCount},
        {"NoSecondary", request([](auto& r) { r.secondaryCount = 0.5; }), choices,
         Refusal::SecondaryCount},
        {"NoPrimaryVoltage", request([](auto& r) { r.primaryVoltage = 0; }), choices,
         Refusal::PrimaryVoltage},
        {"NoSecondaryCurrent", request([](auto& r) { r.secondaries[0].current = 0; }), choices,
         Refusal::SecondaryValues},
        {"Above2600W", request([](auto& r) {
             // 260 V * 10.1 A = 2626 W, above the 2600 W limit.
             r.secondaries[0] = {260, 10.1};
         }),
         choices, Refusal::PowerTooLarge},
        {"ZeroWatts", request([](auto& r) {
             // Both values are above zero, so they pass the check on secondary values, but their
             // 0.0001 W rounds to 0.000 at three decimals.
             r.secondaries[0] = {0.01, 0.01};
         }),
         choices, Refusal::PowerZero},
        {"Core37", worked, choice([](auto& c) { c.coreNumber = 37; }), Refusal::CoreNumber},
        {"FluxAbove16", worked, choice([](auto& c) { c.fluxDensity = 1.7; }), Refusal::FluxDensity},
        {"FluxZero", worked, choice([](auto& c) { c.fluxDensity = 0; }), Refusal::FluxDensity},
        {"TurnsBeyondRange", request([](auto& r) {
             // The product is about 10 W, so the power is accepted and the design gets as far as
             // the turns, where 1e308 V is more than a winding can represent.
             r.secondaries[0] = {1e308, 1e-307};
         }),
         choices, Refusal::TurnsOutOfRange, 1},
        {"PrimaryWithoutTurns", request([](auto& r) { r.primaryVoltage = 0.01; }), choices,
         Refusal::PrimaryWithoutTurns},
        {"BelowRecommendation", worked, choice([](auto& c) { c.currentDensity = 3.1; }),
         Refusal::CurrentDensity},
        {"AboveFive", worked, choice([](auto& c) { c.currentDensity = 5.1; }),
         Refusal::CurrentDensity},
        {"RecommendationAboveFive", request([](auto& r) {
             // 600 W on core 31 at 1.6 T puts the recommendation above 5 A/mm2. Even the upper
             // limit of 5 is then too low, and the refusal is for the empty range, not for the
             // entry.
             r.secondaries[0] = {60, 10};
         }),
         choice([](auto& c) {
             c.coreNumber = 31;
             c.fluxDensity = 1.6;
             c.currentDensity = 5;
         }),
         Refusal::CurrentDensityRangeEmpty},
        {"Overload", request([](auto& r) {
             // 100 A at 3 A/mm2 needs a wire of about 6.5 mm, and the table has none. The primary
             // gets its wire first, so the refusal names winding 1.
             r.secondaries[0] = {1, 100};
         }),
         choice([](auto& c) {
             c.coreNumber = 23;
             c.currentDensity = 3;
         }),
         Refusal::Overload, 1},
        {"WindowTooSmall", worked, choice([](auto& c) {
             // The current density has to be acceptable for core 9, or the design would be refused
             // for that before its window is checked.
             c.coreNumber = 9;
             c.currentDensity = 2.604;
         }),
         Refusal::WindowTooSmall},
    };
}

class EvaluateDesignRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EvaluateDesignRefusal, NamesTheRule) {
    const RefusalCase& c = GetParam();
    const Evaluation e = evaluateDesign(c.request, c.choices);
    // Compares names, not enum values, so that a failure prints readable text.
    EXPECT_EQ(refusalName(e.refusal), refusalName(c.refusal));
    if (c.winding >= 0) {
        EXPECT_EQ(e.winding, c.winding);
    }
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, EvaluateDesignRefusal, testing::ValuesIn(refusalCases()),
                         [](const auto& test) { return test.param.name; });

TEST(EvaluateDesign, WindowTooSmallGivesTheMissingShare) {
    DesignChoices choices = workedChoices();
    choices.coreNumber = 9;
    choices.currentDensity = 2.604;
    const Evaluation e = evaluateDesign(workedRequest(), choices);
    ASSERT_EQ(e.refusal, Refusal::WindowTooSmall);
    // An exact comparison: the share has to arrive already rounded to 29.2.
    EXPECT_EQ(e.missingShare, 29.2);
    EXPECT_EQ(e.design.coreNumber, 9);
}

TEST(SomeCoreCanCarry, OnlyWhenALargerCoreHoldsTheBuild) {
    DesignState design;
    WindingSet windings;
    enterRequest(workedRequest(), design, windings);
    EXPECT_TRUE(someCoreCanCarry(design, windings));

    DesignRequest huge = workedRequest();
    // The power stays at 12 W, well within the limit, so it is the turns for ten million volts
    // that no core has room for.
    huge.primaryVoltage = 10000000;
    // Fills the same two objects again, so nothing of the first request may survive in them.
    enterRequest(huge, design, windings);
    EXPECT_FALSE(someCoreCanCarry(design, windings));
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// The figures the search ranks and filters by, worked out by hand for the worked design:
// copper of 8.9 g/cm3 over 2294 turns of 0.19 mm and 147 turns of 0.63 mm, 12.6 cm a turn; the
// secondary's no-load voltage 14.0375 V over its 12 V.
TEST(EvaluateDesign, CopperMassAndRegulationOfTheWorkedDesign) {
    const Evaluation e = evaluateDesign(workedRequest(), workedChoices());
    ASSERT_TRUE(e.fits());
    const double pi = 3.14159265358979;
    // Turns times metres a turn times the bare copper section in mm2; 0.0089 kg is the mass of one
    // metre of 1 mm2. The primary comes to about 0.073 kg and the secondary to 0.051 kg.
    const double primary = 2294 * 0.126 * (pi / 4 * 0.19 * 0.19) * 0.0089;
    const double secondary = 147 * 0.126 * (pi / 4 * 0.63 * 0.63) * 0.0089;
    EXPECT_NEAR(copperMass(e.design, e.windings), primary + secondary, 1e-6);
    EXPECT_NEAR(voltageRegulation(e.windings), 100 * (e.windings[1].noLoadVoltage - 12) / 12,
                1e-12);
    // Worked from the unrounded 14.0375 V; the rounded 14.037 V would give 16.975.
    EXPECT_EQ(round3(voltageRegulation(e.windings)), 16.979);
}

// The evaluation keeps the derived figures of a design that fits, for every reader: the same
// whether the design is evaluated whole, in the search's parts, or taken from the dialogue's
// own state; a refused design has none.
TEST(EvaluateDesign, KeepsTheDerivedFiguresOfADesignThatFits) {
    const Evaluation e = evaluateDesign(workedRequest(), workedChoices());
    ASSERT_TRUE(e.fits());
    EXPECT_EQ(e.copperMass, copperMass(e.design, e.windings));
    EXPECT_EQ(e.voltageRegulation, voltageRegulation(e.windings));
    EXPECT_EQ(round3(e.voltageRegulation), 16.979);

    const DesignChoices c = workedChoices();
    Evaluation parts =
        completeUnderived(evaluateThroughTurns(workedRequest(), c.coreNumber, c.fluxDensity),
                          c.currentDensity, c.interleaved);
    // completeUnderived leaves both figures at 0 until deriveFigures fills them in place, so a
    // caller that skips that step reads zeros.
    EXPECT_EQ(parts.copperMass, 0);
    EXPECT_EQ(parts.voltageRegulation, 0);
    deriveFigures(parts);
    const Evaluation held = fittingEvaluation(e.design, e.windings);
    // The cast gives both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (const Evaluation* other : {static_cast<const Evaluation*>(&parts), &held}) {
        EXPECT_TRUE(other->fits());
        EXPECT_TRUE(other->design == e.design);
        EXPECT_TRUE(other->windings == e.windings);
        EXPECT_EQ(other->copperMass, e.copperMass);
        EXPECT_EQ(other->voltageRegulation, e.voltageRegulation);
    }

    const Evaluation refused = evaluateDesign(workedRequest(), {1, 1.2, 3.2, true});
    ASSERT_EQ(refused.refusal, Refusal::WindowTooSmall);
    EXPECT_EQ(refused.copperMass, 0);
    EXPECT_EQ(refused.voltageRegulation, 0);
}

// A design refused as unevaluable keeps the figures up to the window check: no performance.
TEST(EvaluateDesign, UnevaluableKeepsTheFiguresUpToTheWindowCheck) {
    DesignRequest request = workedRequest();
    request.secondaryCount = 2;
    // The current is above zero and its 1.2e-309 W vanishes beside the first secondary's 12 W, so
    // the checks on values and power still pass.
    request.secondaries[1] = {12, 1e-310};
    const Evaluation e = evaluateDesign(request, workedChoices());
    ASSERT_EQ(e.refusal, Refusal::Unevaluable);
    EXPECT_EQ(e.winding, 2);
    // A reserve above zero shows that the window check was reached and passed.
    EXPECT_GT(e.design.buildReserve, 0);
    EXPECT_EQ(e.design.copperLoss, 0);
    EXPECT_EQ(e.windings[1].dcResistance, 0);
}

// The search's two parts at one current density (the layers once, then each way) give what
// completeUnderived gives, to the bit, for designs that fit and for each refusal after the
// turns: current density out of range, overload, window too small, unevaluable.
TEST(EvaluateDesign, LayeredThenEachWayIsCompleteUnderived) {
    DesignRequest unevaluable = workedRequest();
    unevaluable.secondaryCount = 2;
    unevaluable.secondaries[1] = {12, 1e-310};
    DesignRequest heavy = workedRequest();
    heavy.secondaries[0] = {12, 200};
    struct Case {
        DesignRequest request;
        DesignChoices choices;
        Refusal interleaved;
        Refusal plain;
    };
    const Case cases[] = {
        {workedRequest(), workedChoices(), Refusal::None, Refusal::None},
        {workedRequest(), {10, 1.2, 9, true}, Refusal::CurrentDensity, Refusal::CurrentDensity},
        {heavy, {36, 1.2, 3.2, true}, Refusal::Overload, Refusal::Overload},
        {workedRequest(), {1, 1.2, 3.2, true}, Refusal::WindowTooSmall, Refusal::WindowTooSmall},
        {unevaluable, workedChoices(), Refusal::Unevaluable, Refusal::Unevaluable},
    };
    for (const Case& c : cases) {
        const Evaluation turns =
            evaluateThroughTurns(c.request, c.choices.coreNumber, c.choices.fluxDensity);
        // All the cases must get through the turns, since the refusals compared here arise after
        // them.
        ASSERT_TRUE(turns.fits());
        // Done once for both ways: the layers do not depend on interleaving, and completing one
        // way must leave this result fit for the other.
        const Evaluation layered = layeredAt(turns, c.choices.currentDensity);
        for (const bool interleaved : {true, false}) {
            SCOPED_TRACE(std::string(refusalName(c.interleaved)) +
                         (interleaved ? ", interleaved" : ", without interleaves"));
            const Evaluation whole =
                completeUnderived(turns, c.choices.currentDensity, interleaved);
            // completeLayered is given no current density, so a refusal such as that of 9 A/mm2
            // can reach it just through the layered result, and it has to pass it on.
            const Evaluation parts = completeLayered(layered, interleaved);
            EXPECT_EQ(whole.refusal, interleaved ? c.interleaved : c.plain);
            EXPECT_EQ(parts.refusal, whole.refusal);
            EXPECT_EQ(parts.winding, whole.winding);
            EXPECT_EQ(parts.missingShare, whole.missingShare);
            EXPECT_TRUE(parts.design == whole.design);
            EXPECT_TRUE(parts.windings == whole.windings);
        }
    }
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// The core --core auto takes with a check beyond fitting: the first core from the suggested
// on that fits and passes it, else the first that fits.
TEST(TakeFittingCore, PassesOverCoresThatFailTheCheck) {
    DesignRequest r;
    r.primaryVoltage = 230;
    r.secondaries[0] = {12, 5};
    // Core 0 is no row of the table; the call chooses the core itself. The empty current density
    // stands for the recommended one.
    const DesignChoices choices{0, 1.6, {}, true};
    const CoreTaking plain = takeFittingCore(r, choices);
    // The run without a check gives the core that the cases below count from, so they hold no
    // fixed core number.
    ASSERT_EQ(plain.reason, CoreReason::SuggestedFits);
    const int suggested = plain.suggested;

    struct Case {
        const char* name;
        int from;  // the check passes from this core on (0: never)
        int taken;
        CoreReason reason;
        bool suggestedFailsCheck;
    };
    const Case cases[] = {
        {"suggested passes", suggested, suggested, CoreReason::SuggestedFits, false},
        {"a larger one passes", suggested + 2, suggested + 2, CoreReason::LargerFits, true},
        {"none passes", 0, suggested, CoreReason::NoneWithinLimit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check depends on the core number alone. With a start at suggested + 2, the suggested
        // core and the next one both fail it, and the search has to go on past them.
        const CoreTaking t = takeFittingCore(r, choices, builtInTables(), [&](const Evaluation& e) {
            return c.from > 0 && e.design.coreNumber >= c.from;
        });
        EXPECT_EQ(t.suggested, suggested);
        EXPECT_EQ(t.taken, c.taken);
        EXPECT_EQ(t.reason, c.reason);
        EXPECT_EQ(t.suggestedFailsCheck, c.suggestedFailsCheck);
        // Holds even when no core passes the check: the fallback is still a core that fits.
        EXPECT_TRUE(t.takenEvaluation.fits());
        EXPECT_EQ(t.takenEvaluation.design.coreNumber, c.taken);
    }
    EXPECT_EQ(coreReasonName(CoreReason::NoneWithinLimit), "none-within-limit");
}

}  // namespace
}  // namespace trafoc
