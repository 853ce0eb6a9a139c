/*
 * Keeps the screen as a grid of character cells and an array of pixels, and turns the cells into
 * plain text. Cells are addressed by row and column from 1, pixels by x and y from 0. screenText
 * joins the rows from rowText, which in turn takes each character from shownCharacter.
 */
#include "shell/screen_model.h"

namespace trafoc {

ScreenModel::ScreenModel() { reset(ScreenMode::Text, 0); }

// Row 1, column 1 is index 0, 0. The indexes are not checked, so a row or column of 0 would wrap
// to a huge index.
const Cell& ScreenModel::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
Cell& ScreenModel::cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
// Pixels lie row after row: x 3, y 2 is at 2 * kPixelWidth + 3.
std::uint8_t ScreenModel::pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * kPixelWidth + x)];
}
void ScreenModel::setPixel(int x, int y, std::uint8_t colour) {
    pixels_[static_cast<std::size_t>(y * kPixelWidth + x)] = colour;
}
// Also run by the constructor, so a new model starts as an empty text screen. Cells without a
// character hold a blank in text mode and a zero in the other modes, and shownCharacter gives a
// blank for both.
void ScreenModel::reset(ScreenMode mode, std::uint8_t background) {
    mode_ = mode;
    for (auto& row : cells_)
        for (auto& c : row) c = Cell{mode == ScreenMode::Text ? ' ' : '\0', 7, background};
    pixels_.fill(0);
    cursorRow = 1;
    cursorColumn = 1;
}
void ScreenModel::clearCellPixels(int, int) {}
void ScreenModel::scrollUp(int, std::uint8_t) {}

std::string shownCharacter(const ScreenModel& model, int row, int column, bool) {
    char ch = model.cell(row, column).ch;
    return std::string(1, ch == '\0' ? ' ' : ch);
}

// Blanks at the end of the row are cut, so an empty row gives an empty string and just a line
// break in screenText.
std::string rowText(const ScreenModel& model, int row) {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) text += shownCharacter(model, row, c);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screenText(const ScreenModel& model) {
    std::string text;
    for (int r = 1; r <= model.rows(); ++r) text += rowText(model, r) + '\n';
    return text;
}

}  // namespace trafoc
