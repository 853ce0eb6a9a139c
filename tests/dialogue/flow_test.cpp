/*
 * Checks the start of the dialogue and the shared wait for RETURN, by screen, colours, cursor and
 * keys taken. The tests either run the flow until the keys are used up, which leaves the title
 * standing, or call startUp and waitForReturn directly. A run without extra keys serves as the
 * reference: after ignored keys or a restart the screen has to equal it. In a direct call the end
 * of the keys shows as an EndOfKeys exception, so a wait that should return needs its RETURN
 * queued first.
 */
#include "dialogue/flow.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/prompts.h"
#include "dialogue/title_screen.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::expectBackgrounds;
using test::expectForegrounds;
using test::expectSameScreen;
using test::expectScreen;
using test::expectSpans;
using test::makeRig;
using test::Rig;

// ---- Title screen ------------------------------------------------------------------------

// The title screen as it stands while the program waits for RETURN.
std::unique_ptr<Rig> titleScreen() {
    auto rig = makeRig();
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and cannot
    // stand in a function that returns a rig.
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::StartUp);
    return rig;
}

// The band white and light cyan on blue, the help text yellow on black, the RETURN prompt white
// on red; columns 79 and 80 of the band stay as cleared.
TEST(TitleScreen, WholeScreenWithItsColours) {
    auto rig = titleScreen();
    const ScreenModel& m = rig->console.model();
    expectScreen(m, R"(
******************************************************************************

   QOLT/1992         Navrh transformatoru s C jadrem
                                  V 1.5
******************************************************************************


        Pomoci tohoto programu muzete navrhovat trafa s C jadrem o vykonu
     na sekundaru  0,6 az 2600 W. Jestlize  se  ve specialnich  pripadech
     dostanete do situace, kdy  zadani  nelze  splnit,  poda  Vam program
     odpovidajici hlaseni. V tabulce Vam  budou  pro vypocet  nabidnuty C
     jadra i s typovym  oznacenim.  Program  rovnez  pracuje  s  tabulkou
     normalizovanych dratu do prumeru 3,0 mm.
        Navrhujete-li trafo pro  trvalou  maximalni zatez nezapomente, ze
     pro optimalni  ucinnost  by  se  ztraty  ve  vinuti  mely  priblizne
     rovnat ztratam v jadru. Toho se dosahne  volbou nekterych  parametru
     v prubehu navrhu. Opakovanim  vypoctu s ruznymi  parametry dosahnete
     pozadovane vysledky.
        Rutina pro tisk (menu, bod 2) je napsana pro tiskarnu Epson FX-80
     a kompatibilni typy.


                            Dale klavesou <RETURN>


)");
    // One hex digit for each cell: f is 15, white; e is 14, yellow; b is 11, light cyan. Spaces
    // have a colour too, so the band's empty second row is a full row of b.
    expectForegrounds(m, R"(
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbffffffffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbbb
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff


eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
eeeeeeeeeeeeeeeeeeeeeeeee


777777777777777777777777777ffffffffffffffffffffffff


)");
    // Here 1 is the blue of the band and 4 the red of the prompt, which starts in column 28 after
    // 27 black cells.
    expectBackgrounds(m, R"(
111111111111111111111111111111111111111111111111111111111111111111111111111111
111111111111111111111111111111111111111111111111111111111111111111111111111111
111111111111111111111111111111111111111111111111111111111111111111111111111111
111111111111111111111111111111111111111111111111111111111111111111111111111111
111111111111111111111111111111111111111111111111111111111111111111111111111111

















000000000000000000000000000444444444444444444444444


)");
    // The prompt ends its line and leaves yellow on black behind it.
    EXPECT_EQ(rig->console.row(), 24);
    EXPECT_EQ(rig->console.column(), 1);
    // Yellow, where waitForReturn leaves light cyan, 11: the two waits differ in what they leave
    // behind.
    EXPECT_EQ(rig->console.foreground(), 14);
    EXPECT_EQ(rig->console.background(), 0);
}

TEST(TitleScreen, OnlyReturnLeavesIt) {
    auto quiet = titleScreen();
    auto rig = makeRig();
    // Seven keys, among them the "a" and "n" that later prompts take as answers, then ESC and
    // backspace. With the two pressed below that makes the nine counted as taken.
    rig->type("xAan \x1b\b");
    rig->keyboard.press(kKeyLeft);
    rig->keyboard.press(kKeyNone);
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::StartUp);
    EXPECT_EQ(rig->keyboard.taken, 9);
    // The ignored keys were taken from the keyboard, yet left neither an echo nor a moved cursor.
    expectSameScreen(rig->console.model(), quiet->console.model());
    EXPECT_EQ(rig->display.beeps, 0);

    // The first RETURN among other keys takes the dialogue on to the entry of the windings.
    auto going = makeRig();
    going->type("xA\rn");
    EXPECT_EQ(startUp(going->dialogue), FlowStage::EnterSpecification);
    // Only "x", "A" and RETURN are used up; the "n" has to stay queued for the next stage.
    EXPECT_EQ(going->keyboard.taken, 3);
}

TEST(StartUp, SetsTheDefaultsAndReturnsEnterSpecification) {
    auto rig = makeRig();
    rig->type("\r");
    EXPECT_EQ(startUp(rig->dialogue), FlowStage::EnterSpecification);
    const DesignState& d = rig->dialogue.design;
    EXPECT_EQ(d.frequency, 50);
    // The loss number is a float widened to double, about 2.79999995. The next line makes sure
    // that it is not the double 2.8, which would alter the last digits of figures worked out from
    // it.
    EXPECT_EQ(d.lossNumber, static_cast<double>(2.8f));
    EXPECT_NE(d.lossNumber, 2.8);
    // Index 0 is the primary winding; the secondaries start at 1.
    EXPECT_EQ(rig->dialogue.windings[0].voltage, 220);
}

// A restart after an abandoned design: nothing of it survives, and the screen comes out exactly
// as on a fresh start, whatever was on it and whatever colours were set.
TEST(StartUp, RestartDiscardsTheAbandonedDesignAndItsScreen) {
    // Values that differ from the defaults are put in by hand, so that each check below can tell a
    // reset field from one that was never set. Winding 7 lies beyond the secondaryCount of 3,
    // which shows that the reset does not stop at the windings in use.
    auto rig = makeRig();
    Dialogue& dialogue = rig->dialogue;
    dialogue.windings[0].voltage = 380;
    dialogue.windings.secondaryCount = 3;
    dialogue.windings[2].current = 4;
    dialogue.windings[7].turns = 99;
    dialogue.windings[0].noLoadVoltage = 231;
    dialogue.design.secondaryPower = 1200;
    dialogue.design.coreNumber = 30;
    dialogue.design.chosenCore.ratedPower = 700;
    dialogue.design.chosenCore.typeCode = "40 001";
    dialogue.design.fluxDensity = 1.2;
    dialogue.design.buildReserve = 0.5;
    dialogue.design.noLoadCurrent = 0.1;
    // What the overload warning leaves: its text and the RETURN wait's light cyan on black.
    rig->console.setColours(30, 5);
    // Thirty times 27 characters are 810, a little over ten rows of 80, so the leftovers also lie
    // under the title's text.
    for (int i = 0; i < 30; ++i) rig->console.printText("overload warning leftovers ");
    // Queued first, or the wait below would end in EndOfKeys.
    rig->type("\r");
    waitForReturn(rig->dialogue);

    auto fresh = titleScreen();
    // The first pass starts from the leftovers, the second from the title screen and defaults of
    // the first, so a restart is also tried on its own result.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::StartUp), FlowStage::StartUp);
        expectSameScreen(rig->console.model(), fresh->console.model());
        const DesignState& d = dialogue.design;
        EXPECT_EQ(d.frequency, 50);
        EXPECT_EQ(d.lossNumber, static_cast<double>(2.8f));
        EXPECT_EQ(d.secondaryPower, 0);
        EXPECT_EQ(d.coreNumber, 0);
        EXPECT_EQ(d.chosenCore.ratedPower, 0);
        EXPECT_TRUE(d.chosenCore.typeCode.empty());
        EXPECT_EQ(d.fluxDensity, 0);
        EXPECT_EQ(d.buildReserve, 0);
        EXPECT_EQ(d.noLoadCurrent, 0);
        EXPECT_EQ(dialogue.windings[0].voltage, 220);
        EXPECT_EQ(dialogue.windings[0].noLoadVoltage, 0);
        EXPECT_EQ(dialogue.windings.secondaryCount, 0);
        EXPECT_EQ(dialogue.windings[2].current, 0);
        EXPECT_EQ(dialogue.windings[7].turns, 0);
    }
}

// ---- Shared RETURN wait ------------------------------------------------------------------

TEST(WaitForReturn, BlankThenPromptThenLightCyanAndEndOfLine) {
    auto rig = makeRig();
    Console& console = rig->console;
    console.setTextScreen();
    console.moveTo(11, 1);
    console.setColours(14, 0);
    // Fills columns 1 to 26. waitForReturn adds one blank in the colours already set, so the
    // prompt starts in column 28.
    console.printBlanks(26);
    rig->type("\r");
    waitForReturn(rig->dialogue);

    EXPECT_EQ(rig->row(11), std::string(27, ' ') + " Dale klavesou <RETURN>");
    // Each span gives row, first column, last column, foreground and background. The prompt's red
    // reaches column 51, one blank beyond the text that ends in column 50.
    expectSpans(rig->console.model(), {{11, 1, 27, 14, 0}, {11, 28, 51, 15, 4}});
    // An untouched cell right behind the prompt: the end of the line colours nothing further.
    EXPECT_EQ(rig->cell(11, 52), Cell{});
    EXPECT_EQ(console.row(), 12);
    EXPECT_EQ(console.column(), 1);
    EXPECT_EQ(console.foreground(), 11);
    EXPECT_EQ(console.background(), 0);
}

TEST(WaitForReturn, OtherKeysChangeNothing) {
    auto quiet = makeRig();
    // With no key queued the wait draws its prompt and then throws, which leaves the reference
    // screen.
    EXPECT_THROW(waitForReturn(quiet->dialogue), EndOfKeys);

    auto rig = makeRig();
    rig->type("a n5\x1b\b");
    rig->keyboard.press(kKeyLeft);
    EXPECT_THROW(waitForReturn(rig->dialogue), EndOfKeys);
    // Six typed keys and the cursor key, all taken and dropped.
    EXPECT_EQ(rig->keyboard.taken, 7);
    expectSameScreen(rig->console.model(), quiet->console.model());
    EXPECT_EQ(rig->display.beeps, 0);

    // The rig can still be used after the exception, and this RETURN is now the only key in the
    // queue.
    rig->type("\r");
    rig->console.waitForKey(kKeyReturn);  // nothing else was left pending
    EXPECT_TRUE(rig->keyboard.empty());
}

}  // namespace
}  // namespace trafoc
