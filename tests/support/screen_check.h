#pragma once
// The one set of helpers for reading screens in tests: whole screens and their colours as text
// (to compare with a literal that looks like the screen), the characters of a row without the
// box characters a front-end derives from line pixels, rows built from texts at columns, runs of
// cells in one pair of colours, and the set of pixels a list of ruled lines must light.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen_model.h"

namespace trafoc::test {

// ---- Whole screens -------------------------------------------------------------------------

// A screen literal written as a raw string that starts on the line after its opening quote: the
// first newline is dropped, so that the literal's lines are the screen's rows, each ended with
// '\n', as screenText writes them.
inline std::string screenLiteral(std::string_view literal) {
    if (!literal.empty() && literal.front() == '\n') literal.remove_prefix(1);
    return std::string(literal);
}

// One character for a colour number: '0'-'9' for 0 to 9, 'a'-'v' for 10 to 31 (a blinking
// foreground is its colour plus 16: yellow 'e', blinking yellow 'u').
inline char colourCode(int colour) {
    return static_cast<char>(colour < 10 ? '0' + colour : 'a' + (colour - 10));
}

// Each row's foregrounds, one colour code a cell, one line a row. A row ends after its last cell
// that holds a character or a foreground other than the light grey of a cleared cell.
inline std::string foregroundMask(const ScreenModel& model) {
    std::string mask;
    for (int r = 1; r <= model.rows(); ++r) {
        std::string line;
        for (int c = 1; c <= kColumns; ++c) line += colourCode(model.cell(r, c).foreground);
        int last = kColumns;
        while (last > 0) {
            const Cell& cell = model.cell(r, last);
            if ((cell.ch != ' ' && cell.ch != '\0') || cell.foreground != 7) break;
            --last;
        }
        mask += line.substr(0, static_cast<std::size_t>(last)) + '\n';
    }
    return mask;
}

// Each row's backgrounds, one colour code a cell, one line a row, each row ending after its last
// cell whose background is not black.
inline std::string backgroundMask(const ScreenModel& model) {
    std::string mask;
    for (int r = 1; r <= model.rows(); ++r) {
        std::string line;
        for (int c = 1; c <= kColumns; ++c) line += colourCode(model.cell(r, c).background);
        while (!line.empty() && line.back() == '0') line.pop_back();
        mask += line + '\n';
    }
    return mask;
}

// The characters of the screen (screenText), its foregrounds and its backgrounds, each against
// its literal; a failure shows the whole screen or mask beside the expected one.
inline void expectScreen(const ScreenModel& model, std::string_view text) {
    EXPECT_EQ(screenText(model), screenLiteral(text));
}
inline void expectForegrounds(const ScreenModel& model, std::string_view mask) {
    EXPECT_EQ(foregroundMask(model), screenLiteral(mask));
}
inline void expectBackgrounds(const ScreenModel& model, std::string_view mask) {
    EXPECT_EQ(backgroundMask(model), screenLiteral(mask));
}

// Cell for cell and the cursor, with the first difference named and the whole screen shown.
inline void expectSameScreen(const ScreenModel& a, const ScreenModel& b) {
    ASSERT_EQ(a.mode(), b.mode());
    for (int r = 1; r <= a.rows(); ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            if (a.cell(r, c) == b.cell(r, c)) continue;
            ADD_FAILURE() << "first difference at row " << r << ", column " << c << ": '"
                          << a.cell(r, c).ch << "' " << int{a.cell(r, c).foreground} << " on "
                          << int{a.cell(r, c).background} << " instead of '" << b.cell(r, c).ch
                          << "' " << int{b.cell(r, c).foreground} << " on "
                          << int{b.cell(r, c).background} << "\n"
                          << screenText(a);
            return;
        }
    }
    EXPECT_EQ(a.cursorRow, b.cursorRow);
    EXPECT_EQ(a.cursorColumn, b.cursorColumn);
}

// ---- Rows ----------------------------------------------------------------------------------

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

// ---- Colours -------------------------------------------------------------------------------

// A run of cells on one row (columns first to last) in one pair of colours.
struct Span {
    int row;
    int first;
    int last;
    int foreground;
    int background;
};

inline void expectSpans(const ScreenModel& model, std::initializer_list<Span> spans) {
    for (const Span& s : spans) {
        for (int c = s.first; c <= s.last; ++c) {
            SCOPED_TRACE("row " + std::to_string(s.row) + ", column " + std::to_string(c));
            EXPECT_EQ(model.cell(s.row, c).foreground, s.foreground);
            EXPECT_EQ(model.cell(s.row, c).background, s.background);
        }
    }
}

// ---- Line pixels ---------------------------------------------------------------------------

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
