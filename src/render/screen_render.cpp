#include "render/screen_render.h"

#include <algorithm>

#include "render/font_glyphs.h"

namespace trafoc {

int screenImageWidth(const ScreenModel&) { return kPixelWidth; }

int screenImageHeight(const ScreenModel& model) { return model.rows() * kCellHeight; }

void renderScreen(const ScreenModel& model, BlinkPhase phase, ScreenImage& image) {
    image.width = screenImageWidth(model);
    image.height = screenImageHeight(model);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    image.rgb.resize(rowBytes * static_cast<std::size_t>(image.height));
    const ScreenMode mode = model.mode();

    for (int r = 1; r <= model.rows(); ++r) {
        const auto& cells = model.rowCells(r);
        std::uint8_t* const rowStart =
            image.rgb.data() + static_cast<std::size_t>((r - 1) * kCellHeight) * rowBytes;
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = cells[static_cast<std::size_t>(c - 1)];
            const CellLook look = cellLook(cell, mode);
            const Rgb background = paletteColour(look.background);
            const Rgb foreground = look.blink && phase == BlinkPhase::Hidden
                                       ? background
                                       : paletteColour(look.foreground);
            const std::uint8_t* const glyph = glyphForCell(cell.ch);
            std::uint8_t* out = rowStart + static_cast<std::size_t>((c - 1) * kCellWidth) * 3;
            for (int y = 0; y < kCellHeight; ++y, out += rowBytes) {
                const unsigned bits = glyph[y];
                std::uint8_t* pixel = out;
                for (int x = 0; x < kCellWidth; ++x, pixel += 3) {
                    const Rgb& colour = (bits & (0x80u >> x)) ? foreground : background;
                    pixel[0] = colour.red;
                    pixel[1] = colour.green;
                    pixel[2] = colour.blue;
                }
            }
        }
    }

    if (mode != ScreenMode::Graphics) return;
    const auto pixels = model.pixels();
    const int top = std::max(model.litTop(), 0);
    const int bottom = std::min(model.litBottom(), image.height - 1);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y) * kPixelWidth;
        std::uint8_t* out = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < kPixelWidth; ++x) {
            if (line[x] == 0) continue;
            const Rgb colour = paletteColour(line[x]);
            std::uint8_t* pixel = out + static_cast<std::size_t>(x) * 3;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

ScreenImage renderScreen(const ScreenModel& model, BlinkPhase phase) {
    ScreenImage image;
    renderScreen(model, phase, image);
    return image;
}

bool hasBlinkingCells(const ScreenModel& model) {
    if (model.mode() != ScreenMode::Text) return false;
    for (int r = 1; r <= model.rows(); ++r)
        for (const Cell& cell : model.rowCells(r))
            if (cellLook(cell, ScreenMode::Text).blink) return true;
    return false;
}

}  // namespace trafoc
