/*
 * Checks the results screen: its texts, colours and ruled lines, and the single key that leaves
 * it. The tests load a design, call showResults and read the console model afterwards; with RETURN
 * queued the call comes back with the main menu as next stage, without it EndOfKeys ends the wait
 * with the screen complete. The upper box is fixed, while the no-load table below grows with the
 * number of secondaries and pushes the date line down.
 */
#include "dialogue/results_screen.h"

#include <gtest/gtest.h>

#include "dialogue/worked_design.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::expectExactlyLit;
using test::expectForegrounds;
using test::expectScreen;
using test::PixelMask;
using test::placed;
using test::writtenRow;

// Adds the ruled lines of the no-load table. Only the bottom edge moves: it lies at 292 + 16 *
// secondaries, one text row of 16 pixels for each, so one secondary gives 308 and seven give 404.
void addNoLoadGrid(PixelMask& mask, int bottom) {
    mask.box(33, 230, 596, bottom);
    mask.line(33, 265, 596, 265);
    // Starts at the rule under the headings, not at the top edge, because the first heading spans
    // both the winding number and the voltage column.
    mask.line(65, 265, 65, bottom);
    mask.line(260, 230, 260, bottom);
    mask.line(405, 230, 405, bottom);
}

TEST(ResultsScreen, WorkedDesign) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    rig->type("\r");
    // Leaving with RETURN does not clear the screen, so the model can still be checked below.
    EXPECT_EQ(showResults(rig->dialogue), FlowStage::MainMenu);

    const ScreenModel& m = rig->console.model();
    ASSERT_EQ(m.mode(), ScreenMode::Graphics);
    // The characters as written and the boxes a terminal derives from the ruled lines.
    expectScreen(m, R"(
    ┌─────────────────────────────────────────────────────────────────────┐
    │      Typ C jadra                  12 005                            │
    │      Ztratove cislo                2.800          W/kg              │
    │      Syceni jadra                  1.200          T                 │
    │      Str.proud.hustota             3.200          A/mm2             │
    │      Pocet zav. na 1 V            10.427          zav               │
    │      Ztraty v jadru                0.986          W                 │
    │      Ztraty ve vinuti              2.037          W                 │
    │      Ucinnost trafa               79.877          %                 │
    │      Otepleni trafa               42.402          'C                │
    │      Proud naprazdno               0.008          A                 │
    │      Prikon ze site               17.143          W                 │
    └─────────────────────────────────────────────────────────────────────┘

    ┌───────────────────────────┬─────────────────┬───────────────────────┐
    │     Napeti naprazdno [V]  │  ss odpor [ohm] │  Provozni odpor [ohm] │
    ├───┬───────────────────────┼─────────────────┼───────────────────────┤
    │ 0 │       -               │     169.669     │         -             │
    │ 1 │     14.037            │       1.037     │        2.037          │
    └───┴───────────────────────┴─────────────────┴───────────────────────┘
                 Navrh ukoncen dne   5. 3.92  v  09:05  hodin







                           Dale klavesou <RETURN>

)");
    // Labels and headings light cyan, figures and the date line's fields yellow, units and
    // winding numbers light green, the date line white, the RETURN prompt light magenta.
    expectForegrounds(m, R"(

bbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeee
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeaaaaaaaaaaa



7777777777bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb

aaaaaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
aaaaaaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff







777777777777777777777777777dddddddddddddddddddddd

)");
    // Unlike the prompt on the text screens, the RETURN prompt here has no background colour.
    EXPECT_EQ(test::backgroundMask(m), std::string(kGraphicsRows, '\n'));

    PixelMask mask;
    mask.box(33, 6, 596, 200);
    addNoLoadGrid(mask, 308);
    // Fails both on a missing pixel and on one too many, so a stray or overlong line is caught as
    // well.
    expectExactlyLit(m, mask);
}

TEST(ResultsScreen, SevenSecondaries) {
    auto rig = test::makeRig();
    test::loadDesignWithSecondaries(rig->dialogue, 7);
    // No key is queued; the exception comes from the wait for RETURN, after everything has been
    // drawn.
    EXPECT_THROW(showResults(rig->dialogue), EndOfKeys);
    const ScreenModel& m = rig->console.model();
    // Secondary 7: 35 V, drop 7/8 V, DC resistance 7, operating resistance 14.
    EXPECT_EQ(writtenRow(m, 25),
              placed({{6, " 7 "}, {13, "  35.875"}, {36, "     7.000"}, {56, "   14.000"}}));
    // The bottom edge of the table runs through this row, but it is drawn in pixels and leaves no
    // written characters.
    EXPECT_EQ(writtenRow(m, 26), "");
    // Winding k stands on row 18 + k and the date line two rows below the last winding: 18 + 7 + 2
    // = 27. The RETURN prompt keeps row 29, so seven secondaries still leave one row free between
    // them.
    EXPECT_EQ(writtenRow(m, 27), placed({{18, "Navrh ukoncen dne   5. 3.92  v  09:05  hodin"}}));
    EXPECT_EQ(writtenRow(m, 29), placed({{28, "Dale klavesou <RETURN>"}}));

    PixelMask mask;
    mask.box(33, 6, 596, 200);
    addNoLoadGrid(mask, 404);
    expectExactlyLit(m, mask);
}

TEST(ResultsScreen, ShowsTheNoLoadRowsUpToTheCount) {
    auto rig = test::makeRig();
    // A fractional count tells the two uses of it apart: the rows run over the whole numbers up to
    // 2.5, that is 0, 1 and 2, while the frame is computed from 2.5 itself. A count cut to 2
    // beforehand would put the bottom edge at 324.
    test::loadDesignWithSecondaries(rig->dialogue, 2.5);
    rig->type("\r");
    const DesignState design = rig->dialogue.design;
    const WindingSet windings = rig->dialogue.windings;
    showResults(rig->dialogue);
    // The screen reads the design and changes nothing of it.
    EXPECT_TRUE(rig->dialogue.windings == windings);
    EXPECT_TRUE(rig->dialogue.design == design);
    // Rows 18 to 20, then the date line; 16 x 2.5 + 292 = 332.
    EXPECT_EQ(writtenRow(rig->console.model(), 20).substr(5, 3), " 2 ");
    EXPECT_EQ(writtenRow(rig->console.model(), 21), "");
    // Index 17 is column 18, where the date line starts, and the heading words are 17 characters
    // long. The line follows the last row shown, 20 + 2 = 22.
    EXPECT_EQ(writtenRow(rig->console.model(), 22).substr(17, 17), "Navrh ukoncen dne");
    PixelMask mask;
    mask.box(33, 6, 596, 200);
    addNoLoadGrid(mask, 332);
    expectExactlyLit(rig->console.model(), mask);
}

TEST(ResultsScreen, DateAndTimeOfEachShowing) {
    // Seconds are not shown, but they are rounded before the minutes are taken: 13:59:59.5 becomes
    // 14:00, and 86399.6 s becomes midnight of the next day, here also the next year, written 00.
    // Day and month are padded with a blank to two places, not with a zero.
    const struct {
        ClockReading reading;
        const char* line;
    } cases[] = {
        {{1992, 3, 5, 9 * 3600 + 5 * 60 + 7.0}, "Navrh ukoncen dne   5. 3.92  v  09:05  hodin"},
        {{1992, 10, 10, 13 * 3600 + 59 * 60 + 59.5},
         "Navrh ukoncen dne  10.10.92  v  14:00  hodin"},
        {{1992, 1, 20, 0.2}, "Navrh ukoncen dne  20. 1.92  v  00:00  hodin"},
        {{1999, 12, 31, 86399.6}, "Navrh ukoncen dne   1. 1.00  v  00:00  hodin"},
    };
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    for (const auto& c : cases) {
        // The same rig is used again, so each pass also shows that the clock is read anew for
        // every showing.
        rig->clock.reading = c.reading;
        rig->type("\r");
        showResults(rig->dialogue);
        EXPECT_EQ(writtenRow(rig->console.model(), 21), placed({{18, c.line}}));
    }
}

TEST(ResultsScreen, OnlyReturnLeaves) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    rig->type("a5 \x1b");
    rig->keyboard.press(kKeyNone);
    EXPECT_THROW(showResults(rig->dialogue), EndOfKeys);
    // All five keys, kKeyNone included, were read without leaving the screen.
    EXPECT_EQ(rig->keyboard.taken, 5);
    // Copied, because the next showing draws over the model in the console.
    const auto before = std::make_unique<ScreenModel>(rig->console.model());
    rig->type("\r");
    // A fresh showing gives the same screen and now leaves with RETURN.
    EXPECT_EQ(showResults(rig->dialogue), FlowStage::MainMenu);
    EXPECT_TRUE(rig->console.model() == *before);
}

TEST(ResultsScreen, ResultValueIsYellowAndLeavesLightGreen) {
    auto rig = test::makeRig();
    rig->console.setGraphicsScreen();
    rig->console.moveTo(3, 36);
    showResultValue(rig->console, 0.0125);
    // The colour left behind is the one for units, so the caller can print the unit right after
    // the value.
    EXPECT_EQ(rig->console.foreground(), 10);
    // The value is 11 characters wide with three decimals, so 0.0125 appears as 0.013 after six
    // blanks.
    EXPECT_EQ(writtenRow(rig->console.model(), 3), placed({{36, "      0.013"}}));
    // Column 46 holds the last digit, 36 + 11 - 1, and the cursor stops just behind it at 47.
    EXPECT_EQ(rig->cell(3, 46).foreground, 14);
    EXPECT_EQ(rig->console.column(), 47);
}

}  // namespace
}  // namespace trafoc
