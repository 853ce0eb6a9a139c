/*
 * Drives a Console with scripted keys and checks the ScreenModel it leaves behind: characters and
 * colours per cell, cursor position and lit pixels. Text and number output, tabs and typed entries
 * share one cursor, one pair of current colours and one scroll region that leaves out the last
 * row, so many cases set these before the call they test. The text screen has 25 rows, the
 * graphics screen 30 rows and a pixel plane that scrolls with them. Selecting the other screen
 * clears it, while selecting the active one changes nothing, and the line tests rely on both.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fakes.h"

namespace trafoc {
namespace {

using test::ConsoleRig;
using test::makeConsoleRig;

// Writes "row N" on every row of the active screen, leaving the cursor on the last row.
void labelRows(Console& console) {
    // Takes the row count from the active screen, so it serves 25 and 30 rows alike. The labels
    // end far from column 80, so labelling the last row causes no wrap and no scroll.
    for (int r = 1; r <= console.model().rows(); ++r) {
        console.moveTo(r, 1);
        console.printText("row " + std::to_string(r));
    }
}

using Pixel = std::pair<int, int>;

// A pixel counts as lit when its colour is not 0. Comparing whole sets also catches stray pixels
// that a check of single points would miss.
std::set<Pixel> litPixels(const ScreenModel& model) {
    std::set<Pixel> lit;
    for (int y = 0; y < kPixelHeight; ++y)
        for (int x = 0; x < kPixelWidth; ++x)
            if (model.pixel(x, y) != 0) lit.insert({x, y});
    return lit;
}

class ConsoleTest : public ::testing::Test {
  protected:
    // The rig has to be declared before the reference below, because members are initialised in
    // the order of their declaration and the reference is taken from the rig.
    std::unique_ptr<ConsoleRig> rig = makeConsoleRig();
    Console& console = rig->console;
};

// ---- writing text ------------------------------------------------------------------------

TEST_F(ConsoleTest, CharacterTwentyNineStepsBackOverTheTrailingBlank) {
    // The number is written as " 1 " in columns 1 to 3 and leaves the cursor in column 4. The step
    // back puts it on the trailing blank, and the full stop replaces that blank.
    console.moveTo(5, 1);
    console.printNumber(1);
    console.printText(std::string(1, kCursorLeft));
    console.printText(". sekundarni");
    EXPECT_EQ(rig->row(5), " 1. sekundarni");
}

TEST_F(ConsoleTest, CharacterTwentyNineMovesWithoutWriting) {
    struct Case {
        int row, column, wantRow, wantColumn;
    };
    // From column 1 the step goes to column 80 of the row above, and from the top left corner it
    // goes nowhere.
    const Case cases[] = {{4, 10, 4, 9}, {3, 1, 2, 80}, {1, 1, 1, 1}, {25, 80, 25, 79}};
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveTo(2, 80);
        console.printText("x");  // the cell it would step onto keeps its character
        console.moveTo(c.row, c.column);
        // This is a copy of the screen, not a reference to it. With a reference the rows would be
        // compared with themselves.
        const ScreenModel before = console.model();
        console.printText(std::string(1, kCursorLeft));
        EXPECT_EQ(console.row(), c.wantRow) << "from " << c.row << "," << c.column;
        EXPECT_EQ(console.column(), c.wantColumn) << "from " << c.row << "," << c.column;
        for (int r = 1; r <= kTextRows; ++r) EXPECT_EQ(rig->row(r), rowText(before, r));
    }
}

// A text that fits into a row but not into the rest of the current one is moved to the next row as
// a whole. From column 70, 20 characters would reach column 89 and therefore move, while 11 end
// exactly in column 80 and stay. A text of 81 characters fits no row: 11 go on row 3 and 70 on row
// 4, which leaves the cursor in column 71.
TEST_F(ConsoleTest, TextThatWouldPassColumnEightyStartsOnTheNextRow) {
    struct Case {
        int column;
        int length;
        int firstRow, firstColumn;  // where the first character lands
        int endRow, endColumn;      // cursor afterwards
    };
    const Case cases[] = {
        {70, 20, 4, 1, 4, 21},   // would pass column 80: starts on the next row
        {70, 11, 3, 70, 4, 1},   // ends exactly in column 80, cursor wraps
        {1, 80, 3, 1, 4, 1},     // a full row
        {70, 81, 3, 70, 4, 71},  // longer than a row: written from where it is, wrapping
        {80, 1, 3, 80, 4, 1},
    };
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveTo(3, c.column);
        std::string text(static_cast<std::size_t>(c.length), 'a');
        // The F marks where the text starts. A text that was split where it should have moved
        // would leave it in the old row.
        text.front() = 'F';
        console.printText(text);
        EXPECT_EQ(console.model().cell(c.firstRow, c.firstColumn).ch, 'F')
            << c.length << " at column " << c.column;
        EXPECT_EQ(console.row(), c.endRow) << c.length << " at column " << c.column;
        EXPECT_EQ(console.column(), c.endColumn) << c.length << " at column " << c.column;
    }
    // The 11 characters at column 70 end in column 80 of the same row.
    console.clearScreen();
    console.moveTo(3, 70);
    console.printText("abcdefghijK");
    EXPECT_EQ(console.model().cell(3, 80).ch, 'K');
    EXPECT_EQ(rig->row(4), "");
}

// The length that counts is that of the finished text. " 220 " has five characters and would end
// in column 82. The picture with & has only six, which would fit from column 74, but with the type
// code filled in the text passes column 80 and moves. The expected rows lack the trailing blanks
// because the rig's row text leaves them out.
TEST_F(ConsoleTest, NumbersAndPicturesAreTextsForThePreWrap) {
    console.moveTo(2, 78);
    console.printNumber(220);  // " 220 " would pass column 80
    EXPECT_EQ(rig->row(3), " 220");
    EXPECT_EQ(rig->row(2), "");
    console.moveTo(6, 75);
    console.printPicture("#####.#", 220.0);  // "  220.0"
    EXPECT_EQ(rig->row(7), "  220.0");
    console.moveTo(9, 74);
    console.printPicture("   &  ", "08 001");
    EXPECT_EQ(rig->row(10), "   08 001");
}

// A cell keeps the colours that were current when it was written. Background 12 is stored as 4,
// and Cell lists character, foreground and background in that order.
TEST_F(ConsoleTest, WrittenCellsTakeTheCurrentColours) {
    console.setColours(30, 12);
    console.printText("A");
    console.setColours(15, 1);
    console.printText("B");
    EXPECT_EQ(rig->cell(1, 1), (Cell{'A', 30, 4}));
    EXPECT_EQ(rig->cell(1, 2), (Cell{'B', 15, 1}));
}

// ---- colours -----------------------------------------------------------------------------

TEST_F(ConsoleTest, ColourNumbersOnEachScreen) {
    struct Case {
        bool graphics;
        int foreground, background;
        int wantForeground, wantBackground;
    };
    // On the text screen a background above 7 loses 8, so 12 becomes 4 and 15 becomes 7, while
    // foregrounds up to 30 are kept as given. On the graphics screen the foreground is reduced
    // modulo 16, so 30 becomes 14 and 16 becomes 0, and the background stays 0.
    const Case cases[] = {
        {false, 15, 12, 15, 4}, {false, 30, 0, 30, 0}, {false, 16, 8, 16, 0},
        {false, 14, 1, 14, 1},  {false, 7, 15, 7, 7},  {true, 15, 0, 15, 0},
        {true, 30, 5, 14, 0},   {true, 16, 12, 0, 0},  {true, 11, 1, 11, 0},
    };
    for (const Case& c : cases) {
        if (c.graphics)
            console.setGraphicsScreen();
        else
            console.setTextScreen();
        console.setColours(c.foreground, c.background);
        EXPECT_EQ(console.foreground(), c.wantForeground) << c.foreground << " on " << c.background;
        EXPECT_EQ(console.background(), c.wantBackground) << c.foreground << " on " << c.background;
    }
    // Setting the foreground alone follows the same reduction: 27 - 16 = 11.
    console.setGraphicsScreen();
    console.setForeground(27);
    EXPECT_EQ(console.foreground(), 11);
}

TEST_F(ConsoleTest, ChangingColoursLeavesWrittenTextAlone) {
    console.setColours(14, 0);
    console.printText("abc");
    console.setColours(15, 12);
    EXPECT_EQ(rig->cell(1, 2), (Cell{'b', 14, 0}));
}

// ---- screens and clearing ----------------------------------------------------------------

TEST_F(ConsoleTest, SwitchingScreensClearsAndSetsItsColours) {
    // Gives the text screen colours and content of its own first, so that the checks after the
    // switch can tell a reset from values that were simply left over.
    console.setColours(14, 1);
    console.printText("text");
    console.setGraphicsScreen();
    EXPECT_EQ(console.model().mode(), ScreenMode::Graphics);
    EXPECT_EQ(console.model().rows(), kGraphicsRows);
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.column(), 1);
    EXPECT_EQ(console.foreground(), 15);
    EXPECT_EQ(console.background(), 0);
    // An empty cell holds the character 0 on the graphics screen and a blank on the text screen.
    // The difference matters to code that compares cells, although both look empty.
    EXPECT_EQ(rig->cell(1, 1).ch, '\0');

    console.setColours(13, 0);
    console.moveTo(30, 5);
    console.printText("graphics");
    console.drawLine(0, 0, 10, 0, 15);
    const ScreenModel before = console.model();
    console.setGraphicsScreen();  // already active: nothing happens
    EXPECT_EQ(console.model(), before);
    EXPECT_EQ(console.foreground(), 13);

    console.setTextScreen();
    EXPECT_EQ(console.model().mode(), ScreenMode::Text);
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    // The last cell is checked because it lies outside the scroll region and would be missed by a
    // clear that covers only rows 1 to 24.
    EXPECT_EQ(rig->cell(25, 80), (Cell{' ', 7, 0}));
    EXPECT_TRUE(litPixels(console.model()).empty());

    console.setColours(14, 1);
    console.moveTo(7, 7);
    console.setTextScreen();  // already active
    EXPECT_EQ(console.row(), 7);
    EXPECT_EQ(console.foreground(), 14);
}

TEST_F(ConsoleTest, ClearingTheTextScreenFillsTheBackground) {
    console.printText("something");
    // Background 9 is stored as 1, the value looked for in all cells below. Clearing takes the
    // colours that are current at that moment, not those of the text already written.
    console.setColours(15, 9);
    console.moveTo(20, 20);
    console.clearScreen();
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.column(), 1);
    for (int r = 1; r <= kTextRows; ++r)
        for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(rig->cell(r, c).background, 1);
    EXPECT_EQ(rig->cell(1, 1).ch, ' ');
}

TEST_F(ConsoleTest, ClearingTheGraphicsScreenEmptiesCellsAndPixels) {
    console.setGraphicsScreen();
    console.printText("menu");
    // Pixels and characters are kept separately in the model, so both are put on the screen here
    // and both are checked after the clear.
    console.drawBox(130, 105, 465, 320, 15);
    console.moveTo(12, 12);
    console.clearScreen();
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.column(), 1);
    for (int r = 1; r <= kGraphicsRows; ++r)
        for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(rig->cell(r, c).ch, '\0');
    EXPECT_TRUE(litPixels(console.model()).empty());
}

TEST_F(ConsoleTest, AGraphicsCharacterPaintsItsWholeCell) {
    console.setGraphicsScreen();
    // The line at y = 20 crosses row 2, which covers y 16 to 31. Cells are 8 pixels wide, so
    // columns 3 and 4 cover x 16 to 31. The letter and the blank after it both wipe that stretch,
    // and the line goes on untouched at x = 15 and x = 32.
    console.drawLine(0, 20, 639, 20, 15);  // through row 2
    console.moveTo(2, 3);
    console.printText("a ");
    for (int x = 16; x < 32; ++x) EXPECT_EQ(console.model().pixel(x, 20), 0) << x;
    EXPECT_EQ(console.model().pixel(15, 20), 15);
    EXPECT_EQ(console.model().pixel(32, 20), 15);
    EXPECT_EQ(rig->cell(2, 3), (Cell{'a', 15, 0}));
}

// ---- cursor, end of line, scrolling --------------------------------------------------------

TEST_F(ConsoleTest, CursorPositionsStayOnTheScreen) {
    struct Case {
        bool graphics;
        int row, column, wantRow, wantColumn;
    };
    // Positions are brought to the nearest edge instead of being refused. The extreme integers
    // demand that the value is compared before anything is added to it or taken from it, as that
    // would overflow.
    const Case cases[] = {
        {false, 0, 0, 1, 1},      {false, 26, 81, 25, 80}, {false, -5, 40, 1, 40},
        {false, 25, 80, 25, 80},  {true, 30, 80, 30, 80},  {true, 31, INT_MAX, 30, 80},
        {true, INT_MIN, 1, 1, 1},
    };
    for (const Case& c : cases) {
        if (c.graphics)
            console.setGraphicsScreen();
        else
            console.setTextScreen();
        console.moveTo(c.row, c.column);
        EXPECT_EQ(console.row(), c.wantRow) << c.row << "," << c.column;
        EXPECT_EQ(console.column(), c.wantColumn) << c.row << "," << c.column;
    }
}

// The region that scrolls is the screen without its last row: rows 1 to 24 as text, 1 to 29 as
// graphics. Above its last row the cursor just moves down. On that row, or on the fixed row below
// it, the region scrolls and the cursor ends on the region's last row, so row 25 leads to 24.
TEST_F(ConsoleTest, EndOfLineScrollsOnlyTheScrollRegion) {
    struct Case {
        bool graphics;
        int fromRow;
        bool scrolls;
        int wantRow;
    };
    const Case cases[] = {
        {false, 10, false, 11}, {false, 23, false, 24}, {false, 24, true, 24},
        {false, 25, true, 24},  {true, 28, false, 29},  {true, 29, true, 29},
        {true, 30, true, 29},
    };
    for (const Case& c : cases) {
        console.setTextScreen();
        // The text screen is selected first in all cases, so this switch is a real one and resets
        // the colours left by the case before.
        if (c.graphics) console.setGraphicsScreen();
        console.clearScreen();
        labelRows(console);
        const int last = console.model().rows();
        // Set after the labels are written, so background 3 can only come from the row that
        // scrolling brings in. It is checked on the text screen alone, as the graphics background
        // is 0.
        console.setColours(7, 3);
        console.moveTo(c.fromRow, 30);
        console.endLine();
        EXPECT_EQ(console.row(), c.wantRow) << "from row " << c.fromRow;
        EXPECT_EQ(console.column(), 1);
        EXPECT_EQ(rig->row(last), "row " + std::to_string(last)) << "the last row never moves";
        if (c.scrolls) {
            EXPECT_EQ(rig->row(1), "row 2");
            EXPECT_EQ(rig->row(last - 2), "row " + std::to_string(last - 1));
            EXPECT_EQ(rig->row(last - 1), "");
            if (!c.graphics) {
                EXPECT_EQ(rig->cell(last - 1, 1).background, 3);
            }
        } else {
            EXPECT_EQ(rig->row(1), "row 1");
            EXPECT_EQ(rig->row(last - 1), "row " + std::to_string(last - 1));
        }
    }
}

// Writing in column 80 of row 24 wraps the cursor, and the wrap scrolls like an end of line. The x
// thus moves up to row 23 and the y lands in column 1 of the new row 24.
TEST_F(ConsoleTest, WritingPastColumnEightyOfTheLastScrolledRowScrolls) {
    labelRows(console);
    console.moveTo(24, 80);
    console.printText("x");
    console.printText("y");
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 2);
    EXPECT_EQ(rig->cell(23, 80).ch, 'x');
    EXPECT_EQ(rig->row(24), "y");
    EXPECT_EQ(rig->row(25), "row 25");
}

// One row is 16 pixels high, so a scroll takes 16 from y: 70 becomes 54 and 460 becomes 444. The
// pixel at y = 470 belongs to the fixed row 30 and keeps its place, and a moved pixel keeps its
// colour.
TEST_F(ConsoleTest, PixelsScrollWithTheirRows) {
    console.setGraphicsScreen();
    console.drawLine(0, 3, 9, 3, 15);          // row 1: lost
    console.drawLine(50, 70, 50, 70, 15);      // row 5: to row 4
    console.drawLine(100, 460, 100, 460, 14);  // row 29: to row 28
    console.drawLine(200, 470, 200, 470, 15);  // row 30: stays
    console.moveTo(29, 1);
    console.endLine();
    const std::set<Pixel> want{{50, 54}, {100, 444}, {200, 470}};
    EXPECT_EQ(litPixels(console.model()), want);
    EXPECT_EQ(console.model().pixel(100, 444), 14);
}

// ---- tab stops and blanks ----------------------------------------------------------------

TEST_F(ConsoleTest, TabToColumn) {
    struct Case {
        int from, to;
        int wantRow, wantColumn;
        int blanksFrom, blanksTo;  // on wantRow, written in the current background
    };
    // A stop at or after the cursor fills the gap with blanks, so 10 to 20 writes columns 10 to
    // 19. A stop behind the cursor ends the line first and fills from column 1. Stop 0 becomes 1,
    // which lies behind column 5, so it leads to the next row without blanks. The pair 0, -1
    // stands for an empty range.
    const Case cases[] = {
        {45, 41, 6, 41, 1, 40},  // beyond the stop: end of line, then 40 blanks
        {10, 20, 5, 20, 10, 19}, {20, 20, 5, 20, 0, -1},
        {1, 80, 5, 80, 1, 79},   {5, 0, 6, 1, 0, -1},  // stops are kept in range
        {5, 200, 5, 80, 5, 79},
    };
    for (const Case& c : cases) {
        // The screen is cleared with background 0 and the tab is made with background 2. The
        // background thus shows which cells were written, which blank characters alone would not.
        console.setColours(7, 0);
        console.clearScreen();
        console.setColours(7, 2);
        console.moveTo(5, c.from);
        console.tabTo(c.to);
        EXPECT_EQ(console.row(), c.wantRow) << c.from << " -> " << c.to;
        EXPECT_EQ(console.column(), c.wantColumn) << c.from << " -> " << c.to;
        for (int col = 1; col <= kColumns; ++col) {
            const bool blank = col >= c.blanksFrom && col <= c.blanksTo;
            EXPECT_EQ(rig->cell(c.wantRow, col).background, blank ? 2 : 0)
                << c.from << " -> " << c.to << " column " << col;
        }
    }
}

TEST_F(ConsoleTest, BlanksContinueOnTheNextRow) {
    struct Case {
        int column, count, wantRow, wantColumn;
    };
    // Blanks are not moved to the next row as a whole, as a text would be: from column 75, six go
    // on row 3 and four on row 4, which leaves the cursor in column 5. A negative count writes
    // nothing, and 1000 blanks from column 1 end where 79 do.
    const Case cases[] = {
        {75, 10, 4, 5}, {1, 0, 3, 1}, {1, 79, 3, 80}, {1, 1000, 3, 80}, {10, -3, 3, 10}};
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveTo(3, 1);
        console.printText(std::string(80, 'x'));  // wraps to row 4, column 1
        console.moveTo(3, c.column);
        console.printBlanks(c.count);
        EXPECT_EQ(console.row(), c.wantRow) << c.count << " at " << c.column;
        EXPECT_EQ(console.column(), c.wantColumn) << c.count << " at " << c.column;
    }
    console.clearScreen();
    console.moveTo(3, 1);
    console.printText(std::string(80, 'x'));
    console.moveTo(3, 75);
    console.printBlanks(10);
    // Columns 75 to 80 were overwritten by real blanks and not merely passed over, so 74 of the 80
    // letters remain.
    EXPECT_EQ(rig->row(3), std::string(74, 'x'));
    EXPECT_EQ(rig->row(4), "");
}

// ---- keys ----------------------------------------------------------------------------------

// Records what the operator saw each time the console waited for a key.
class RecordingDisplay : public Display {
  public:
    // The cursor state is collected over all calls, but the text of row 1 is replaced each time,
    // so lastRow1 shows the latest presentation only.
    void present(const ScreenModel& model) override {
        cursorShown.push_back(model.cursorVisible);
        lastRow1 = rowText(model, 1);
    }
    void beep() override { ++beeps; }
    std::vector<bool> cursorShown;
    std::string lastRow1;
    int beeps = 0;
};

// Keys outside the characters, such as an arrow, kKeyNone or an unknown code, come back as 0, and
// RETURN comes back as 13. A caller therefore cannot tell an arrow from no key by the result.
TEST(ConsoleKeys, SingleKeysWithoutEchoAndWithoutCursor) {
    RecordingDisplay display;
    test::ScriptKeyboard keyboard;
    Console console(display, keyboard);
    keyboard.type("a");
    keyboard.press(kKeyLeft);
    keyboard.press(kKeyNone);
    keyboard.press(kKeyReturn);
    keyboard.press(0x1234);
    EXPECT_EQ(console.readKey(), 'a');
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), 13);
    EXPECT_EQ(console.readKey(), 0);
    // Five keys were read and five presentations recorded: the screen is shown once per key, with
    // the cursor hidden.
    EXPECT_EQ(display.cursorShown, std::vector<bool>(5, false));
    EXPECT_EQ(rowText(console.model(), 1), "");
    console.beep();
    EXPECT_EQ(display.beeps, 1);
}

TEST_F(ConsoleTest, WaitForReturnIgnoresEveryOtherKey) {
    // The keys before RETURN are used up by the wait and RETURN itself as well, so the next key
    // read is c. The blank after \x1b also ends the hex escape, which a digit in that place would
    // extend.
    rig->type("ab\x1b 5\rc");
    console.waitForKey(13);
    EXPECT_EQ(console.readKey(), 'c');
    EXPECT_EQ(rig->screen(), std::string(25, '\n'));
}

// ---- numeric entry ---------------------------------------------------------------------------

TEST_F(ConsoleTest, EntryPromptQuestionMarkAndEcho) {
    console.moveTo(3, 1);
    console.setColours(14, 1);
    rig->type("12\r");
    EXPECT_DOUBLE_EQ(console.readNumber("Napeti"), 12.0);
    EXPECT_EQ(rig->row(3), "Napeti? 12");
    EXPECT_EQ(rig->cell(3, 10), (Cell{'2', 14, 1}));
    EXPECT_EQ(console.row(), 4);
    EXPECT_EQ(console.column(), 1);

    console.moveTo(8, 5);
    rig->type("7\r");
    EXPECT_DOUBLE_EQ(console.readNumber(), 7.0);
    EXPECT_EQ(rig->row(8), "    ? 7");
}

TEST_F(ConsoleTest, EntryThatStaysOnItsLine) {
    console.moveTo(10, 1);
    rig->type("2.5\r");
    // The second argument keeps the cursor behind the entry, so a unit can be written on the same
    // line. Without it RETURN ends the line, as in the test above.
    EXPECT_DOUBLE_EQ(console.readNumber("J", true), 2.5);
    EXPECT_EQ(console.row(), 10);
    EXPECT_EQ(console.column(), 7);  // "J? 2.5" then the cursor
    console.printText(" A/mm2");
    EXPECT_EQ(rig->row(10), "J? 2.5 A/mm2");
}

TEST_F(ConsoleTest, EntryEditingKeys) {
    struct Case {
        std::vector<int> keys;
        double value;
        std::string shown;
    };
    const int bs = kKeyBackspace, left = kKeyLeft, esc = kKeyEscape, none = kKeyNone;
    // The left arrow erases like backspace, and escape drops the whole entry. On an empty entry
    // all three do nothing, so the prompt cannot be erased. Text that is no number gives 0 and
    // stays visible, and the exponent in -3.5e1 is understood.
    const Case cases[] = {
        {{'1', '2', '3', bs, '4', 13}, 124, "? 124"},
        {{'1', '2', left, '5', 13}, 15, "? 15"},
        {{'9', '9', '9', esc, '7', 13}, 7, "? 7"},
        {{'1', '2', '3', '4', '5', esc, 13}, 0, "?"},
        {{bs, left, esc, '3', 13}, 3, "? 3"},  // nothing kept: the prompt stays
        {{'4', none, '2', 13}, 42, "? 42"},
        {{'a', 'b', 'c', 13}, 0, "? abc"},
        {{' ', '-', '3', '.', '5', 'e', '1', 13}, -35, "?  -3.5e1"},
    };
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveTo(5, 1);
        // The keys are queued before the entry starts, because readNumber takes them without
        // returning until it meets RETURN. The queue must be empty afterwards, so each key counts
        // once.
        for (int key : c.keys) rig->keyboard.press(key);
        EXPECT_DOUBLE_EQ(console.readNumber(), c.value) << c.shown;
        EXPECT_EQ(rig->row(5), c.shown);
        EXPECT_TRUE(rig->keyboard.empty());
    }
}

TEST_F(ConsoleTest, ErasingBlanksTheCellsInTheCurrentColours) {
    console.moveTo(5, 1);
    console.setColours(15, 1);
    rig->keyboard.type("12");
    rig->keyboard.press(kKeyEscape);
    // Without a prompt the entry starts with a question mark and a blank, so the digits stand in
    // columns 3 and 4. After escape both cells are blanks in colours 15 on 1, and the cursor is
    // back in column 3.
    rig->keyboard.press(kKeyReturn);
    console.readNumber({}, true);
    EXPECT_EQ(rig->cell(5, 3), (Cell{' ', 15, 1}));
    EXPECT_EQ(rig->cell(5, 4), (Cell{' ', 15, 1}));
    EXPECT_EQ(console.column(), 3);
}

TEST_F(ConsoleTest, EntryKeepsAtMost255Characters) {
    console.moveTo(1, 1);
    // The three nines come after 255 kept characters and are dropped without echo. Backspace
    // therefore removes the 255th digit 1 and not a nine, which leaves 254. Had the nines been
    // counted unseen, the backspace would have erased one of them instead.
    rig->type(std::string(255, '1') + "999");
    rig->keyboard.press(kKeyBackspace);
    rig->type("\r");
    const double value = console.readNumber({}, true);
    EXPECT_DOUBLE_EQ(value, parseEntry(std::string(254, '1')));
    // "? " and 254 kept characters: 256 cells, the cursor after them on row 4.
    EXPECT_EQ(console.row(), 4);
    EXPECT_EQ(console.column(), 17);
    EXPECT_EQ(rig->row(4), std::string(16, '1'));
    EXPECT_EQ(rig->screen().find('9'), std::string::npos);
}

TEST_F(ConsoleTest, BackspaceAtColumnOneStepsToTheRowAbove) {
    // After four digits the cursor stands in column 3 of row 8. The three backspaces take the 4,
    // the 3 and then the 2 in column 80 of row 7. The 5 fills that cell and the cursor wraps to
    // row 8 again.
    console.moveTo(7, 77);
    rig->type("1234");  // "? " in 77-78, "12" in 79-80, "34" on row 8
    rig->keyboard.press(kKeyBackspace);
    rig->keyboard.press(kKeyBackspace);
    rig->keyboard.press(kKeyBackspace);
    rig->type("5\r");
    EXPECT_DOUBLE_EQ(console.readNumber({}, true), 15.0);
    EXPECT_EQ(rig->row(7), std::string(76, ' ') + "? 15");
    EXPECT_EQ(rig->row(8), "");
    EXPECT_EQ(console.row(), 8);
    EXPECT_EQ(console.column(), 1);
}

// The end of line after RETURN scrolls the entry up together with the label it was typed beside,
// so both appear on row 23. The last row keeps its place.
TEST_F(ConsoleTest, EntryOnRow24ScrollsRowsOneTo24) {
    labelRows(console);
    console.moveTo(24, 10);
    rig->type("5\r");
    EXPECT_DOUBLE_EQ(console.readNumber("X"), 5.0);
    EXPECT_EQ(rig->row(1), "row 2");
    EXPECT_EQ(rig->row(23), "row 24   X? 5");
    EXPECT_EQ(rig->row(24), "");
    EXPECT_EQ(rig->row(25), "row 25");
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 1);
}

TEST(ConsoleKeys, CursorShowsWhileAnEntryIsTyped) {
    RecordingDisplay display;
    test::ScriptKeyboard keyboard;
    Console console(display, keyboard);
    keyboard.type("4\r");
    console.readNumber("N");
    // Two keys were typed, the digit and RETURN, and the cursor was shown for both. It is switched
    // off again when the entry ends, so a later single key is awaited without it.
    EXPECT_EQ(display.cursorShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(display.lastRow1, "N? 4");  // presented before RETURN was read
    EXPECT_FALSE(console.model().cursorVisible);
    keyboard.type("a");
    console.readKey();
    EXPECT_EQ(display.cursorShown.back(), false);
}

// ---- lines --------------------------------------------------------------------------------

TEST_F(ConsoleTest, LinesLightBothEndsAndOnePixelPerStep) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {10, 10, 200, 60},    // shallow
        {10, 10, 60, 200},    // steep
        {200, 60, 10, 10},    // reversed shallow
        {60, 200, 10, 10},    // reversed steep
        {300, 10, 100, 90},   // rising to the left
        {5, 5, 45, 45},       // diagonal
        {80, 30, 540, 30},    // horizontal
        {113, 116, 113, 74},  // vertical, drawn upwards
    };
    for (const Case& c : cases) {
        // Going through the text screen forces a switch, and the switch clears the pixels of the
        // case before. Selecting the graphics screen while it is active would leave them lit.
        console.setTextScreen();
        console.setGraphicsScreen();
        console.drawLine(c.x1, c.y1, c.x2, c.y2, 15);
        const std::set<Pixel> lit = litPixels(console.model());
        // The length of the longer axis. From 10,10 to 200,60 it is 190, so 191 pixels are
        // expected with both ends counted.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(static_cast<int>(lit.size()), steps + 1) << c.x1 << "," << c.y1;
        EXPECT_TRUE(lit.count({c.x1, c.y1}));
        EXPECT_TRUE(lit.count({c.x2, c.y2}));
        // One pixel on every step of the longer axis, each within half a pixel of the line.
        for (const auto& [x, y] : lit) {
            // The cross product is zero on the true line. Divided by the length of the longer axis
            // it gives the offset along the shorter axis in pixels. The small allowance in the
            // check covers rounding where a pixel lies exactly halfway.
            const double cross = static_cast<double>(x - c.x1) * (c.y2 - c.y1) -
                                 static_cast<double>(y - c.y1) * (c.x2 - c.x1);
            EXPECT_LE(std::abs(cross) / steps, 0.5 + 1e-9) << x << "," << y;
        }
        // The reversed line lights the same pixels.
        console.clearScreen();
        console.drawLine(c.x2, c.y2, c.x1, c.y1, 15);
        EXPECT_EQ(litPixels(console.model()), lit);
    }
}

TEST_F(ConsoleTest, ExactPixelsOfShortLines) {
    struct Case {
        int x1, y1, x2, y2;
        std::set<Pixel> pixels;
    };
    // The first line rises by a third per step, so y is 0.33 at x = 1 and 0.67 at x = 2 and rounds
    // to 0 and 1. The steep one goes by rows: x is 3.33 at y = 7 and 2.67 at y = 8, which both
    // round to 3.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {7, 7, 7, 7, {{7, 7}}},  // a point
        {2, 9, 4, 6, {{4, 6}, {3, 7}, {3, 8}, {2, 9}}},
        {639, 479, 637, 479, {{637, 479}, {638, 479}, {639, 479}}},
    };
    for (const Case& c : cases) {
        console.setTextScreen();
        console.setGraphicsScreen();
        console.drawLine(c.x1, c.y1, c.x2, c.y2, 15);
        EXPECT_EQ(litPixels(console.model()), c.pixels) << c.x1 << "," << c.y1;
    }
}

TEST_F(ConsoleTest, PixelsOffTheScreenAreDropped) {
    console.setGraphicsScreen();
    // Both ends lie outside, yet the visible part has to be complete from x = 0 to 639. Dropping a
    // line because its ends are off the screen would fail here.
    console.drawLine(-10, 5, 700, 5, 15);
    std::set<Pixel> want;
    for (int x = 0; x < kPixelWidth; ++x) want.insert({x, 5});
    EXPECT_EQ(litPixels(console.model()), want);

    console.clearScreen();
    // Stepping through four billion pixels would take far too long for a test, so the line has to
    // be cut to the screen first. The cut must not shift it: exactly the diagonal from 0,0 to
    // 479,479 remains.
    console.drawLine(-2000000000, -2000000000, 2000000000, 2000000000, 15);
    want.clear();
    for (int k = 0; k < kPixelHeight; ++k) want.insert({k, k});
    EXPECT_EQ(litPixels(console.model()), want);

    console.clearScreen();
    // The differences between these ends do not fit into an int and have to be formed in a wider
    // type. The line falls 5 behind the diagonal over its whole length, so a little over 2.5 near
    // the screen in the middle, which rounds to 3. The two lines after it must add no pixels.
    console.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 5, 15);
    console.drawLine(700, 500, 900, 900, 15);  // wholly off the screen
    console.drawLine(5, -1, 5, -1, 15);
    // Nearly the diagonal: three pixels below it all across the screen.
    const std::set<Pixel> nearDiagonal = litPixels(console.model());
    EXPECT_EQ(nearDiagonal.size(), 480u);  // x from 3 to 482
    for (const auto& [x, y] : nearDiagonal) EXPECT_EQ(x - y, 3) << x << "," << y;
}

TEST_F(ConsoleTest, BoxIsTheFourSidesOnly) {
    console.setGraphicsScreen();
    // The corners are given from bottom right to top left, so the order of the corners must not
    // matter. The set built below holds the four edges with each corner once, and a filled box
    // would have more pixels.
    console.drawBox(465, 320, 130, 105, 15);
    std::set<Pixel> want;
    for (int x = 130; x <= 465; ++x) {
        want.insert({x, 105});
        want.insert({x, 320});
    }
    for (int y = 105; y <= 320; ++y) {
        want.insert({130, y});
        want.insert({465, y});
    }
    EXPECT_EQ(litPixels(console.model()), want);
}

// A new rig starts on the text screen, and there both calls are ignored instead of being kept for
// a later switch to graphics or reported as an error.
TEST_F(ConsoleTest, LinesHaveNoMeaningOnTheTextScreen) {
    console.drawLine(0, 0, 100, 100, 15);
    console.drawBox(10, 10, 20, 20, 15);
    EXPECT_TRUE(litPixels(console.model()).empty());
}

}  // namespace
}  // namespace trafoc
