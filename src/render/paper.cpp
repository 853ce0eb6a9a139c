/*
 * Maps paper names to sheets and works out where the 80 by 66 character grid lies on each. One
 * scale serves both directions, so the grid shrinks without distortion.
 */
#include "render/paper.h"

#include <algorithm>

#include "render/fx80_interpreter.h"

namespace trafoc {
namespace {

constexpr double kMargin = kPointsPerInch / 2;
constexpr double kColumnInches = 0.1;
constexpr double kLineInches = 1.0 / 6;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

std::optional<Paper> paperFromName(std::string_view name) {
    if (name == "a4") return Paper::A4;
    if (name == "letter") return Paper::Letter;
    return std::nullopt;
}

std::string_view paperName(Paper paper) { return paper == Paper::A4 ? "a4" : "letter"; }

PageLayout pageLayout(Paper paper) {
    PageLayout layout;
    if (paper == Paper::A4) {
        layout.width = 210 / kMillimetresPerInch * kPointsPerInch;
        layout.height = 297 / kMillimetresPerInch * kPointsPerInch;
    } else {
        layout.width = 8.5 * kPointsPerInch;
        layout.height = 11 * kPointsPerInch;
    }
    const double areaWidth = kColumnsPerLine * kColumnInches * kPointsPerInch;
    const double areaHeight = kLinesPerPage * kLineInches * kPointsPerInch;
    // The tighter direction decides, and 1.0 keeps the grid from being enlarged. The area is 576 x
    // 792 points: A4 is limited by its width (523.3 / 576, about 0.908), Letter by its height (720
    // / 792, about 0.909).
    const double scale = std::min({1.0, (layout.width - 2 * kMargin) / areaWidth,
                                   (layout.height - 2 * kMargin) / areaHeight});
    layout.columnPitch = kColumnInches * kPointsPerInch * scale;
    layout.linePitch = kLineInches * kPointsPerInch * scale;
    // Centred across, but the grid hangs from the top margin, so spare height stays at the bottom.
    layout.left = (layout.width - areaWidth * scale) / 2;
    layout.top = kMargin;
    return layout;
}

}  // namespace trafoc
