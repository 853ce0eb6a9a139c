/*
 * Draws the screen model into an RGB buffer in two layers. Every character cell is painted first,
 * by copying ready-made pixel rows for its colour pair; on a graphics screen the non-zero line
 * pixels are then written over the cells. The two blink phases differ only in the foreground
 * chosen for blinking cells.
 */
#include "render/screen_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "console/box_characters.h"
#include "render/font_glyphs.h"

namespace trafoc {

int screenImageWidth(const ScreenModel&) { return kPixelWidth; }

int screenImageHeight(const ScreenModel& model) { return model.rows() * kCellHeight; }

namespace {

constexpr std::size_t kRowPatterns = 256;
constexpr std::size_t kPatternBytes = kCellWidth * 3;

// The 256 possible pixel rows of a glyph in one pair of colours, ready to copy.
struct ColourPair {
    Rgb foreground;
    Rgb background;
    // Indexed by the glyph's row byte times kPatternBytes: with 24 bytes a pattern, row byte 3
    // starts at offset 72.
    std::array<std::uint8_t, kRowPatterns * kPatternBytes> rows;
};

// The highest bit is the leftmost pixel: 0x81 puts the foreground at x 0 and 7 and the background
// between. The pair's two colours must be set before the call.
void fillRows(ColourPair& pair) {
    for (std::size_t bits = 0; bits < kRowPatterns; ++bits) {
        std::uint8_t* out = pair.rows.data() + bits * kPatternBytes;
        for (int x = 0; x < kCellWidth; ++x, out += 3) {
            const Rgb& colour = (bits & (0x80u >> x)) ? pair.foreground : pair.background;
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
        }
    }
}

void putPixel(std::uint8_t* pixel, Rgb colour) {
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
}

}  // namespace

void renderScreen(const ScreenModel& model, BlinkPhase phase, ScreenImage& image) {
    image.width = screenImageWidth(model);
    image.height = screenImageHeight(model);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    // Old contents need no clearing, because the cell loop paints over the full image. That holds
    // as long as kPixelWidth equals kColumns cells.
    image.rgb.resize(rowBytes * static_cast<std::size_t>(image.height));
    const ScreenMode mode = model.mode();

    // The colour pairs the screen uses (a screen has a handful), each made once.
    std::vector<std::unique_ptr<ColourPair>> pairs;
    // Returns a reference that outlives later additions: the pairs are held by pointer, so growth
    // of the vector moves the pointers and not the pairs. The last pointer in the cell loop
    // depends on this.
    auto pairFor = [&](Rgb foreground, Rgb background) -> const ColourPair& {
        for (const auto& pair : pairs)
            if (pair->foreground == foreground && pair->background == background) return *pair;
        auto made = std::make_unique<ColourPair>();
        made->foreground = foreground;
        made->background = background;
        fillRows(*made);
        pairs.push_back(std::move(made));
        return *pairs.back();
    };

    for (int r = 1; r <= model.rows(); ++r) {
        const auto& cells = model.rowCells(r);
        std::uint8_t* const rowStart =
            image.rgb.data() + static_cast<std::size_t>((r - 1) * kCellHeight) * rowBytes;
        // Neighbouring cells mostly share their colours, so the search through the pairs runs only
        // when a colour changes.
        const ColourPair* last = nullptr;
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = cells[static_cast<std::size_t>(c - 1)];
            const CellLook look = cellLook(cell, mode);
            const Rgb background = paletteColour(look.background);
            // A hidden character is still drawn, in its background colour, so the cell needs no
            // separate path.
            const Rgb foreground = look.blink && phase == BlinkPhase::Hidden
                                       ? background
                                       : paletteColour(look.foreground);
            if (last == nullptr || !(last->foreground == foreground) ||
                !(last->background == background))
                last = &pairFor(foreground, background);
            const std::uint8_t* const glyph = glyphForCell(cell.ch);
            std::uint8_t* out = rowStart + static_cast<std::size_t>(c - 1) * kPatternBytes;
            // Each step copies one pixel row of the cell and moves down a full image row, not to
            // the next cell.
            for (int y = 0; y < kCellHeight; ++y, out += rowBytes)
                std::memcpy(out, last->rows.data() + glyph[y] * kPatternBytes, kPatternBytes);
        }
    }

    if (mode != ScreenMode::Graphics) return;
    const auto pixels = model.pixels();
    // The lit range includes both ends and is clamped to the image, so rows outside it are neither
    // read nor written. If bottom is above top, nothing is drawn.
    const int top = std::max(model.litTop(), 0);
    const int bottom = std::min(model.litBottom(), image.height - 1);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y) * kPixelWidth;
        std::uint8_t* out = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < kPixelWidth; x += kCellWidth) {
            std::uint64_t word = 0;
            // Tests eight pixels at once, which needs kCellWidth to equal the eight bytes of the
            // word. The copy avoids an unaligned read through a cast pointer.
            std::memcpy(&word, line + x, sizeof word);
            if (word == 0) continue;  // no line in these eight pixels
            for (int p = x; p < x + kCellWidth; ++p)
                if (line[p] != 0)
                    putPixel(out + static_cast<std::size_t>(p) * 3, paletteColour(line[p]));
        }
    }
}

ScreenImage renderScreen(const ScreenModel& model, BlinkPhase phase) {
    ScreenImage image;
    renderScreen(model, phase, image);
    return image;
}

bool hasBlinkingCells(const ScreenModel& model) {
    // Any other mode answers false without looking at its cells.
    if (model.mode() != ScreenMode::Text) return false;
    for (int r = 1; r <= model.rows(); ++r)
        for (const Cell& cell : model.rowCells(r))
            if (cellLook(cell, ScreenMode::Text).blink) return true;
    return false;
}

}  // namespace trafoc
