#pragma once
// The screen model as pixels, as the operator's display shows it: 8 x 16 pixels a character
// cell drawn with the console font in the 16-colour palette (the text screen 640 x 400), and on
// the graphics screen (640 x 480) the line pixels over the cells in the colours they were drawn
// in.

#include <cstdint>
#include <vector>

#include "console/screen_model.h"
#include "render/palette.h"

namespace trafoc {

// An RGB image, 3 bytes a pixel, row by row from the top left.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool operator==(const ScreenImage&) const = default;
};

// Blinking cells of the text screen have two phases: their characters shown, and hidden (the
// foreground drawn in the background colour).
enum class BlinkPhase { Shown, Hidden };

// The pixel size of the model's screen.
int screenImageWidth(const ScreenModel& model);
int screenImageHeight(const ScreenModel& model);

// Draws the model into `image` (resized when needed; a window that redraws often keeps one).
void renderScreen(const ScreenModel& model, BlinkPhase phase, ScreenImage& image);
ScreenImage renderScreen(const ScreenModel& model, BlinkPhase phase = BlinkPhase::Shown);

// Whether any cell blinks, so that the two phases differ.
bool hasBlinkingCells(const ScreenModel& model);

}  // namespace trafoc
