#pragma once
// Helpers for reading screens in tests: the characters of a row without the box characters a
// front-end would derive from line pixels, rows built from texts at columns, and the set of
// pixels a list of ruled lines must light.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen_model.h"

namespace trafoc::test {

// The characters of row r as written (empty graphics cells read as blanks), trailing blanks cut.
inline std::string writtenRow(const ScreenModel& model, int r) {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) {
        char ch = model.cell(r, c).ch;
        text += ch == '\0' ? ' ' : ch;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A row made of texts that start at the given columns, trailing blanks cut.
inline std::string placed(std::initializer_list<std::pair<int, std::string_view>> items) {
    std::string text(kColumns, ' ');
    for (const auto& [column, item] : items)
        text.replace(static_cast<std::size_t>(column - 1), item.size(), item);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The pixels a set of horizontal and vertical lines and rectangle outlines must light.
class PixelMask {
  public:
    PixelMask() : lit_(static_cast<std::size_t>(kPixelWidth * kPixelHeight), false) {}

    void line(int x1, int y1, int x2, int y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        ASSERT_TRUE(x1 == x2 || y1 == y2) << "only straight rules are used";
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                lit_[static_cast<std::size_t>(y * kPixelWidth + x)] = true;
    }
    void box(int x1, int y1, int x2, int y2) {
        line(x1, y1, x2, y1);
        line(x1, y2, x2, y2);
        line(x1, y1, x1, y2);
        line(x2, y1, x2, y2);
    }
    bool lit(int x, int y) const { return lit_[static_cast<std::size_t>(y * kPixelWidth + x)]; }
    int count() const {
        int n = 0;
        for (bool b : lit_) n += b;
        return n;
    }

  private:
    std::vector<bool> lit_;
};

// Every pixel of the mask is lit in colour 15 and no other pixel of the screen is lit.
inline void expectExactlyLit(const ScreenModel& model, const PixelMask& mask) {
    int litOnScreen = 0;
    int wrong = 0;
    for (int y = 0; y < kPixelHeight; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
            const int colour = model.pixel(x, y);
            litOnScreen += colour != 0;
            const bool ok = mask.lit(x, y) ? colour == 15 : colour == 0;
            if (!ok && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << colour
                              << (mask.lit(x, y) ? ", expected 15" : ", expected dark");
        }
    }
    EXPECT_EQ(litOnScreen, mask.count());
    EXPECT_EQ(wrong, 0);
}

}  // namespace trafoc::test
