/*
 * Runs the core selection stage with scripted keys on a simulated console and checks the table it
 * draws, the row it marks and the core it stores in the design. Most tests set only the secondary
 * power, call the stage through a helper and then read the screen model, cell colours, beeps and
 * design state. When the scripted keys run out, the stage is cut short while waiting for input,
 * which leaves the screen as the user would see it at that moment. The last test instead arrives
 * from the title screen, so that the power comes from entered windings.
 */
#include "dialogue/core_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "design/core_choice.h"
#include "support/rig.h"
#include "support/screen_check.h"
#include "tables/core_table.h"

namespace trafoc {
namespace {

using test::expectBackgrounds;
using test::expectForegrounds;
using test::expectScreen;
using test::expectSpans;
using test::makeRig;
using test::Rig;

// ---- The screen --------------------------------------------------------------------------

std::unique_ptr<Rig> selectionRig(double secondaryPower) {
    auto rig = makeRig();
    // The stage takes the power from the design, so setting it here replaces the whole
    // specification entry.
    rig->dialogue.design.secondaryPower = secondaryPower;
    return rig;
}

// Queues the keys and runs the stage once. A returned stage means an entry was accepted; nullopt
// means the stage still wanted input when the keys ended. Passing no keys therefore draws the
// screen and stops at the question. Other exceptions are not caught and fail the test.
std::optional<FlowStage> select(Rig& rig, std::string_view keys) {
    rig.type(keys);
    try {
        return selectCore(rig.dialogue);
    } catch (const EndOfKeys&) {
        return std::nullopt;
    }
}

TEST(CoreSelection, HeaderRowsAndEntryLine) {
    auto rig = selectionRig(12);
    EXPECT_EQ(select(*rig, ""), std::nullopt);
    const ScreenModel& m = rig->console.model();
    // The literal lists the screen from row 1: two entry lines, a blank, the heading in row 4,
    // cores in rows 5 to 22 and the heading repeated in row 23. Core n stands in row n + 4 on the
    // left, and core n + 18 beside it.
    expectScreen(m, R"(
        Sekundarni vykon  PS =  12  [W]
        Vyberte z tabulky typ jadra podle PS <1-36> ?

          Typ      Jadro      PS [W]      Typ     Jadro      PS [W]
           1       08 001       0.6        19     26 001       84
           2       08 002       0.8        20     20 006       96
           3       08 003       1.2        21     26 002      110
           4       10 001       2.0        22     26 004      150
           5       10 002       2.6        23     26 003      170
           6       10 003       3.3        24     26 005      220
           7       10 004       5.5        25     26 006      290
           8       12 003       7.0        26     31 000      290
           9       12 004      11.0        27     31 004      350
          10       12 005      14.0        28     31 003      450
          11       16 003      14.0        29     31 005      450
          12       16 004      20.0        30     40 001      700
          13       20 001      21.0        31     31 006      720
          14       16 005      26.0        32     40 002     1100
          15       20 002      32.0        33     40 003     1400
          16       20 003      45.0        34     50 004     1400
          17       20 004      50.0        35     50 005     2200
          18       20 005      65.0        36     50 006     2600
          Typ      Jadro      PS [W]      Typ     Jadro      PS [W]


)");
    // Headings white on blue; row numbers yellow on magenta, types black on cyan, ratings black
    // on light grey; core 10, the first rated for 12 W, blinks.
    expectForegrounds(m, R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeff

77777777fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777uuuuuuggggggggggggggggggggggggggeeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777eeeeee00000000000000000000000000eeeeeee0000000000000000000000
77777777fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff


)");
    // The maps have one character per cell, with letters for colours above 9: e is 14 and f is 15.
    // Blinking adds 16 to the foreground, so the marked row shows u (30) and g (16) above.
    // Backgrounds carry no blink, which is why that row looks like its neighbours here.
    expectBackgrounds(m, R"(



000000001111111111111111111111111111111111111111111111111111111111111
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000005555553333333333333777777777777755555553333333333377777777777
000000001111111111111111111111111111111111111111111111111111111111111


)");
    // The table lies below the question, so the cursor has to be back on the entry line when input
    // is awaited: one blank after the question mark in column 53.
    EXPECT_EQ(rig->console.row(), 2);
    EXPECT_EQ(rig->console.column(), 55);
}

TEST(CoreSelection, TableRowsWithPicturesAndGapsInTheFollowingCellsColour) {
    auto rig = selectionRig(2600);  // marks row 36 only
    select(*rig, "");
    // Where each item's last character stands: the right end of each picture field.
    struct Line {
        int screenRow;
        std::string number, type, rating, rightNumber, rightType, rightRating;
    };
    const Line lines[] = {
        {5, "1", "08 001", "0.6", "19", "26 001", "84"},
        {14, "10", "12 005", "14.0", "28", "31 003", "450"},
        {21, "17", "20 004", "50.0", "35", "50 005", "2200"},
        {22, "18", "20 005", "65.0", "36", "50 006", "2600"},
    };
    for (const Line& l : lines) {
        // The widest row ends in column 65, where the last digit of the right-hand rating stands.
        std::string expected(65, ' ');  // the row as shown, trailing blanks dropped
        // Places a text so that its last character falls in the given column, counted from 1. For
        // "12 005" and column 25 the offset is 25 - 6 = 19, which covers columns 20 to 25.
        auto endsAt = [&](int column, const std::string& text) {
            expected.replace(static_cast<std::size_t>(column) - text.size(), text.size(), text);
        };
        endsAt(12, l.number);
        endsAt(25, l.type);
        endsAt(35, l.rating);
        endsAt(45, l.rightNumber);
        endsAt(56, l.rightType);
        endsAt(65, l.rightRating);
        EXPECT_EQ(rig->row(l.screenRow), expected);
    }
    // Stops at row 21 because row 22 holds the blinking core 36. The spans are row, first column,
    // last column, foreground and background, and together they cover all 80 columns, so a gap
    // with the wrong colour cannot hide between two fields.
    for (int r = 5; r <= 21; ++r) {
        expectSpans(rig->console.model(), {{r, 1, 8, 7, 0},
                                           {r, 9, 14, 14, 5},
                                           {r, 15, 27, 0, 3},
                                           {r, 28, 40, 0, 7},
                                           {r, 41, 47, 14, 5},
                                           {r, 48, 58, 0, 3},
                                           {r, 59, 69, 0, 7},
                                           {r, 70, 80, 7, 0}});
    }
    // Every row number and type code where its picture puts it.
    for (int i = 1; i <= 18; ++i) {
        const int r = i + 4;
        // substr counts from 0, so offset 8 is column 9, the first cell of the number field.
        EXPECT_EQ(rig->row(r).substr(8, 6), formatPicture(" ###  ", i)) << r;
        // The type field is 11 wide: three blanks, the six-character code and two blanks. Its
        // colour already starts in column 15, two cells before the text.
        EXPECT_EQ(rig->row(r).substr(16, 11), "   " + std::string(coreRow(i).typeCode) + "  ");
        EXPECT_EQ(rig->row(r).substr(47, 11), "   " + std::string(coreRow(i + 18).typeCode) + "  ");
    }
}

// The first core rated for the secondary power blinks, and nothing else does.
TEST(CoreSelection, MarksTheFirstAdequateCore) {
    struct Case {
        double power;
        int row;
        int screenRow;
        bool left;
    };
    // A rating equal to the power is enough, and where two cores share a rating the lower number
    // wins: 14 W marks core 10 and not 11, 290 W core 25 and not 26, 1400 W core 33 and not 34. A
    // power of 12 W passes over core 9, rated 11, and marks core 10.
    const Case cases[] = {
        {0.7, 2, 6, true},    {14, 10, 14, true},    {12, 10, 14, true},    {84, 19, 5, false},
        {290, 25, 11, false}, {1400, 33, 19, false}, {2600, 36, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PS " + std::to_string(c.power));
        auto rig = selectionRig(c.power);
        select(*rig, "");
        if (c.left) {
            // On the left the mark runs without a break from column 9 to 40, gaps included. Column
            // 41 onwards belongs to the right half and keeps its steady colour.
            expectSpans(rig->console.model(), {{c.screenRow, 9, 14, 30, 5},
                                               {c.screenRow, 15, 27, 16, 3},
                                               {c.screenRow, 28, 40, 16, 7},
                                               {c.screenRow, 41, 47, 14, 5}});
            EXPECT_EQ(rig->row(c.screenRow).substr(8, 6), formatPicture(" ###  ", c.row));
        } else {
            // The gap before the right half is not reprinted.
            expectSpans(rig->console.model(), {{c.screenRow, 28, 40, 0, 7},
                                               {c.screenRow, 41, 41, 14, 5},
                                               {c.screenRow, 42, 47, 30, 5},
                                               {c.screenRow, 48, 58, 16, 3},
                                               {c.screenRow, 59, 69, 16, 7}});
            EXPECT_EQ(rig->row(c.screenRow).substr(41, 6), formatPicture(" ###  ", c.row));
        }
        // The spans look only at the marked row, so the blinking cells of the whole screen are
        // counted as well: columns 9 to 40 make 32, columns 42 to 69 make 28. A second marked row
        // would raise the total.
        int blinking = 0;
        for (int r = 1; r <= kTextRows; ++r) {
            for (int col = 1; col <= kColumns; ++col)
                blinking += rig->cell(r, col).foreground >= 16;
        }
        EXPECT_EQ(blinking, c.left ? 32 : 28);
    }
}

TEST(CoreSelection, EntryPicksTheNearestRowAndKeepsTheNumberAsTyped) {
    struct Case {
        std::string entry;
        double coreNumber;
        int row;
    };
    // Halves go to the even row, so 2.5 picks row 2 while 3.5 picks row 4 and 35.5 picks row 36.
    // Exponent notation is accepted too.
    const Case cases[] = {{"2.5", 2.5, 2}, {"3.5", 3.5, 4}, {"1.4", 1.4, 1},    {"1", 1, 1},
                          {"36", 36, 36},  {"26", 26, 26},  {"35.5", 35.5, 36}, {"1e1", 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + c.entry);
        auto rig = selectionRig(500);  // a row rated below PS is taken without a word
        EXPECT_EQ(select(*rig, c.entry + "\r"), FlowStage::StartElectricalDesign);
        const DesignState& d = rig->dialogue.design;
        // The number keeps its fraction although the record comes from the rounded row, so code
        // that needs the actual core must use chosenCore and not look the row up by coreNumber in
        // some other way.
        EXPECT_EQ(d.coreNumber, c.coreNumber);
        const CoreRecord& row = coreRow(c.row);
        EXPECT_EQ(d.chosenCore.typeCode, row.typeCode);
        EXPECT_EQ(d.chosenCore.ironSection, row.ironSection);
        EXPECT_EQ(d.chosenCore.meanTurnLength, row.meanTurnLength);
        EXPECT_EQ(d.chosenCore.layerLength, row.layerLength);
        EXPECT_EQ(d.chosenCore.coolingSurface, row.coolingSurface);
        EXPECT_EQ(d.chosenCore.ratedPower, row.ratedPower);
        EXPECT_EQ(d.secondaryPower, 500);
        EXPECT_EQ(rig->display.beeps, 0);
    }
}

TEST(CoreSelection, NumberOutsideTheTableBeepsAndRedrawsEverything) {
    auto fresh = selectionRig(84);
    select(*fresh, "");
    // The limits apply to the number as typed, before rounding: 0.6 would round to row 1 and 36.4
    // to row 36, yet both are refused. An empty line and text that is no number are refused in the
    // same way.
    for (std::string entry : {"0.6", "36.4", "0", "37", "-3", "", "abc"}) {
        SCOPED_TRACE("entry " + entry);
        auto rig = selectionRig(84);
        EXPECT_EQ(select(*rig, entry + "\r"), std::nullopt);
        EXPECT_EQ(rig->display.beeps, 1);
        // Equality with a screen that never received a key shows that the refused characters are
        // gone and that the marking and cursor are restored.
        EXPECT_EQ(rig->console.model(), fresh->console.model());
        EXPECT_EQ(rig->dialogue.design.coreNumber, 0);

        auto again = selectionRig(84);
        // Both entries are served by one call, so the repeat happens inside the stage and the
        // caller sees only the accepted result.
        EXPECT_EQ(select(*again, entry + "\r19\r"), FlowStage::StartElectricalDesign);
        EXPECT_EQ(again->dialogue.design.coreNumber, 19);
        EXPECT_EQ(again->dialogue.design.chosenCore.typeCode, "26 001");
    }
}

// Entered again (from the menu, out of its graphics screen, or after the window check) the
// screen comes back the same; only the choice changes.
TEST(CoreSelection, LaterPassesShowTheSameScreen) {
    auto first = selectionRig(14);
    EXPECT_EQ(select(*first, "10\r"), FlowStage::StartElectricalDesign);
    // The second pass runs on the same rig without keys, so it redraws the screen over the old one
    // and stops at the question.
    EXPECT_EQ(select(*first, ""), std::nullopt);

    auto fromMenu = selectionRig(14);
    // Leaves a graphics screen with text on it behind, so the stage itself must return to text
    // mode and clear what was there.
    fromMenu->console.setGraphicsScreen();
    fromMenu->console.printText("M  E  N  U");
    EXPECT_EQ(select(*fromMenu, "11\r"), FlowStage::StartElectricalDesign);
    EXPECT_EQ(fromMenu->dialogue.design.chosenCore.typeCode, "16 003");
    EXPECT_EQ(select(*fromMenu, ""), std::nullopt);

    EXPECT_EQ(fromMenu->console.model().mode(), ScreenMode::Text);
    // The two rigs chose cores 10 and 11, yet their screens match: the mark follows the power, not
    // the earlier choice.
    EXPECT_EQ(fromMenu->console.model(), first->console.model());
    // The pass that was cut short at the question leaves the earlier choice in place.
    EXPECT_EQ(first->dialogue.design.coreNumber, 10);
}

// The whole road from the title screen: RETURN, "a", one secondary of 12 V and 1 A.
TEST(CoreSelection, ReachedFromTheTitleScreenWithRowTenMarked) {
    auto rig = makeRig();
    // The stages share one queue of keys, so each must take exactly its own. The entries 12 and 1
    // give 12 V * 1 A = 12 W, for which core 10 is the first adequate one.
    rig->type("\ra1\r12\r1\r");
    EXPECT_EQ(rig->runUntilKeysEnd(), FlowStage::SelectCore);
    EXPECT_EQ(rig->row(1), "        Sekundarni vykon  PS =  12  [W]");
    // Core 10 stands in row 14; its number and type cells blink, while the number in the row below
    // stays plain yellow.
    EXPECT_EQ(rig->cell(14, 9).foreground, 30);
    EXPECT_EQ(rig->cell(14, 17).foreground, 16);
    EXPECT_EQ(rig->cell(15, 9).foreground, 14);

    auto going = makeRig();
    going->type("\ra1\r12\r1\r10\r");
    FlowStage stage = FlowStage::StartUp;
    for (FlowStage expected :
         {FlowStage::EnterSpecification, FlowStage::SelectCore, FlowStage::StartElectricalDesign}) {
        // Each returned stage is fed into the next call, so a wrong turn shows up at the step
        // where it happens.
        stage = runStage(going->dialogue, stage);
        EXPECT_EQ(stage, expected);
    }
    EXPECT_EQ(going->dialogue.design.coreNumber, 10);
    EXPECT_EQ(going->dialogue.design.chosenCore.typeCode, "12 005");
    EXPECT_EQ(going->dialogue.design.chosenCore.efficiency, 0.7);
    // An empty keyboard proves that no stage left a key unread for the next one.
    EXPECT_TRUE(going->keyboard.empty());
}

}  // namespace
}  // namespace trafoc
