// Two ways an ordinary operator's action used to end in a wrong design or a trap: a decimal
// comma, and windings that no core of the table can carry.

#include <gtest/gtest.h>

#include <string>

#include "support/rig.h"

namespace trafoc {
namespace {

// Title, 220 V accepted, one secondary of 12 V and 1 A, core 10; then the flux density.
constexpr std::string_view kToFluxDensity = "\ra1\r12\r1\r10\r";

std::unique_ptr<test::Rig> runKeys(std::string_view keys, FlowStage expectedWaiting) {
    auto rig = test::makeRig();
    rig->type(keys);
    EXPECT_EQ(rig->runUntilKeysEnd(), expectedWaiting);
    return rig;
}

TEST(DecimalComma, AFluxDensityWithACommaGivesTheScreensOfAPoint) {
    for (std::string_view rest : {"", "3.2\r", "3.2\r\raa\r"}) {
        SCOPED_TRACE(rest);
        const std::string tail(rest);
        const auto point = test::makeRig();
        point->type(std::string(kToFluxDensity) + "1.2\r" + tail);
        const FlowStage waiting = point->runUntilKeysEnd();
        const auto comma = test::makeRig();
        comma->type(std::string(kToFluxDensity) + "1,2\r" + tail);
        EXPECT_EQ(comma->runUntilKeysEnd(), waiting);
        EXPECT_EQ(comma->dialogue.design.fluxDensity, 1.2);
        EXPECT_EQ(comma->dialogue.design.turnsPerVolt, point->dialogue.design.turnsPerVolt);
        EXPECT_TRUE(comma->dialogue.windings == point->dialogue.windings);
        // The echo, while it stands on the screen, shows what was typed; every other cell is
        // the same.
        std::string pointScreen = point->screen();
        if (const std::size_t at = pointScreen.find("? 1.2"); at != std::string::npos)
            pointScreen[at + 3] = ',';
        EXPECT_EQ(comma->screen(), pointScreen);
    }
}

TEST(DecimalComma, ACurrentDensityWithACommaIsTaken) {
    const auto rig = runKeys(std::string(kToFluxDensity) + "1.2\r3,5\r", FlowStage::SizeConductors);
    EXPECT_EQ(rig->dialogue.design.currentDensity, 3.5);
    EXPECT_EQ(rig->display.beeps, 0);
}

// 10 MV primary, one secondary of 12 V and 1 A, core 36 at 1.6 T and 5 A/mm2, interleaved.
constexpr std::string_view kNoCoreCanCarry = "\rn10000000\ra1\r12\r1\r36\r1.6\r5\r\ra";

TEST(NoCoreCanCarry, SaysSoAndGoesBackToTheWindingEntry) {
    auto rig = runKeys(kNoCoreCanCarry, FlowStage::CheckWindow);
    const std::string screen = rig->screen();
    EXPECT_NE(screen.find(" Male okenko jadra cislo 36  ( chybi 82.59999999999999 % )\n\n"
                          " Zadani nelze navinout na zadne jadro !\n"
                          " Zmente zadani vinuti !\n\n"
                          "  Dale klavesou <RETURN>"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Zvolte vetsi jadro"), std::string::npos);
    // Both advice lines in yellow.
    int advice = 0;
    for (int r = 1; r <= kTextRows; ++r) {
        if (rig->row(r) == " Zadani nelze navinout na zadne jadro !" ||
            rig->row(r) == " Zmente zadani vinuti !") {
            EXPECT_EQ(rig->cell(r, 2).foreground, 14) << "row " << r;
            ++advice;
        }
    }
    EXPECT_EQ(advice, 2);

    // RETURN: the winding entry, which offers the kept primary voltage to change.
    rig->type("\r");
    EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::CheckWindow), FlowStage::EnterSpecification);
    EXPECT_EQ(rig->row(4), " Primarni napeti je  10000000 V / 50 Hz");
}

TEST(NoCoreCanCarry, AWindowThatALargerCoreMendsStillOffersTheCoreTable) {
    // Core 9 at 1.2 T and 2.604 A/mm2 lacks 29.2 %; a larger core holds the windings.
    auto rig = runKeys("\ra1\r12\r1\r9\r1.2\r2.604\r\ra\r", FlowStage::SelectCore);
    EXPECT_EQ(rig->row(1).substr(0, 31), "        Sekundarni vykon  PS = ");
}

}  // namespace
}  // namespace trafoc
