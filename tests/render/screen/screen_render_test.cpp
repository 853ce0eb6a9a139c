/*
 * Draws letters, colours, blinking cells and lines on a console, renders its model to an image,
 * and compares the pixels with a glyph, a palette and coordinates written out here. The fixture
 * gives a test its own rig and console, so what one test draws does not reach the next. A test
 * first changes the console and then calls renderScreen. Single cells go through expectCell; the
 * line test works out the whole expected image instead.
 */
#include "render/screen_render.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/box_characters.h"
#include "console/console.h"
#include "render/font_glyphs.h"
#include "render/palette.h"
#include "support/rig.h"

namespace trafoc {
namespace {

namespace c = colour;

// The colours of the palette, by number, as 0xRRGGBB.
constexpr std::uint32_t kExpectedPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The casts keep the low 8 bits, so the higher channels need no mask: 0xAA5500 shifted by 8 is
// 0xAA55, which becomes green 0x55.
Rgb hex(std::uint32_t value) {
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

// The 'A' of the 8 x 16 VGA font, row by row.
constexpr std::uint8_t kLetterA[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                       0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};

class Renderer : public ::testing::Test {
  protected:
    // Checks the 8 x 16 pixels of a cell against a glyph in two colours.
    static void expectCell(const ScreenImage& image, int row, int column, const std::uint8_t* glyph,
                           Rgb foreground, Rgb background) {
        // Console cells count from 1 and pixels from 0: row 3, column 5 starts at x 32, y 32.
        const int x0 = (column - 1) * kCellWidth;
        const int y0 = (row - 1) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                // The top bit of a glyph row is its leftmost pixel: 0x10 lights x 3.
                const bool lit = (glyph[y] & (0x80u >> x)) != 0;
                // A failed ASSERT leaves this helper at the first wrong pixel, but the test that
                // called it goes on.
                ASSERT_EQ(image.at(x0 + x, y0 + y), lit ? foreground : background)
                    << "cell " << row << "," << column << " pixel " << x << "," << y;
            }
    }

    std::unique_ptr<test::Rig> rig = test::makeRig();
    // Bound to the rig above, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    Console& console = rig->console;
};

TEST_F(Renderer, FontComesFromTheConsoleFont) {
    EXPECT_EQ(kFontGlyphCount, 512u);
    const std::uint8_t* a = glyphForCharacter('A');
    for (int y = 0; y < kCellHeight; ++y) EXPECT_EQ(a[y], kLetterA[y]) << "row " << y;
    const std::uint8_t* blank = glyphForCharacter(' ');
    for (int y = 0; y < kCellHeight; ++y) EXPECT_EQ(blank[y], 0) << "row " << y;
    // Every printable ASCII character has a glyph of its own.
    const std::uint8_t* replacement = glyphForCharacter(0xFFFD);
    for (char ch = '!'; ch < 127; ++ch) {
        EXPECT_NE(glyphForCell(ch), replacement) << ch;
        EXPECT_EQ(glyphForCell(ch), glyphForCharacter(static_cast<char32_t>(ch))) << ch;
    }
    // Control and non-ASCII bytes typed into an entry show the replacement character, an empty
    // graphics cell a blank.
    EXPECT_EQ(glyphForCell('\x07'), replacement);
    // Where char is signed, 200 arrives as the negative number -56 and must still end at the
    // replacement character.
    EXPECT_EQ(glyphForCell(static_cast<char>(200)), replacement);
    EXPECT_EQ(glyphForCell('\0'), blank);
    EXPECT_EQ(glyphForCharacter(0x10FFFF), replacement);
}

TEST_F(Renderer, ScreenSizes) {
    const ScreenImage text = renderScreen(console.model());
    EXPECT_EQ(text.width, 640);
    EXPECT_EQ(text.height, 400);
    EXPECT_EQ(text.rgb.size(), 640u * 400u * 3u);
    console.setGraphicsScreen();
    const ScreenImage graphics = renderScreen(console.model());
    EXPECT_EQ(graphics.width, 640);
    // At 16 pixels a row this is 30 rows of cells, against 25 on the text screen.
    EXPECT_EQ(graphics.height, 480);
}

TEST_F(Renderer, GlyphAtItsCellInItsColours) {
    console.moveTo(3, 5);
    console.setColours(c::kYellow, c::kBlue);
    console.printText("A");
    const ScreenImage image = renderScreen(console.model());
    expectCell(image, 3, 5, kLetterA, hex(0xFFFF55), hex(0x0000AA));
    // The neighbours stay as cleared: blanks on black.
    expectCell(image, 3, 4, glyphForCharacter(' '), hex(0), hex(0));
    expectCell(image, 3, 6, glyphForCharacter(' '), hex(0), hex(0));
    expectCell(image, 2, 5, glyphForCharacter(' '), hex(0), hex(0));
}

TEST_F(Renderer, PaletteColoursOfForegroundsAndBackgrounds) {
    for (int colour = 0; colour < 16; ++colour) {
        // One screen row for each colour number: the letter goes to column 1 and the blank after
        // it to column 2, x 8-15.
        console.moveTo(1 + colour, 1);
        // Foreground on light grey (so that black shows); background 8-15 shows as 0-7.
        console.setColours(colour, c::kLightGrey);
        console.printText("A");
        console.setColours(c::kWhite, colour);
        console.printText(" ");
    }
    const ScreenImage image = renderScreen(console.model());
    for (int colour = 0; colour < 16; ++colour) {
        const int y0 = colour * kCellHeight;
        // Row 7 of 'A' is lit across x 0-6.
        EXPECT_EQ(image.at(1, y0 + 7), hex(kExpectedPalette[colour])) << "foreground " << colour;
        // Row 7 is 0xFE: its last bit is clear, so x 7 shows the background.
        EXPECT_EQ(image.at(7, y0 + 7), hex(0xAAAAAA)) << "foreground " << colour;
        // Colour 12 as a background is 12 & 7 = 4, the dark red 0xAA0000.
        EXPECT_EQ(image.at(12, y0 + 7), hex(kExpectedPalette[colour & 7]))
            << "background " << colour;
    }
    for (int colour = 0; colour < 16; ++colour)
        EXPECT_EQ(paletteColour(colour), hex(kExpectedPalette[colour])) << colour;
}

TEST_F(Renderer, BlinkingCellInBothPhases) {
    console.moveTo(2, 10);
    // 30 is 16 + 14: the 16 makes the cell blink, the 14 is yellow.
    console.setColours(30, c::kRed);  // blinking yellow on red
    console.printText("A");
    console.setColours(c::kLightGreen, c::kBlack);
    console.printText("A");  // a steady neighbour
    EXPECT_TRUE(hasBlinkingCells(console.model()));

    const ScreenImage shown = renderScreen(console.model(), BlinkPhase::Shown);
    const ScreenImage hidden = renderScreen(console.model(), BlinkPhase::Hidden);
    expectCell(shown, 2, 10, kLetterA, hex(0xFFFF55), hex(0xAA0000));
    // In the hidden phase the letter takes the colour of its background, so the whole cell is
    // plain red.
    expectCell(hidden, 2, 10, kLetterA, hex(0xAA0000), hex(0xAA0000));
    expectCell(shown, 2, 11, kLetterA, hex(0x55FF55), hex(0));
    expectCell(hidden, 2, 11, kLetterA, hex(0x55FF55), hex(0));

    // On the graphics screen nothing blinks: foreground 30 is yellow in both phases.
    console.setGraphicsScreen();
    console.setForeground(30);
    console.printText("A");
    EXPECT_FALSE(hasBlinkingCells(console.model()));
    const ScreenImage graphics = renderScreen(console.model(), BlinkPhase::Hidden);
    expectCell(graphics, 1, 1, kLetterA, hex(0xFFFF55), hex(0));
}

TEST_F(Renderer, LinePixelsOverTheCellsInTheirColours) {
    console.setGraphicsScreen();
    console.moveTo(2, 2);
    console.setForeground(c::kLightCyan);
    console.printText("A");                                // x 8-15, y 16-31
    console.drawLine(4, 20, 20, 20, c::kWhite);            // across cells 1 to 3 of row 2
    console.drawLine(30, 0, 30, 40, c::kLightRed);         // down through rows 1 to 3
    console.drawLine(100, 100, 103, 103, 16 + c::kGreen);  // a diagonal; colours modulo 16
    const ScreenImage image = renderScreen(console.model());

    // Compares the whole screen, so a pixel lit outside the shapes fails too. The conditions below
    // follow the order of drawing, and the later one wins: at (9, 20) the letter is lit in light
    // cyan, but the white line crosses it there.
    for (int y = 0; y < 480; y += 1)
        for (int x = 0; x < 640; ++x) {
            Rgb expected = hex(0);
            const bool inLetter = x >= 8 && x < 16 && y >= 16 && y < 32 &&
                                  (kLetterA[y - 16] & (0x80u >> (x - 8))) != 0;
            if (inLetter) expected = hex(0x55FFFF);
            if (y == 20 && x >= 4 && x <= 20) expected = hex(0xFFFFFF);
            if (x == 30 && y <= 40) expected = hex(0xFF5555);
            if (x >= 100 && x <= 103 && y == x) expected = hex(0x00AA00);
            ASSERT_EQ(image.at(x, y), expected) << x << "," << y;
        }

    // A character written over a line takes its cell back.
    console.moveTo(2, 1);
    console.printText(" ");
    const ScreenImage overwritten = renderScreen(console.model());
    // The blank covers x 0-7 of its row and takes the line's pixels 4-7 with it; x 16 lies in the
    // third cell and stays white.
    EXPECT_EQ(overwritten.at(4, 20), hex(0));
    EXPECT_EQ(overwritten.at(16, 20), hex(0xFFFFFF));
}

TEST_F(Renderer, RedrawingIntoAnImageGivesTheSamePixels) {
    console.setGraphicsScreen();
    console.drawBox(130, 105, 465, 320, c::kWhite);
    // One image takes both renderings, 640 x 480 and then 640 x 400: a size or pixels left from
    // the first would make it differ from a fresh one.
    ScreenImage image;
    renderScreen(console.model(), BlinkPhase::Shown, image);
    console.setTextScreen();
    console.printText("text");
    renderScreen(console.model(), BlinkPhase::Shown, image);  // smaller now
    EXPECT_EQ(image, renderScreen(console.model()));
}

}  // namespace
}  // namespace trafoc
