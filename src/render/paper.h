#pragma once
// The sheets the FX-80's pages are rendered on, and where the printer's 8 x 11 inch printing area
// lies on them: inside half-inch margins, scaled down as a whole where the sheet is smaller, so
// that the 80 columns and the 66 lines keep the paper's proportions.

#include <optional>
#include <string_view>

namespace trafoc {

enum class Paper { A4, Letter };

// "a4" or "letter"; anything else gives nothing.
std::optional<Paper> paperFromName(std::string_view name);
std::string_view paperName(Paper paper);

inline constexpr double kPointsPerInch = 72;

struct PageLayout {
    double width = 0;  // the sheet, in points (1/72 inch)
    double height = 0;
    double left = 0;         // the left edge of column 0
    double top = 0;          // the top edge of line 1
    double columnPitch = 0;  // one column (1/10 inch on the printer's paper)
    double linePitch = 0;    // one line (1/6 inch on the printer's paper)
};

PageLayout pageLayout(Paper paper);

}  // namespace trafoc
