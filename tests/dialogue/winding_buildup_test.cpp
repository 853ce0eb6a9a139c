/*
 * Drives the interleave question and the window check that follows it on designs already prepared
 * up to their layers, without running the earlier stages. The keys are queued first, then both
 * stages run in turn on one dialogue state, and the tests read the returned stage, the rows, the
 * beeps and the design. The outcomes are a reserve accepted or refused, a window too small, and a
 * design that fits but cannot be evaluated.
 */
#include "design/winding_buildup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogue/window_check.h"
#include "support/rig.h"
#include "support/screen_check.h"
#include "support/worked_design.h"

namespace trafoc {
namespace {

using test::designThroughWires;
using test::expectBackgrounds;
using test::expectForegrounds;
using test::expectScreen;
using test::makeRig;
using test::Rig;

// ---- The interleave question and the window check ----------------------------------------

std::unique_ptr<Rig> rigThroughWires(int core, double currentDensity) {
    auto rig = makeRig();
    designThroughWires(rig->dialogue.design, rig->dialogue.windings, core, currentDensity);
    // Works on the windings filled in just above, so the order matters; a test that changes turns
    // or diameters afterwards has to call it again.
    computeLayers(rig->dialogue.design, rig->dialogue.windings);
    rig->console.setTextScreen();
    return rig;
}

std::optional<FlowStage> askAndCheck(Rig& rig, std::string_view keys) {
    rig.type(keys);
    try {
        EXPECT_EQ(askInterleaving(rig.dialogue), FlowStage::CheckWindow);
        return checkWindow(rig.dialogue);
    } catch (const EndOfKeys&) {
        // The keys ran out while one of the two stages was still waiting. The empty result equals
        // no stage, so a test that expects one fails instead of ending in an exception.
        return std::nullopt;
    }
}

// The interleave question answered and the reserve of a design that fits, waiting for its
// acceptance.
constexpr std::string_view kWindowFits = R"(


 Pozadujete vinuti s proklady    <a/n>   ?  ano

 Rezerva vysky vinuti je  16.9  %

 Vyhovuje    <a/n>   ?


















)";
// One hexadecimal colour digit per column: e is yellow (14), f white (15), b light cyan (11). The
// three f at the end of row 3 cover the answer "ano".
constexpr std::string_view kWindowFitsForegrounds = R"(


eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeefff

bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb

eeeeeeeeeeeeeeeeeeeeee


















)";

TEST(WindowCheck, AcceptedWithInterleaves) {
    // RETURN counts as yes, and capitals and other letters are passed over. With "Axa" the
    // question skips A and x and takes a; the window check then skips N and x and takes RETURN.
    // Had A been accepted, the later a would have accepted the reserve and left keys in the
    // keyboard.
    for (const char* keys : {"a", "\r", "Axa"}) {
        SCOPED_TRACE(keys);
        auto rig = rigThroughWires(10, 3.2);
        EXPECT_EQ(askAndCheck(*rig, std::string(keys) + "Nx\r"),
                  FlowStage::ShowWindingPrescription);
        EXPECT_TRUE(rig->keyboard.empty());
        const ScreenModel& m = rig->console.model();
        expectScreen(m, kWindowFits);
        // The questions yellow, the answer white, the reserve light cyan, all on black.
        expectForegrounds(m, kWindowFitsForegrounds);
        EXPECT_EQ(test::backgroundMask(m), std::string(kTextRows, '\n'));
        const DesignState& d = rig->dialogue.design;
        // 100 * (9 - 7.48) / 9 = 16.8889, held rounded to three decimals and shown as 16.9.
        EXPECT_EQ(d.buildReserve, 16.889);
        EXPECT_NEAR(d.windingBuild, 7.48, 1e-6);
        EXPECT_EQ(rig->dialogue.windings[0].interleaveCount, 16);
        EXPECT_EQ(rig->dialogue.windings[1].interleaveCount, 3);
        EXPECT_EQ(rig->display.beeps, 0);
    }
}

TEST(WindowCheck, NoInterleavesRemovesThemAll) {
    auto rig = rigThroughWires(10, 3.2);
    EXPECT_EQ(askAndCheck(*rig, "n\r"), FlowStage::ShowWindingPrescription);
    EXPECT_EQ(rig->row(3), " Pozadujete vinuti s proklady    <a/n>   ?  ne");
    const WindingSet& w = rig->dialogue.windings;
    for (int k = 0; k <= 1; ++k) {
        EXPECT_EQ(w[k].interleaveCount, 0);
        EXPECT_EQ(w[k].interleaveThickness, 0);
    }
    // The interleaves took 0.78 of the build of 7.48 in the accepted design.
    EXPECT_NEAR(rig->dialogue.design.windingBuild, 6.7, 1e-6);
    // round3(100 * (9 - 6.7) / 9) = 25.556, shown to one decimal.
    EXPECT_EQ(rig->row(5), " Rezerva vysky vinuti je  25.6  %");
}

TEST(WindowCheck, RejectedGoesBackToTheFluxDensityOnAClearedScreen) {
    auto rig = rigThroughWires(10, 3.2);
    const double inputPower = rig->dialogue.design.inputPower;
    const double coreLoss = rig->dialogue.design.coreLoss;
    EXPECT_EQ(askAndCheck(*rig, "an"), FlowStage::AskFluxDensity);
    EXPECT_EQ(rig->screen(), std::string(25, '\n'));
    EXPECT_EQ(rig->console.row(), 2);
    EXPECT_EQ(rig->console.column(), 1);
    // Compared without a tolerance, because refusing the reserve must leave these figures
    // untouched.
    EXPECT_EQ(rig->dialogue.design.inputPower, inputPower);
    EXPECT_EQ(rig->dialogue.design.coreLoss, coreLoss);
}

TEST(WindowCheck, TooSmallNamesTheCoreAndTheMissingShare) {
    auto rig = rigThroughWires(9, 2.604);
    // The a answers the question; no acceptance is asked when the window is too small, so x is
    // passed over and RETURN leaves the message.
    EXPECT_EQ(askAndCheck(*rig, "ax\r"), FlowStage::SelectCore);
    EXPECT_TRUE(rig->keyboard.empty());
    const ScreenModel& m = rig->console.model();
    expectScreen(m, R"(


 Pozadujete vinuti s proklady    <a/n>   ?  ano


 Male okenko jadra cislo 9  ( chybi 29.2 % )

 Zvolte vetsi jadro !

  Dale klavesou <RETURN>















)");
    // The core white, the advice yellow, the RETURN prompt white on red.
    expectForegrounds(m, R"(


eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeefff


ffffffffffffffffffffffffffffffffffffffffffff

eeeeeeeeeeeeeeeeeeeee

effffffffffffffffffffffff















)");
    expectBackgrounds(m, R"(









0444444444444444444444444















)");
    EXPECT_EQ(rig->display.beeps, 1);
    // The windings and the secondary power stay for the next core choice.
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 12);
    EXPECT_EQ(rig->dialogue.windings[1].voltage, 12);
}

TEST(WindowCheck, CoreNumberShownAsEntered) {
    auto rig = rigThroughWires(9, 2.604);
    rig->dialogue.design.coreNumber = 8.5;  // entered 8.5, row 9 in use
    askAndCheck(*rig, "a\r");
    // The missing share is the same 29.2 % as for core 9 above: coreNumber changes only the number
    // printed, not the window measured.
    EXPECT_EQ(rig->row(6), " Male okenko jadra cislo 8.5  ( chybi 29.2 % )");
}

TEST(WindowCheck, BuildTooHighToRepresentLacksAHundredPerCent) {
    auto rig = rigThroughWires(10, 3.2);
    WindingSet& w = rig->dialogue.windings;
    // A double ends near 1.8e308, so doubling this value is already enough to overflow.
    w[1].turns = 1e308;  // finite turns whose layers overflow
    w[1].wireDiameter = 3.3;
    w[1].insulatedDiameter = 3.12;
    computeLayers(rig->dialogue.design, w);
    EXPECT_EQ(askAndCheck(*rig, "a\r"), FlowStage::SelectCore);
    EXPECT_EQ(rig->row(6), " Male okenko jadra cislo 10  ( chybi 100 % )");
    EXPECT_EQ(rig->screen().find("nan"), std::string::npos);
    EXPECT_EQ(rig->screen().find("inf"), std::string::npos);
}

TEST(WindowCheck, AcceptedDesignThatCannotBeEvaluatedGoesBackToTheSpecification) {
    auto rig = rigThroughWires(10, 3.2);
    // A secondary current so small that the operating resistance overflows.
    rig->dialogue.windings[1].current = 1e-310;
    // The current was changed after the layers were computed, so the window still fits and the
    // second a accepts the reserve. Only then does the evaluation fail: 12 V over 1e-310 A would
    // be 1.2e311, beyond a double. RETURN leaves the message.
    EXPECT_EQ(askAndCheck(*rig, "aa\r"), FlowStage::EnterSpecification);
    EXPECT_EQ(rig->row(7), " Vyhovuje    <a/n>   ?");
    EXPECT_EQ(rig->row(8), "");
    EXPECT_EQ(rig->row(9), " Vinuti c. 1 mimo rozsah vypoctu !");
    EXPECT_EQ(rig->row(11), " Zmente zadani vinuti !");
    EXPECT_EQ(rig->row(13), "  Dale klavesou <RETURN>");
    EXPECT_EQ(rig->display.beeps, 1);
}

}  // namespace
}  // namespace trafoc
