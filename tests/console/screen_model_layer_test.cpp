// The pixel layer of the screen model, which comes only with the first graphics screen or line:
// models with and without it read, compare and copy as the same black layer.

#include <gtest/gtest.h>

#include <algorithm>

#include "console/screen_model.h"

namespace trafoc {
namespace {

bool allBlack(const ScreenModel& model) {
    const auto pixels = model.pixels();
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; });
}

TEST(ScreenModelPixelLayer, TextScreensReadAsAWholeBlackLayer) {
    const ScreenModel text;
    EXPECT_EQ(text.pixels().size(), static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    EXPECT_TRUE(allBlack(text));
    EXPECT_EQ(text.pixel(639, 479), 0);

    // A graphics screen whose lines were cleared again equals one that never had lines.
    ScreenModel cleared;
    cleared.setColumnRun(100, 0, 479, 3);
    cleared.reset(ScreenMode::Text, 0);
    EXPECT_TRUE(allBlack(cleared));
    EXPECT_EQ(cleared, text);
    EXPECT_EQ(text, cleared);
}

TEST(ScreenModelPixelLayer, CopiesHoldTheirOwnPixels) {
    ScreenModel drawn;
    drawn.reset(ScreenMode::Graphics, 0);
    drawn.setRowRun(10, 20, 5, 2);

    ScreenModel copy(drawn);
    EXPECT_EQ(copy, drawn);
    copy.setPixel(15, 5, 4);
    EXPECT_EQ(drawn.pixel(15, 5), 2);  // the original keeps its line
    EXPECT_NE(copy, drawn);

    ScreenModel assigned;
    assigned = drawn;
    EXPECT_EQ(assigned.pixel(20, 5), 2);
    EXPECT_EQ(assigned, drawn);

    // Assigning a model without a layer leaves no line of the earlier one behind.
    assigned = ScreenModel{};
    EXPECT_TRUE(allBlack(assigned));
    copy = static_cast<const ScreenModel&>(ScreenModel{});
    EXPECT_TRUE(allBlack(copy));
    EXPECT_EQ(copy, ScreenModel{});
}

}  // namespace
}  // namespace trafoc
