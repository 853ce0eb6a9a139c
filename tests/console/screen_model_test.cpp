/*
 * Draws lines and prints text through a Console, or fills a ScreenModel directly, and compares
 * what the screen would show. Text lives in cells and lines in pixels; the shown functions combine
 * both, turning the line pixels of a cell into a box character where no text covers them. Cells
 * count from 1 and pixels from 0, and a graphics cell is 8 by 16 pixels, so pixel x, y lies in
 * column x / 8 + 1 and row y / 16 + 1. The order of drawing matters, since text or blanks printed
 * later remove the lines in their cells.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/fakes.h"

namespace trafoc {
namespace {

// An expected screen row built cell by cell, written like rowText writes it.
class ExpectedRow {
  public:
    // Columns count from 1 and are not checked, so a caller must stay within 1 to kColumns. A
    // later call replaces the glyph of an earlier one, which lets a row be filled with a rule
    // first and get its corners and joins afterwards.
    ExpectedRow& put(int column, const std::string& glyph) {
        cells_[static_cast<std::size_t>(column - 1)] = glyph;
        return *this;
    }
    // Both ends are included: fill(12, 67, ...) sets 56 cells.
    ExpectedRow& fill(int from, int to, const std::string& glyph) {
        for (int c = from; c <= to; ++c) put(c, glyph);
        return *this;
    }
    // Gives one byte to a cell, so it suits plain ASCII only; a box glyph takes several bytes and
    // has to go through put as a whole.
    ExpectedRow& text(int column, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            put(column + static_cast<int>(i), std::string(1, text[i]));
        return *this;
    }
    // Trailing blanks are dropped as in rowText, so an untouched row compares equal to an empty
    // string.
    std::string str() const {
        std::string row;
        for (const auto& glyph : cells_) row += glyph;
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    }

  private:
    // Strings and not chars, because one cell may hold a multi-byte UTF-8 glyph.
    std::vector<std::string> cells_ = std::vector<std::string>(kColumns, " ");
};

// Starts on a cleared graphics screen, since the pixel coordinates in these tests assume its 30
// rows of 16 pixels.
class BoxCharacters : public ::testing::Test {
  protected:
    BoxCharacters() { console.setGraphicsScreen(); }

    std::string row(int r) const { return rowText(console.model(), r); }
    std::string shown(int r, int c, bool ascii = false) const {
        return shownCharacter(console.model(), r, c, ascii);
    }

    // Has to stay before `console`, which is bound to a member of the rig while the fixture is
    // being built.
    std::unique_ptr<test::ConsoleRig> rig = test::makeConsoleRig();
    Console& console = rig->console;
};

// The winding table's frame for one secondary: columns 11, 15, 28, 42, 55 and 68 carry the
// verticals at x = 80, 113, 220, 328, 436 and 540; rows 2, 5 and 8 the rules at y = 30, 74, 116.
TEST_F(BoxCharacters, WindingTableGridOfOneSecondary) {
    const int ns = 1;
    // The texts of the winding rows stand on the screen before the grid is drawn.
    console.moveTo(4, 19);
    console.setForeground(14);
    console.printText("U [V]");
    console.moveTo(6, 1);
    console.tabTo(12);
    // The number prints as " 0 " from column 12, so its digit stands in column 13. In the same way
    // 220.0 fills seven places from column 17 and starts in column 19, and 0.061 fills eight from
    // column 30 and starts in column 33.
    console.printNumber(0);
    console.tabTo(17);
    console.printPicture("#####.#", 220.0);
    console.tabTo(30);
    console.printPicture("####.###", 0.061);
    console.endLine();

    // With ns = 1 the lower edge is at y = 116, and 116 / 16 + 1 gives row 8.
    console.drawBox(80, 30, 540, 16 * ns + 100, 15);
    console.drawLine(80, 74, 540, 74, 15);
    // This vertical starts at the middle rule and not at the top, so column 15 has a tee in row 5
    // and nothing in rows 2 to 4.
    console.drawLine(113, 74, 113, 16 * ns + 100, 15);
    for (int j = 0; j < 3; ++j)
        console.drawLine(220 + 108 * j, 30, 220 + 108 * j, 16 * ns + 100, 15);

    // Column 15 is left out because its line exists only below row 5; the rows that have it add it
    // themselves.
    const int verticals[] = {11, 28, 42, 55, 68};
    ExpectedRow top;
    top.fill(12, 67, "─").put(11, "┌").put(28, "┬").put(42, "┬").put(55, "┬").put(68, "┐");
    ExpectedRow between;
    for (int c : verticals) between.put(c, "│");
    ExpectedRow headings = between;
    headings.text(19, "U [V]");
    ExpectedRow rule;
    rule.fill(12, 67, "─").put(11, "├").put(15, "┬").put(28, "┼").put(42, "┼").put(55, "┼");
    rule.put(68, "┤");
    ExpectedRow primary = between;
    primary.put(15, "│").text(13, "0").text(19, "220.0").text(33, "0.061");
    ExpectedRow secondary = between;
    secondary.put(15, "│");
    ExpectedRow bottom;
    bottom.fill(12, 67, "─").put(11, "└").put(15, "┴").put(28, "┴").put(42, "┴").put(55, "┴");
    bottom.put(68, "┘");

    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), top.str());
    EXPECT_EQ(row(3), between.str());
    EXPECT_EQ(row(4), headings.str());
    EXPECT_EQ(row(5), rule.str());
    EXPECT_EQ(row(6), primary.str());
    EXPECT_EQ(row(7), secondary.str());
    EXPECT_EQ(row(8), bottom.str());
    EXPECT_EQ(row(9), "");
    // Plain characters for a front-end without box drawing.
    EXPECT_EQ(shown(2, 11, true), "+");
    EXPECT_EQ(shown(2, 20, true), "-");
    EXPECT_EQ(shown(3, 28, true), "|");
    EXPECT_EQ(shown(5, 28, true), "+");
}

// The main menu's two boxes, 4 pixels apart, are one double frame in the cells of their middle:
// the inner and outer lines on the right and at the bottom fall into neighbouring cells.
TEST_F(BoxCharacters, MenuBoxesAreOneClosedDoubleFrame) {
    console.moveTo(10, 27);
    console.setForeground(11);
    console.printText("Vysledky      -->   ");
    console.setForeground(14);
    console.printText("1");
    console.moveTo(4, 32);
    console.printText("M  E  N  U");
    // The pair's middle decides the cell. On the right, x = 461 and 465 have their middle at 463,
    // column 58, though the outer line itself lies in column 59. At the bottom, y = 316 and 320
    // have theirs at 318, row 20, though 320 lies in row 21.
    console.drawBox(130, 105, 465, 320, 15);
    console.drawBox(134, 109, 461, 316, 15);

    ExpectedRow top;
    top.put(17, "╔").fill(18, 57, "═").put(58, "╗");
    ExpectedRow side;
    side.put(17, "║").put(58, "║");
    ExpectedRow menuLine = side;
    menuLine.text(27, "Vysledky      -->   1");
    ExpectedRow bottom;
    bottom.put(17, "╚").fill(18, 57, "═").put(58, "╝");

    EXPECT_EQ(row(4), ExpectedRow().text(32, "M  E  N  U").str());
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(7), top.str());
    for (int r = 8; r <= 19; ++r)
        EXPECT_EQ(row(r), r == 10 ? menuLine.str() : side.str()) << "row " << r;
    EXPECT_EQ(row(20), bottom.str());
    // The outer bottom line has pixels in this row, yet it must stay blank because the pair is
    // shown in row 20.
    EXPECT_EQ(row(21), "");

    const struct {
        int row, column;
        const char* ascii;
    } plain[] = {{7, 17, "+"},  {7, 30, "="},  {7, 58, "+"},  {12, 17, "|"}, {12, 58, "|"},
                 {20, 17, "+"}, {20, 40, "="}, {20, 58, "+"}, {21, 59, " "}};
    for (const auto& p : plain)
        EXPECT_EQ(shown(p.row, p.column, true), p.ascii) << p.row << "," << p.column;
}

TEST_F(BoxCharacters, ParallelLinesFartherApartStaySingle) {
    console.drawBox(130, 105, 465, 320, 15);
    console.drawBox(135, 110, 460, 315, 15);  // 5 pixels inside
    // Unpaired lines stay in their own cells: the outer right line at x = 465 is in column 59 and
    // the outer bottom at y = 320 in row 21, while the inner corner at 460, 315 is in column 58,
    // row 20.
    EXPECT_EQ(shown(7, 17), "┌");
    EXPECT_EQ(shown(7, 30), "─");
    EXPECT_EQ(shown(7, 59), "┐");
    EXPECT_EQ(shown(21, 17), "└");
    EXPECT_EQ(shown(20, 58), "┘");

    // Close enough, but the second line is far shorter: two single lines, not a pair.
    console.clearScreen();
    // Both lines lie in row 13, three pixels apart. Column 30 is crossed by both and column 20
    // only by the long one, and both must show a single rule.
    console.drawLine(100, 200, 400, 200, 15);
    console.drawLine(200, 203, 300, 203, 15);
    EXPECT_EQ(shown(13, 20), "─");
    EXPECT_EQ(shown(13, 30), "─");
}

TEST_F(BoxCharacters, JoinsCrossingsAndStrokes) {
    struct Line {
        int x1, y1, x2, y2;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        int row, column;
        const char* glyph;
    };
    // Here y = 40 lies in row 3, x = 100 in column 13 and x = 80 to 87 in column 11.
    const Case cases[] = {
        {"crossing", {{0, 40, 639, 40}, {100, 0, 100, 479}}, 3, 13, "┼"},
        {"crossing, the line across", {{0, 40, 639, 40}, {100, 0, 100, 479}}, 3, 40, "─"},
        {"crossing, the line down", {{0, 40, 639, 40}, {100, 0, 100, 479}}, 20, 13, "│"},
        {"line leaving the screen's top edge", {{100, 0, 100, 479}}, 1, 13, "│"},
        {"tee from the left", {{100, 0, 100, 479}, {0, 40, 100, 40}}, 3, 13, "┤"},
        {"tee downwards", {{0, 40, 639, 40}, {100, 40, 100, 479}}, 3, 13, "┬"},
        // The horizontal ends in the last pixel column of cell 67, the vertical stands in the
        // first of cell 68: the lines still join.
        {"corner across a cell edge", {{80, 30, 535, 30}, {536, 30, 536, 100}}, 2, 68, "┐"},
        {"corner across a cell edge, before", {{80, 30, 535, 30}, {536, 30, 536, 100}}, 2, 67, "─"},
        {"short stroke inside a cell", {{81, 40, 85, 40}}, 3, 11, "─"},
        {"short upright stroke inside a cell", {{82, 35, 82, 44}}, 3, 11, "│"},
        {"a dot", {{82, 40, 82, 40}}, 3, 11, "·"},
        {"line end inside a cell", {{0, 40, 84, 40}}, 3, 11, "─"},
        {"nothing", {{0, 40, 84, 40}}, 4, 11, " "},
    };
    for (const Case& c : cases) {
        // Without clearing, lines of an earlier case would join those of the next and change its
        // glyph.
        console.clearScreen();
        for (const Line& l : c.lines) console.drawLine(l.x1, l.y1, l.x2, l.y2, 15);
        EXPECT_EQ(shown(c.row, c.column), c.glyph) << c.what;
    }
}

TEST_F(BoxCharacters, SingleLineAcrossADoubleFrame) {
    console.drawBox(130, 105, 465, 320, 15);
    console.drawBox(134, 109, 461, 316, 15);
    console.drawLine(300, 50, 300, 400, 15);  // column 38, through the top and the bottom
    console.drawLine(50, 200, 600, 200, 15);  // row 13, through both sides
    // The doubled strokes belong to the frame: ╪ has its horizontal doubled at the top and bottom,
    // ╫ its vertical at the sides, and the single line passes through.
    EXPECT_EQ(shown(7, 38), "╪");
    EXPECT_EQ(shown(20, 38), "╪");
    EXPECT_EQ(shown(13, 17), "╫");
    EXPECT_EQ(shown(13, 58), "╫");
    EXPECT_EQ(shown(13, 38), "┼");
    EXPECT_EQ(shown(5, 38), "│");
    EXPECT_EQ(shown(21, 38), "│");  // the pair's outer line is gone from row 21, the line stays
    // The frame's outer right line at x = 465 has pixels in this cell, but it is shown in column
    // 58, so only the line across remains and no join appears.
    EXPECT_EQ(shown(13, 59), "─");
    EXPECT_EQ(shown(7, 38, true), "+");
}

TEST_F(BoxCharacters, CharactersAndBlanksOverLines) {
    console.drawLine(0, 40, 639, 40, 15);
    console.moveTo(3, 5);
    console.printText("x");  // a character over the line shows, and its cell loses the line
    EXPECT_EQ(shown(3, 5), "x");
    EXPECT_EQ(shown(3, 4), "─");
    console.moveTo(3, 6);
    console.printBlanks(2);  // blanks written after the line wipe it
    // Two blanks from column 6 wipe columns 6 and 7, and the rule goes on in column 8.
    EXPECT_EQ(shown(3, 6), " ");
    EXPECT_EQ(shown(3, 7), " ");
    EXPECT_EQ(shown(3, 8), "─");
}

TEST_F(BoxCharacters, CharactersWithoutAGlyphShowAReplacement) {
    console.moveTo(2, 1);
    // The two keys have no glyph to show, but their echo still takes one cell each. The prompt "?
    // " fills columns 1 and 2, so they stand in columns 3 and 4 with the 1 behind them.
    rig->keyboard.press(200);
    rig->keyboard.press(7);
    rig->type("1\r");
    console.readNumber();
    // The literal is split before the 1 because a hex escape takes in all hex digits that follow,
    // and the last one would otherwise swallow it.
    EXPECT_EQ(row(2),
              "? \xEF\xBF\xBD\xEF\xBF\xBD"
              "1");
    EXPECT_EQ(shown(2, 3, true), "?");
}

TEST_F(BoxCharacters, WholeScreenAtOnceMatchesCellByCell) {
    console.drawBox(130, 105, 465, 320, 15);
    console.drawBox(134, 109, 461, 316, 15);
    console.moveTo(10, 27);
    console.printText("Vysledky");
    const std::vector<std::string> whole = shownScreen(console.model());
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(kGraphicsRows * kColumns));
    // The list runs row by row from index 0, so row r, column c is at (r - 1) * kColumns + c - 1.
    for (int r = 1; r <= kGraphicsRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            ASSERT_EQ(whole[static_cast<std::size_t>((r - 1) * kColumns + c - 1)], shown(r, c))
                << r << "," << c;
    // Index 6 * kColumns + 16 is row 7, column 17, the upper left corner of the double frame.
    EXPECT_EQ(shownScreen(console.model(), true)[6 * kColumns + 16], "+");
}

TEST_F(BoxCharacters, AnotherScreenOrChangedLinesAreNotTakenForTheLastOne) {
    auto other = test::makeConsoleRig();
    other->console.setGraphicsScreen();
    other->console.drawLine(0, 40, 639, 40, 15);
    console.drawLine(100, 0, 100, 479, 15);
    // Asking the two models in turn, twice over, would expose a result kept from the last model
    // and given out for the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(shownCharacter(other->console.model(), 3, 13), "─");
        EXPECT_EQ(shown(3, 13), "│");
    }
    // The same model now changes between two questions, first by a line and then by a blank, so
    // recognising the model alone is not enough to reuse an earlier answer.
    console.drawLine(0, 40, 639, 40, 15);
    EXPECT_EQ(shown(3, 13), "┼");
    console.moveTo(3, 13);
    console.printText(" ");
    EXPECT_EQ(shown(3, 13), " ");
    EXPECT_EQ(shown(3, 14), "─");
}

TEST_F(BoxCharacters, BoxCharactersCarryTheColourOfTheirLines) {
    console.drawLine(0, 40, 639, 40, 12);     // row 3, light red
    console.drawLine(100, 0, 100, 479, 15);   // column 13, white
    console.drawBox(130, 105, 465, 320, 10);  // a double frame in light green
    console.drawBox(134, 109, 461, 316, 10);
    console.moveTo(3, 5);
    console.printText("x");
    const struct {
        int row, column;
        std::uint8_t colour;
        bool fromLines;
    } cases[] = {
        {3, 40, 12, true},   // the red line alone
        {20, 13, 15, true},  // the white line alone
        {3, 13, 15, true},   // where they cross, the higher colour number
        {7, 30, 10, true},   // the double frame's top
        {20, 58, 10, true},  // its corner, in the cell of the pair's middle
        {3, 5, 0, false},    // a character of its own
        {25, 70, 0, false},  // nothing
    };
    // The whole list is checked against the single-cell functions too, so both ways must agree on
    // colour and glyph.
    const std::vector<ShownCell> cells = shownCells(console.model());
    for (const auto& c : cases) {
        const ShownCell& cell =
            cells[static_cast<std::size_t>((c.row - 1) * kColumns + c.column - 1)];
        EXPECT_EQ(cell.lineColour, c.colour) << c.row << "," << c.column;
        EXPECT_EQ(cell.fromLines, c.fromLines) << c.row << "," << c.column;
        EXPECT_EQ(lineColour(console.model(), c.row, c.column), c.colour)
            << c.row << "," << c.column;
        EXPECT_EQ(std::string(cell.text), shown(c.row, c.column));
        const CellLook look =
            shownLook(console.model().cell(c.row, c.column), cell, ScreenMode::Graphics);
        // A cell shown from lines takes the line's colour on 0, whatever the text cell holds;
        // cells with text or nothing are not compared here.
        if (c.fromLines) {
            EXPECT_EQ(look, (CellLook{c.colour, 0, false})) << c.row << "," << c.column;
        }
    }
}

TEST(ScreenModelRows, TextScreenShowsItsCharacters) {
    auto rig = test::makeConsoleRig();
    rig->console.moveTo(25, 71);
    rig->console.printText("last row");
    rig->console.moveTo(1, 3);
    rig->console.printText("a  b  ");
    EXPECT_EQ(rig->row(1), "  a  b");
    EXPECT_EQ(rig->row(25), std::string(70, ' ') + "last row");
    const std::string screen = rig->screen();
    // Rows are trimmed but not left out: the line end of row 1, 23 empty rows and row 25 make 25
    // lines.
    EXPECT_EQ(screen, "  a  b\n" + std::string(23, '\n') + std::string(70, ' ') + "last row\n");
}

TEST(ScreenModelLayers, ClearCellPixelsTouchesOneCellOnly) {
    ScreenModel model;
    model.reset(ScreenMode::Graphics, 0);
    // The painted area reaches past the cell on all four sides, so clearing one pixel too many or
    // too few shows up.
    for (int y = 14; y < 50; ++y)
        for (int x = 6; x < 26; ++x) model.setPixel(x, y, 15);
    model.clearCellPixels(2, 2);  // x 8..15, y 16..31
    for (int y = 14; y < 50; ++y)
        for (int x = 6; x < 26; ++x) {
            const bool inCell = x >= 8 && x <= 15 && y >= 16 && y <= 31;
            ASSERT_EQ(model.pixel(x, y), inCell ? 0 : 15) << x << "," << y;
        }
    EXPECT_EQ(model.pixel(-1, 0), 0);
    EXPECT_EQ(model.pixel(640, 479), 0);
    model.setPixel(700, 900, 15);  // off the screen: dropped
}

TEST(ScreenModelLayers, ScrollMovesCellsAndPixelsTogether) {
    ScreenModel model;
    model.reset(ScreenMode::Graphics, 0);
    // Marks a row by its letter and by one pixel. The colours run from 1 to 15 and are never 0, so
    // a marker cannot be mistaken for a cleared pixel; they repeat after 15 rows, but neighbouring
    // rows differ.
    for (int r = 1; r <= kGraphicsRows; ++r) {
        model.cell(r, 1).ch = static_cast<char>('A' + r);
        model.setPixel(20, 16 * (r - 1) + 3, static_cast<std::uint8_t>(r % 15 + 1));
    }
    // Only rows 1 to 29 move. Row 1 then holds the marks of row 2, 'C' and colour 3, row 29 comes
    // out empty in both layers, and row 30 keeps its own marks.
    model.scrollUp(29, 0);
    for (int r = 1; r <= 28; ++r) {
        EXPECT_EQ(model.cell(r, 1).ch, 'A' + r + 1) << r;
        EXPECT_EQ(model.pixel(20, 16 * (r - 1) + 3), (r + 1) % 15 + 1) << r;
    }
    EXPECT_EQ(model.cell(29, 1).ch, '\0');
    EXPECT_EQ(model.pixel(20, 16 * 28 + 3), 0);
    EXPECT_EQ(model.cell(30, 1).ch, 'A' + 30);
    EXPECT_EQ(model.pixel(20, 16 * 29 + 3), 30 % 15 + 1);
}

}  // namespace
}  // namespace trafoc
