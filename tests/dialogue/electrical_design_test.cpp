/*
 * Plays an operator's session with the electrical design on a test rig: keys are queued, the
 * dialogue's stages run on them, and the screen, colours, beeps and stored design are compared
 * with worked figures. One group of tests puts a finished specification into the rig, calls
 * startElectricalDesign for the input power and loss estimate, then lets runWith carry the later
 * stages, so that order has to stay. The other group types everything from the title screen and
 * lets the rig follow the flow itself. Design, windings and screen live in the rig, so a second
 * run on the same rig continues where the first one stopped.
 */
#include "dialogue/electrical_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "design/electrical_design.h"
#include "dialogue/window_check.h"
#include "support/rig.h"
#include "support/screen_check.h"
#include "support/worked_design.h"
#include "tables/wire_table.h"

namespace trafoc {
namespace {

using test::expectBackgrounds;
using test::expectForegrounds;
using test::expectScreen;
using test::makeRig;
using test::placed;
using test::Rig;
using test::specifyWorkedDesign;

// ---- The design screen -------------------------------------------------------------------

std::unique_ptr<Rig> workedRig(int core = 10) {
    // The rig is returned by pointer so that a test can go on reading its screen and state after
    // the run.
    auto rig = makeRig();
    specifyWorkedDesign(rig->dialogue.design, rig->dialogue.windings, core);
    // No earlier stage runs in these tests, so the console is put into its text screen here,
    // before startElectricalDesign writes its first row.
    rig->console.setTextScreen();
    return rig;
}

// Runs the stages of the design screen from the flux-density question with the keys, through
// the window check, and returns the first stage that leaves them; nullopt when the keys ran out.
std::optional<FlowStage> runWith(Rig& rig, FlowStage first, std::string_view keys) {
    // All keys are queued before the first stage runs. A stage that asks for a key when none is
    // left throws EndOfKeys, which freezes the screen at that question for the test to read.
    rig.type(keys);
    try {
        // The flux-density stage runs once, outside the loop, and asks again by itself after a
        // refused entry. It is missing from the loop condition on purpose: a later stage that
        // sends the operator back to it ends the run and is returned to the test.
        FlowStage stage = runStage(rig.dialogue, first);
        while (stage == FlowStage::ShowTurns || stage == FlowStage::AskCurrentDensity ||
               stage == FlowStage::SizeConductors || stage == FlowStage::AskInterleaving ||
               stage == FlowStage::CheckWindow)
            stage = runStage(rig.dialogue, stage);
        // Reached for a stage outside the design screen, such as StartUp, EnterSpecification or
        // SelectCore, or for a return to AskFluxDensity. That stage is reported but not run, so
        // the screen still shows what the last stage left.
        return stage;
    } catch (const EndOfKeys&) {
        // Running out of keys is an expected end, not a failure; the empty result tells it apart
        // from a stage that handed over to another one.
        return std::nullopt;
    }
}

// Looks for the spellings in which an infinite or undefined number could be printed. They are
// matched as plain substrings anywhere on the screen, so a label containing one of them would
// count as well.
bool noInfinityOrNaNOn(const std::string& screen) {
    for (const char* word : {"inf", "INF", "nan", "NAN", "NaN"}) {
        if (screen.find(word) != std::string::npos) return false;
    }
    return true;
}

bool showsNoInfinityOrNaN(const Rig& rig) { return noInfinityOrNaNOn(rig.screen()); }

// The reference run for core 10. The figures hang together: 220 V times 10.427 turns per volt is
// 2293.94, shown as 2294 turns. No key follows the current density, so the run stops with the
// whole screen still standing.
TEST(DesignScreen, WorkedDesignAsTabled) {
    auto rig = workedRig();
    ASSERT_EQ(startElectricalDesign(rig->dialogue), FlowStage::AskFluxDensity);
    // Stops at the RETURN wait below the wire diameters.
    EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.2\r3.2\r"), std::nullopt);
    const ScreenModel& m = rig->console.model();
    expectScreen(m, R"(
 Primarni prikon :                       17.143            [W]

 Doporucene syceni jadra :               1.0 - 1.6         [T]

 Zvolte syceni jadra                   ? 1.2

 Pocet zavitu na 1 V  :                  10.427            [zav]


 Pocet zavitu prim. vinuti:       n 0    2294              [zav]

 Pocet zavitu sek. vinuti :       n 1    147               [zav]

 Doporucena proudova hustota :           3.2               [A/mm2]

 Zvolte proud.hustotu  < 3.2 - 5 >     ? 3.2               [A/mm2]

 Prumery vodicu :            d 0         0.190             [mm]
                             d 1         0.630             [mm]
  Dale klavesou <RETURN>





)");
    // Labels and figures light cyan, units light green, winding names white, the questions and
    // entries yellow, the RETURN prompt white on red.
    expectForegrounds(m, R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaaaa

bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaa

eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaaaaaa


bbbbbbbbbbbbbbbbbbbbbbbbbbbffffffffffbbbbbbbbbaaaaaaaaaaaaaaaaaa

bbbbbbbbbbbbbbbbbbbbbbbbbbbfffffffffffbbbbbbbaaaaaaaaaaaaaaaaaaa

bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaaaaaaaaaaaa

eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeaaaaaaaaaaaaaaaaaaaaaa

bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaaaaaaaaaaaaaaaa
affffffffffffffffffffffff





)");
    // Each character is the colour number of one cell as a hexadecimal digit, as in the foreground
    // picture: 4 is red, 0 black. The red begins in column 2, one blank before the text of the
    // prompt.
    expectBackgrounds(m, R"(



















0444444444444444444444444





)");

    // The typed densities have to be stored as entered, and the primary current rounded to three
    // decimals, hence the exact comparisons.
    const DesignState& d = rig->dialogue.design;
    EXPECT_EQ(d.fluxDensity, 1.2);
    EXPECT_EQ(d.currentDensity, 3.2);
    EXPECT_EQ(rig->dialogue.windings[0].current, 0.092);
    EXPECT_EQ(rig->display.beeps, 0);
}

// 1.61 lies just above the upper limit, while 1.6 itself is taken. 1e-320 is positive, so a plain
// test for more than zero would let it pass, yet dividing by a number that small overflows a
// double. Text that is no number is refused in the same way.
TEST(DesignScreen, RefusedFluxDensitiesAreAskedAgainBelowWithoutAWord) {
    for (const char* refused : {"1.61", "0", "-1", "1e-320", "abc"}) {
        SCOPED_TRACE(refused);
        auto rig = workedRig();
        startElectricalDesign(rig->dialogue);
        runWith(*rig, FlowStage::AskFluxDensity, std::string(refused) + "\r1.6\r");
        // The refused entry stays on row 5. The recommendation follows on row 7 and the new
        // question on row 9, four rows below the first, so the turns per volt move down to row 11.
        EXPECT_EQ(rig->row(5),
                  placed({{1, " Zvolte syceni jadra"}, {40, "? " + std::string(refused)}}));
        EXPECT_EQ(rig->row(6), "");
        EXPECT_EQ(rig->row(7),
                  placed({{1, " Doporucene syceni jadra :"}, {42, "1.0 - 1.6"}, {60, "[T]"}}));
        EXPECT_EQ(rig->row(9), placed({{1, " Zvolte syceni jadra"}, {40, "? 1.6"}}));
        EXPECT_EQ(rig->row(11).substr(0, 24), " Pocet zavitu na 1 V  : ");
        EXPECT_EQ(rig->dialogue.design.fluxDensity, 1.6);
        // A refused flux density is silent, unlike a refused current density, which beeps and
        // prints a range message.
        EXPECT_EQ(rig->display.beeps, 0);
        EXPECT_TRUE(showsNoInfinityOrNaN(*rig));
    }
}

// The lower figure of the advice, 1.0 T, is no limit: 0.5 T is accepted at the first question, so
// the turns per volt follow on row 7 without a second question.
TEST(DesignScreen, LowFluxDensityBelowTheAdviceIsTaken) {
    auto rig = workedRig();
    startElectricalDesign(rig->dialogue);
    runWith(*rig, FlowStage::AskFluxDensity, "0.5\r");
    EXPECT_EQ(rig->dialogue.design.fluxDensity, 0.5);
    EXPECT_EQ(rig->row(7).substr(0, 24), " Pocet zavitu na 1 V  : ");
}

// Owns the rig, so the screen and the design outlive the helper that made them. The stage is empty
// when the run stopped at a wait for keys.
struct CurrentDensityRun {
    std::unique_ptr<Rig> rig;
    std::optional<FlowStage> stage;
};

// Fixes core 10 at 1.2 T, for which the exact recommendation is 3.196, shown as 3.2. The entries
// therefore start at the current-density question.
CurrentDensityRun currentDensityRun(std::string_view entries) {
    CurrentDensityRun run{workedRig(), std::nullopt};
    startElectricalDesign(run.rig->dialogue);
    run.stage = runWith(*run.rig, FlowStage::AskFluxDensity, "1.2\r" + std::string(entries));
    return run;
}

// Both ends of the range are accepted, and the lower end is the exact recommendation, not the
// rounded figure in the question.
TEST(DesignScreen, CurrentDensityBoundsAndTheRangeMessage) {
    struct Case {
        const char* entry;
        bool accepted;
    };
    // With a recommendation of 3.196, the entry 3.196 passes although the question shows 3.2, and
    // 3.195 fails by 0.001. At the upper end 5 passes and 5.01 fails. Zero lies below the range
    // here; a later test covers it where the range itself starts at 0.
    const Case cases[] = {{"3.196", true}, {"5", true},     {"3.195", false},
                          {"3.1", false},  {"5.01", false}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto run = currentDensityRun(std::string(c.entry) + "\r");
        Rig& rig = *run.rig;
        EXPECT_EQ(rig.row(16), placed({{1, " Zvolte proud.hustotu  < 3.2 - 5 >"},
                                       {40, "? " + std::string(c.entry)},
                                       {60, "[A/mm2]"}}));
        if (c.accepted) {
            // An exact comparison: the dialogue must read the typed text into the same double as
            // the standard conversion does.
            EXPECT_EQ(rig.dialogue.design.currentDensity, std::stod(c.entry));
            EXPECT_EQ(rig.row(18).substr(0, 17), " Prumery vodicu :");
            EXPECT_EQ(rig.display.beeps, 0);
        } else {
            // After a refusal the message stands two rows below the question, the recommendation
            // two rows below that, and the question again on row 22, six rows under the first.
            EXPECT_EQ(rig.row(17), "");
            EXPECT_EQ(rig.row(18), " Zadana hodnota mimo rozsah !");
            EXPECT_EQ(rig.cell(18, 2).foreground, 12);
            EXPECT_EQ(rig.row(19), "");
            // The recommendation again, not computed anew.
            EXPECT_EQ(
                rig.row(20),
                placed({{1, " Doporucena proudova hustota :"}, {41, " 3.2"}, {60, "[A/mm2]"}}));
            EXPECT_EQ(rig.cell(20, 2).foreground, 11);
            EXPECT_EQ(rig.row(22).substr(0, 34), " Zvolte proud.hustotu  < 3.2 - 5 >");
            EXPECT_EQ(rig.display.beeps, 1);
        }
    }
}

TEST(DesignScreen, ShownRecommendationRoundedDownIsRefusedUntilTheExactValue) {
    // Core 9 at 1.2 T recommends 2.604, shown as 2.6.
    auto rig = workedRig(9);
    startElectricalDesign(rig->dialogue);
    // The figure on the screen is 2.6, but the limit is 2.604, so typing what is shown fails with
    // one beep. Only the second entry reaches the stored design.
    runWith(*rig, FlowStage::AskFluxDensity, "1.2\r2.6\r2.604\r");
    EXPECT_EQ(rig->dialogue.design.recommendedCurrentDensity, 2.604);
    EXPECT_NE(rig->screen().find(" Zvolte proud.hustotu  < 2.6 - 5 >"), std::string::npos);
    EXPECT_NE(rig->screen().find(" Zadana hodnota mimo rozsah !"), std::string::npos);
    EXPECT_EQ(rig->dialogue.design.currentDensity, 2.604);
    EXPECT_EQ(rig->display.beeps, 1);
}

TEST(DesignScreen, RecommendationAboveFiveGoesBackToTheFluxDensity) {
    // Core 31 at 1.6 T recommends about 5.5 A/mm2: no current density can be taken.
    auto rig = makeRig();
    specifyWorkedDesign(rig->dialogue.design, rig->dialogue.windings, 31);
    // Power and winding are changed together: 60 V times 10 A is 600 W. The input power starts
    // from the secondary power, so the two must agree.
    rig->dialogue.design.secondaryPower = 600;
    rig->dialogue.windings[1] = {60, 10};
    rig->console.setTextScreen();
    startElectricalDesign(rig->dialogue);
    // Copied after startElectricalDesign, so it holds the computed input power. The end of the
    // test compares with it to show that going back does not work it out anew.
    const DesignState before = rig->dialogue.design;

    // The allowed range would run from about 5.5 up to 5 and is empty, so even the entry 5 is
    // refused. Asking for a current density again could never succeed; the stage hands back
    // AskFluxDensity instead, and runWith returns it.
    EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.6\r5\r"), FlowStage::AskFluxDensity);
    EXPECT_GT(rig->dialogue.design.recommendedCurrentDensity, 5);
    EXPECT_EQ(rig->display.beeps, 1);
    // The rows are counted back from the cursor, which stands two rows below the message and four
    // below the question.
    EXPECT_EQ(rig->row(rig->console.row() - 2), " Zadana hodnota mimo rozsah !");
    EXPECT_EQ(rig->row(rig->console.row() - 4).substr(0, 34), " Zvolte proud.hustotu  < 5.5 - 5 >");

    // The flux-density dialogue continues below the message, as after a refused flux density
    // (the screen scrolls on; find the message again).
    EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.2\r"), std::nullopt);
    // The last match is kept, since the newest message is the one the dialogue went on from. The
    // assertion below stops the test if none is found, because the row numbers after it would then
    // mean nothing.
    int message = 0;
    for (int r = 1; r <= 24; ++r) {
        if (rig->row(r) == " Zadana hodnota mimo rozsah !") message = r;
    }
    ASSERT_GT(message, 0);
    EXPECT_EQ(rig->row(message + 1), "");
    EXPECT_EQ(rig->row(message + 2), "");
    EXPECT_EQ(rig->row(message + 3),
              placed({{1, " Doporucene syceni jadra :"}, {42, "1.0 - 1.6"}, {60, "[T]"}}));
    EXPECT_EQ(rig->row(message + 5), placed({{1, " Zvolte syceni jadra"}, {40, "? 1.2"}}));
    EXPECT_EQ(rig->dialogue.design.inputPower, before.inputPower);
    EXPECT_EQ(rig->dialogue.design.fluxDensity, 1.2);
}

// The rounding in numbers: 0.001 W / 0.92 is 0.001087 W, which becomes 0.001 W at three decimals,
// so nothing is left over for losses. With a lower limit of 0 a plain range test would accept an
// entry of 0, and the wire section would then be divided by zero; the density has to be above zero
// as well.
TEST(DesignScreen, RecommendationOfZeroRefusesZeroAndAcceptsAPositiveDensity) {
    // 1 mW on a core of efficiency 0.92: the input power rounds to the secondary power, the
    // loss estimate is 0 and the recommendation 0.000.
    auto rig = makeRig();
    specifyWorkedDesign(rig->dialogue.design, rig->dialogue.windings, 36);
    rig->dialogue.design.secondaryPower = 0.001;
    rig->dialogue.windings[1] = {1, 0.001};
    rig->console.setTextScreen();
    startElectricalDesign(rig->dialogue);
    runWith(*rig, FlowStage::AskFluxDensity, "1.2\r0\r1\r");
    const DesignState& d = rig->dialogue.design;
    EXPECT_EQ(d.recommendedCurrentDensity, 0);
    EXPECT_EQ(d.currentDensity, 1);
    EXPECT_EQ(rig->display.beeps, 1);
    EXPECT_NE(rig->screen().find(" Zvolte proud.hustotu  < 0.0 - 5 >"), std::string::npos);
    EXPECT_NE(rig->screen().find(" Zadana hodnota mimo rozsah !"), std::string::npos);
    // The primary current is only millionths of an ampere, yet the winding still gets a real wire
    // and not a diameter of 0.
    EXPECT_EQ(rig->dialogue.windings[0].wireDiameter, 0.03);
    EXPECT_TRUE(showsNoInfinityOrNaN(*rig));
}

// As a current density 1e-320 is accepted here, being above zero and above the recommendation of
// 0. The wire it calls for is beyond any size, so it must end in the overload warning and not in a
// printed infinity. The last RETURN leaves that warning.
TEST(DesignScreen, TinyCurrentDensityOnAZeroRecommendationIsAnOverload) {
    auto rig = makeRig();
    specifyWorkedDesign(rig->dialogue.design, rig->dialogue.windings, 36);
    rig->dialogue.design.secondaryPower = 0.001;
    rig->dialogue.windings[1] = {1, 0.001};
    rig->console.setTextScreen();
    startElectricalDesign(rig->dialogue);
    EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.2\r1e-320\r\r"), FlowStage::StartUp);
    EXPECT_EQ(rig->row(6), placed({{23, "Velka proudova zatez vinuti c. 1"}}));
    EXPECT_TRUE(showsNoInfinityOrNaN(*rig));
}

// The overload warning: its heading and text yellow, the RETURN prompt white on red.
constexpr std::string_view kOverloadOfThePrimary = R"(


                              P O Z O R  !!!


                      Velka proudova zatez vinuti c. 0
                      Vodic vychazi > 3mm

                      Rozdelte zatez na vice vinuti !

                            Dale klavesou <RETURN>














)";
// Differs from the screen above in the winding number alone, which is why both share the colour
// pictures below.
constexpr std::string_view kOverloadOfTheSecondary = R"(


                              P O Z O R  !!!


                      Velka proudova zatez vinuti c. 1
                      Vodic vychazi > 3mm

                      Rozdelte zatez na vice vinuti !

                            Dale klavesou <RETURN>














)";
constexpr std::string_view kOverloadForegrounds = R"(


eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee


eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

eeeeeeeeeeeeeeeeeeeeeeeeeeeffffffffffffffffffffffff














)";
// Red lies behind the RETURN prompt and nowhere else on the screen.
constexpr std::string_view kOverloadBackgrounds = R"(










000000000000000000000000000444444444444444444444444














)";

// Each case overloads one winding at 3.2 A/mm2. Drawing 17.143 W at 0.5 V takes at least 34 A, a
// section of about 10.7 mm2 and a wire of about 3.7 mm. A secondary of 40 A needs 12.5 mm2, about
// 4 mm. Both exceed the 3 mm named in the warning.
TEST(DesignScreen, OverloadWarningNamesTheWindingAndHandsStartUpBack) {
    struct Case {
        double primary;
        double secondaryCurrent;
        int winding;
        std::string_view screen;
    };
    const Case cases[] = {{0.5, 1, 0, kOverloadOfThePrimary},
                          {220, 40, 1, kOverloadOfTheSecondary}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winding);
        auto rig = workedRig();
        rig->dialogue.windings[0].voltage = c.primary;
        rig->dialogue.windings[1].current = c.secondaryCurrent;
        // Keeps the power equal to volts times amperes: 40 A at 12 V is 480 W.
        rig->dialogue.design.secondaryPower = 12 * c.secondaryCurrent;
        startElectricalDesign(rig->dialogue);
        // Keys other than RETURN are ignored at the warning.
        EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.2\r3.2\rxa \r"), FlowStage::StartUp);
        // The x, the a and the blank were read and dropped, and the RETURN after them left the
        // warning; a key still queued would mean that the wait ended too early.
        EXPECT_TRUE(rig->keyboard.empty());
        const ScreenModel& m = rig->console.model();
        expectScreen(m, c.screen);
        expectForegrounds(m, kOverloadForegrounds);
        expectBackgrounds(m, kOverloadBackgrounds);
        EXPECT_EQ(rig->display.beeps, 1);
        // Nothing of the pass runs after the warning: the windings after the failing one are
        // not sized and no build-up is worked out.
        for (int k = c.winding; k <= 1; ++k) EXPECT_EQ(rig->dialogue.windings[k].wireDiameter, 0);
        // Layers belong to the build-up, which comes after the wire sizes, so 0 shows that the
        // pass stopped at the warning.
        EXPECT_EQ(rig->dialogue.windings[0].layers, 0);
    }
}

// The primary is checked as soon as its turns are shown. The run stops there, before the secondary
// row is written and before a current density is recommended.
TEST(DesignScreen, PrimaryWithoutATurnGoesBackToTheSpecification) {
    // 0.1 V on core 36 at 1.6 T: 0.087 turns, rounded to none.
    auto rig = workedRig(36);
    rig->dialogue.windings[0].voltage = 0.1;
    startElectricalDesign(rig->dialogue);
    // The x is ignored at the prompt; the RETURN after it leads back to the winding entry, where
    // the voltage can be raised.
    EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.6\rx\r"), FlowStage::EnterSpecification);
    EXPECT_EQ(rig->dialogue.windings[0].turns, 0);
    EXPECT_EQ(
        rig->row(10),
        placed({{1, " Pocet zavitu prim. vinuti:"}, {35, "n 0"}, {41, " 0 "}, {60, "[zav]"}}));
    EXPECT_EQ(rig->row(11), "");
    EXPECT_EQ(rig->row(12), " Pocet zavitu prim. vinuti je 0 !");
    EXPECT_EQ(rig->row(13), "");
    EXPECT_EQ(rig->row(14), " Zvyste primarni napeti !");
    EXPECT_EQ(rig->row(15), "");
    EXPECT_EQ(rig->row(16), "  Dale klavesou <RETURN>");
    EXPECT_EQ(rig->cell(12, 2).foreground, 15);
    EXPECT_EQ(rig->cell(14, 2).foreground, 14);
    EXPECT_EQ(rig->display.beeps, 1);
    EXPECT_EQ(rig->screen().find("sek. vinuti"), std::string::npos);
    EXPECT_EQ(rig->dialogue.design.recommendedCurrentDensity, 0);  // not reached
}

// At about 10.4 turns per volt, 1e308 V would need 1e309 turns, more than the largest double of
// about 1.8e308. The message names the winding whose turns overflow, and it stands on row 7, where
// the turns per volt would otherwise appear.
TEST(DesignScreen, VoltagesBeyondRepresentableTurnsGoBackToTheSpecification) {
    struct Case {
        double primary;
        double secondary;
        const char* message;
    };
    const Case cases[] = {{1e308, 12, " Vinuti c. 0 mimo rozsah vypoctu !"},
                          {220, 1e308, " Vinuti c. 1 mimo rozsah vypoctu !"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto rig = workedRig();
        rig->dialogue.windings[0].voltage = c.primary;
        // The current is 12 W divided by the voltage, so the winding still agrees with the
        // secondary power of 12 W: 1e308 V goes with 1.2e-307 A.
        rig->dialogue.windings[1] = {c.secondary, 12 / c.secondary};
        startElectricalDesign(rig->dialogue);
        EXPECT_EQ(runWith(*rig, FlowStage::AskFluxDensity, "1.2\r\r"),
                  FlowStage::EnterSpecification);
        EXPECT_EQ(rig->row(6), "");
        EXPECT_EQ(rig->row(7), c.message);
        EXPECT_EQ(rig->row(9), " Zmente zadani vinuti !");
        EXPECT_EQ(rig->row(11), "  Dale klavesou <RETURN>");
        EXPECT_EQ(rig->display.beeps, 1);
        EXPECT_TRUE(showsNoInfinityOrNaN(*rig));
        // Nothing of the refused pass is kept.
        EXPECT_EQ(rig->dialogue.design.turnsPerVolt, 0);
        // In the second case the primary alone would have come out at a normal 2294 turns. It
        // stays 0 too, so the results are stored only once every winding has passed.
        EXPECT_EQ(rig->dialogue.windings[0].turns, 0);
        EXPECT_EQ(rig->dialogue.windings[1].turns, 0);
    }
}

// The refusal comes from startElectricalDesign itself, so no later stage runs. The input power of
// 0 W is still shown above the message.
TEST(DesignScreen, NoSecondaryPowerIsRefusedBeforeAnyLossIsShared) {
    auto rig = workedRig();
    rig->dialogue.design.secondaryPower = 0;
    EXPECT_EQ(startElectricalDesign(rig->dialogue), FlowStage::TitleReturnPrompt);
    EXPECT_EQ(rig->row(1), placed({{1, " Primarni prikon :"}, {41, " 0 "}, {60, "[W]"}}));
    EXPECT_EQ(rig->row(2), "");
    EXPECT_EQ(rig->row(3), " Program neresi PS = 0 W");
    EXPECT_EQ(rig->cell(3, 2).foreground, 12);
    EXPECT_EQ(rig->display.beeps, 1);
}

TEST(DesignScreen, SevenSecondariesScrollAndKeepTheirColumns) {
    auto rig = workedRig(24);
    WindingSet& w = rig->dialogue.windings;
    // The voltages 6, 12 and so on up to 42 V add up to 168 V; at 0.5 A each that makes the 84 W
    // set below.
    w.secondaryCount = 7;
    for (int k = 1; k <= 7; ++k) w[k] = {6.0 * k, 0.5};
    rig->dialogue.design.secondaryPower = 84;
    startElectricalDesign(rig->dialogue);
    // 5 is the upper end of the range, so it is accepted whatever recommendation up to 5 this core
    // gives.
    runWith(*rig, FlowStage::AskFluxDensity, "1.2\r5\r");
    // The last rows: the seven secondary wires and the RETURN prompt on the bottom scroll row.
    EXPECT_EQ(rig->row(24), "  Dale klavesou <RETURN>");
    for (int k = 1; k <= 7; ++k) {
        // Winding 1 is on row 17 and winding 7 on row 23, directly above the prompt. The name
        // starts in column 30, and the unit in column 60 must be the last text of the row.
        const std::string row = rig->row(16 + k);
        EXPECT_EQ(row.substr(29, 4), "d " + std::to_string(k) + " ") << row;
        EXPECT_EQ(row.substr(59), "[mm]");
    }
    EXPECT_EQ(rig->row(25), "");
}

TEST(StartElectricalDesign, FreshInputPowerAndEstimateFromTheNewCore) {
    auto rig = workedRig(9);
    // Values left over from an earlier core. Both must be overwritten, otherwise a change of core
    // would carry on with the old losses.
    rig->dialogue.design.inputPower = 99;
    rig->dialogue.design.coreLoss = 99;
    EXPECT_EQ(startElectricalDesign(rig->dialogue), FlowStage::AskFluxDensity);
    EXPECT_EQ(rig->dialogue.design.inputPower, 17.143);
    // Half of the difference between input and secondary power: (17.143 - 12) / 2 = 2.5715.
    EXPECT_DOUBLE_EQ(rig->dialogue.design.coreLoss, 2.5715);
    // The cursor is left at the start of row 2, from where the flux-density stage writes on.
    EXPECT_EQ(rig->console.row(), 2);
    EXPECT_EQ(rig->console.column(), 1);
}

// ---- Whole runs from the title screen ----------------------------------------------------

// The keys of a run, one entry or answer per piece.
std::string keys(std::initializer_list<const char*> pieces) {
    // The pieces are joined with nothing between them. A typed entry therefore carries its own
    // RETURN, while the one-key answers a and n stand without one.
    std::string all;
    for (const char* piece : pieces) all += piece;
    return all;
}

// The same worked design, but typed from the title screen: accept 220 V, one secondary of 12 V and
// 1 A, core 10, the two densities, RETURN below the diameters, then a for the interleaving and a
// for the window check.
TEST(ScriptedRun, TitleScreenToTheWindingPrescription) {
    auto rig = makeRig();
    rig->type(keys({"\r", "a", "1\r", "12\r", "1\r", "10\r", "1.2\r", "3.2\r", "\r", "a", "a"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowWindingPrescription);
    const DesignState& d = rig->dialogue.design;
    const WindingSet& w = rig->dialogue.windings;
    EXPECT_EQ(d.coreNumber, 10);
    EXPECT_EQ(d.inputPower, 17.143);
    EXPECT_DOUBLE_EQ(d.coreLoss, 2.5715);
    EXPECT_EQ(d.fluxDensity, 1.2);
    // The turns per volt are kept unrounded and the turns are worked out from them, so the value
    // is rounded here for the comparison.
    EXPECT_EQ(round3(d.turnsPerVolt), 10.427);
    EXPECT_EQ(d.recommendedCurrentDensity, 3.196);
    EXPECT_EQ(d.currentDensity, 3.2);
    EXPECT_EQ(w[0].turns, 2294);
    EXPECT_EQ(w[1].turns, 147);
    EXPECT_EQ(w[0].current, 0.092);
    EXPECT_EQ(w[0].wireDiameter, 0.19);
    EXPECT_EQ(w[1].wireDiameter, 0.63);
    EXPECT_EQ(w[0].layers, 17);
    EXPECT_EQ(w[1].layers, 4);
    // One interleave fewer than layers: 17 layers have 16 gaps between them, 4 layers have 3.
    EXPECT_EQ(w[0].interleaveCount, 16);
    EXPECT_EQ(w[1].interleaveCount, 3);
    // The build-up is compared with a small tolerance, the reserve, a figure of three decimals,
    // exactly.
    EXPECT_NEAR(d.windingBuild, 7.48, 1e-6);
    EXPECT_EQ(d.buildReserve, 16.889);
    EXPECT_EQ(rig->console.model().mode(), ScreenMode::Graphics);
}

// The n at the window check leads back to the flux density on a cleared screen. The rows are where
// they were the first time, but row 1 is empty because the input power is not shown again.
TEST(ScriptedRun, RejectedWindowCheckAsksTheFluxDensityAgainWithTheSameCore) {
    auto rig = makeRig();
    rig->type(
        keys({"\r", "a", "1\r", "12\r", "1\r", "10\r", "1.2\r", "3.2\r", "\r", "a", "n", "1.3\r"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::AskCurrentDensity);
    EXPECT_EQ(rig->row(1), "");
    EXPECT_EQ(rig->row(2), "");
    EXPECT_EQ(rig->row(3),
              placed({{1, " Doporucene syceni jadra :"}, {42, "1.0 - 1.6"}, {60, "[T]"}}));
    EXPECT_EQ(rig->row(5), placed({{1, " Zvolte syceni jadra"}, {40, "? 1.3"}}));
    EXPECT_EQ(rig->row(7).substr(0, 24), " Pocet zavitu na 1 V  : ");
    // Input power, loss estimate and core have to survive the rejection, since
    // startElectricalDesign does not run again on this path.
    EXPECT_EQ(rig->dialogue.design.inputPower, 17.143);
    EXPECT_DOUBLE_EQ(rig->dialogue.design.coreLoss, 2.5715);
    EXPECT_EQ(rig->dialogue.design.fluxDensity, 1.3);
    EXPECT_EQ(rig->dialogue.design.chosenCore.ironSection, 4);
}

// When the window is too small there is no question to answer, just a RETURN to the core table.
TEST(ScriptedRun, TooSmallWindowGoesBackToTheCoreTable) {
    auto rig = makeRig();
    rig->type(keys({"\r", "a", "1\r", "12\r", "1\r", "9\r", "1.2\r", "2.604\r", "\r", "a", "\r"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::SelectCore);
    EXPECT_EQ(rig->row(1).substr(0, 31), "        Sekundarni vykon  PS = ");
    // Power and windings are kept, so the operator picks another core without entering them again.
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 12);
    EXPECT_EQ(rig->dialogue.windings[1].voltage, 12);
}

TEST(ScriptedRun, OverloadRestartsFromTheTitleScreenWith220Volts) {
    auto rig = makeRig();
    // Primary changed to 110 V; one secondary of 1 V and 100 A needs a 5 mm conductor.
    rig->type(keys({"\r", "n", "110\r", "a", "1\r", "1\r", "100\r", "23\r", "1.2\r", "3\r"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::SizeConductors);
    EXPECT_EQ(rig->row(6), placed({{23, "Velka proudova zatez vinuti c. 1"}}));
    EXPECT_EQ(rig->dialogue.windings[0].voltage, 110);

    rig->type("\r");  // leaves the warning: the title screen again
    EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::AskFluxDensity), FlowStage::AskFluxDensity);
    rig->type(keys({"\r", "\r"}));
    // Running from StartUp resets the whole design: the primary is back at 220 V instead of the
    // 110 V typed before, and core, densities, currents and turns are 0.
    EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::StartUp), FlowStage::EnterSpecification);
    EXPECT_EQ(rig->row(4), " Primarni napeti je  220 V / 50 Hz");
    const DesignState& d = rig->dialogue.design;
    EXPECT_EQ(d.fluxDensity, 0);
    EXPECT_EQ(d.coreNumber, 0);
    EXPECT_EQ(d.inputPower, 0);
    EXPECT_EQ(rig->dialogue.windings[1].current, 0);
    EXPECT_EQ(rig->dialogue.windings[0].turns, 0);
}

// The turns follow from the 0.87 turns per volt of this core at 1.6 T: at 1 T they rise to 0.87 x
// 1.6 = 1.39, and 100000 V then needs about 139000. A number too wide for its print picture is
// marked with a percent sign, which is all that may go wrong on the screens.
TEST(ScriptedRun, SixDigitTurnsShowOnlyThePictureOverflow) {
    // 100 kV on core 36 at 1 T: about 139000 primary turns of the thinnest wire still fit.
    auto rig = makeRig();
    rig->type(keys(
        {"\r", "n", "100000\r", "a", "1\r", "12\r", "1\r", "36\r", "1\r", "3\r", "\r", "a", "a"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowWindingPrescription);
    // Makes sure the case really has six digits; with fewer the search for the mark would prove
    // nothing.
    EXPECT_GE(rig->dialogue.windings[0].turns, 100000);
    const std::string prescription = rig->screen();
    EXPECT_NE(prescription.find('%'), std::string::npos) << prescription;
    EXPECT_TRUE(noInfinityOrNaNOn(prescription)) << prescription;

    rig->type("\r");
    // The run is taken up again at the stage that was waiting for the RETURN.
    EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::ShowWindingPrescription), FlowStage::ShowResults);
    const std::string results = rig->screen();
    EXPECT_NE(results.find('%'), std::string::npos) << results;
    EXPECT_TRUE(noInfinityOrNaNOn(results)) << results;
}

// The way back for a primary without a turn keeps the typed 0.1 V and offers it for change, in
// contrast to the overload, which starts afresh with 220 V. The figure is shown without its
// leading zero.
TEST(ScriptedRun, PrimaryWithoutATurnOffersThePrimaryVoltageAgain) {
    auto rig = makeRig();
    rig->type(keys({"\r", "n", "0.1\r", "a", "1\r", "12\r", "1\r", "36\r", "1.6\r", "\r"}));
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::EnterSpecification);
    EXPECT_EQ(rig->row(4), " Primarni napeti je  .1 V / 50 Hz");
}

TEST(ScriptedRun, ExtremeEntriesNeverShowInfinities) {
    struct Case {
        std::string keys;
        FlowStage waiting;
    };
    // In the first case 1e308 V times 1e-307 A is an ordinary 10 W, so nothing stops the run
    // before the turns are worked out. In the last one 0.01 V times 0.01 A is 0.0001 W, which is 0
    // at three decimals.
    const Case cases[] = {
        // A secondary of 1e308 V: its turns cannot be represented; back to the winding entry.
        {keys({"\r", "a", "1\r", "1e308\r", "1e-307\r", "10\r", "1.2\r", "\r"}),
         FlowStage::EnterSpecification},
        // A flux density of 1e-320 T is refused, 1.2 T taken.
        {keys({"\r", "a", "1\r", "12\r", "1\r", "10\r", "1e-320\r", "1.2\r", "3.2\r"}),
         FlowStage::SizeConductors},
        // Secondaries of 0.1 mW: no secondary power; the prompt, then a new winding entry.
        {keys({"\r", "a", "1\r", "0.01\r", "0.01\r", "1\r", "\r"}), FlowStage::EnterSpecification},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto rig = makeRig();
        rig->type(c.keys);
        EXPECT_EQ(rig->runUntilKeysEnd(), c.waiting);
        EXPECT_TRUE(noInfinityOrNaNOn(rig->screen())) << rig->screen();
    }
}

}  // namespace
}  // namespace trafoc
