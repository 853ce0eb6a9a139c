#include "console/screen_model.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace trafoc {

namespace {
// Every change of any model's pixel layer takes the next number, so that equal numbers mean
// equal pixels, also between a model and its copies.
std::atomic<std::uint64_t> lastPixelsVersion{0};

constexpr std::size_t kPixelCount = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;

// What pixels() shows of a model without its layer: all black (in zero pages that are mapped
// only when read).
std::uint8_t blackPixels[kPixelCount];
}  // namespace

void ScreenModel::FreePixels::operator()(std::uint8_t* pixels) const { std::free(pixels); }

// calloc: a layer this large comes as fresh zero pages, so nothing is written to clear it and
// only the pages lines are drawn in are ever touched.
std::uint8_t* ScreenModel::writablePixels() {
    if (!pixels_) {
        auto* layer = static_cast<std::uint8_t*>(std::calloc(kPixelCount, 1));
        if (layer == nullptr) throw std::bad_alloc();
        pixels_.reset(layer);
    }
    return pixels_.get();
}

ScreenModel::ScreenModel(const ScreenModel& other)
    : cursorRow(other.cursorRow),
      cursorColumn(other.cursorColumn),
      cursorVisible(other.cursorVisible),
      mode_(other.mode_),
      cells_(other.cells_),
      litTop_(other.litTop_),
      litBottom_(other.litBottom_),
      pixelsVersion_(other.pixelsVersion_) {
    if (other.pixels_) std::memcpy(writablePixels(), other.pixels_.get(), kPixelCount);
}

ScreenModel& ScreenModel::operator=(const ScreenModel& other) {
    if (this == &other) return *this;
    cursorRow = other.cursorRow;
    cursorColumn = other.cursorColumn;
    cursorVisible = other.cursorVisible;
    mode_ = other.mode_;
    cells_ = other.cells_;
    litTop_ = other.litTop_;
    litBottom_ = other.litBottom_;
    pixelsVersion_ = other.pixelsVersion_;
    if (other.pixels_) {
        std::memcpy(writablePixels(), other.pixels_.get(), kPixelCount);
    } else {
        pixels_.reset();
    }
    return *this;
}

std::span<const std::uint8_t> ScreenModel::pixels() const {
    return {pixels_ ? pixels_.get() : blackPixels, kPixelCount};
}

bool ScreenModel::samePixels(const ScreenModel& other) const {
    if (!pixels_ && !other.pixels_) return true;
    return std::memcmp(pixels().data(), other.pixels().data(), kPixelCount) == 0;
}

void ScreenModel::touchPixels() {
    pixelsVersion_ = lastPixelsVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

ScreenModel::ScreenModel() { reset(ScreenMode::Text, 0); }

const Cell& ScreenModel::cell(int row, int column) const {
    assert(row >= 1 && row <= kGraphicsRows && column >= 1 && column <= kColumns);
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

Cell& ScreenModel::cell(int row, int column) {
    assert(row >= 1 && row <= kGraphicsRows && column >= 1 && column <= kColumns);
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::uint8_t ScreenModel::pixel(int x, int y) const {
    if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight || !pixels_) return 0;
    return pixels_[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)];
}

void ScreenModel::setPixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return;
    writablePixels()[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)] =
        colour;
    touchPixels();
    if (colour != 0) {
        litTop_ = std::min(litTop_, y);
        litBottom_ = std::max(litBottom_, y);
    }
}

void ScreenModel::setRowRun(int x1, int x2, int y, std::uint8_t colour) {
    if (y < 0 || y >= kPixelHeight) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kPixelWidth - 1);
    if (x1 > x2) return;
    std::uint8_t* const start =
        writablePixels() + static_cast<std::ptrdiff_t>(y) * kPixelWidth + x1;
    std::fill(start, start + (x2 - x1 + 1), colour);
    touchPixels();
    if (colour != 0) {
        litTop_ = std::min(litTop_, y);
        litBottom_ = std::max(litBottom_, y);
    }
}

void ScreenModel::setColumnRun(int x, int y1, int y2, std::uint8_t colour) {
    if (x < 0 || x >= kPixelWidth) return;
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kPixelHeight - 1);
    std::uint8_t* const layer = y1 <= y2 ? writablePixels() : nullptr;
    for (int y = y1; y <= y2; ++y)
        layer[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)] = colour;
    if (y1 <= y2) touchPixels();
    if (colour != 0 && y1 <= y2) {
        litTop_ = std::min(litTop_, y1);
        litBottom_ = std::max(litBottom_, y2);
    }
}

void ScreenModel::reset(ScreenMode mode, std::uint8_t background) {
    mode_ = mode;
    // A cleared text cell holds a blank in the background colour; a cleared graphics cell
    // holds nothing and shows black.
    const Cell blank = mode == ScreenMode::Text ? Cell{' ', 7, background} : Cell{'\0', 7, 0};
    for (auto& row : cells_) row.fill(blank);
    if (mode == ScreenMode::Graphics) writablePixels();
    if (litTop_ <= litBottom_ && pixels_)
        std::fill(pixels_.get() + static_cast<std::ptrdiff_t>(litTop_) * kPixelWidth,
                  pixels_.get() + static_cast<std::ptrdiff_t>(litBottom_ + 1) * kPixelWidth,
                  std::uint8_t{0});
    litTop_ = kPixelHeight;
    litBottom_ = -1;
    touchPixels();
    cursorRow = 1;
    cursorColumn = 1;
    cursorVisible = false;
}

void ScreenModel::clearCellPixels(int row, int column) {
    if (row < 1 || row > kGraphicsRows || column < 1 || column > kColumns) return;
    if ((row - 1) * kCellHeight > litBottom_ || row * kCellHeight - 1 < litTop_) return;
    std::uint8_t* const layer = writablePixels();
    const std::size_t x0 = static_cast<std::size_t>(column - 1) * kCellWidth;
    const std::size_t y0 = static_cast<std::size_t>(row - 1) * kCellHeight;
    touchPixels();
    for (std::size_t y = y0; y < y0 + kCellHeight; ++y)
        std::fill_n(layer + y * kPixelWidth + x0, kCellWidth, std::uint8_t{0});
}

void ScreenModel::scrollUp(int lastRow, std::uint8_t background) {
    lastRow = std::clamp(lastRow, 1, rows());
    const auto last = static_cast<std::size_t>(lastRow);
    for (std::size_t r = 1; r < last; ++r) cells_[r - 1] = cells_[r];
    const Cell blank = mode_ == ScreenMode::Text ? Cell{' ', 7, background} : Cell{'\0', 7, 0};
    cells_[last - 1].fill(blank);
    // The line pixels of rows 2..lastRow move up one text row; the last row's pixels go black.
    if (litTop_ > litBottom_) return;
    // What was lit moves up by one text row at most; the fixed last row keeps its pixels.
    litTop_ = std::max(0, litTop_ - kCellHeight);
    touchPixels();
    const std::size_t rowPixels = static_cast<std::size_t>(kCellHeight) * kPixelWidth;
    std::uint8_t* const layer = writablePixels();
    std::memmove(layer, layer + rowPixels, (last - 1) * rowPixels);
    std::fill_n(layer + (last - 1) * rowPixels, rowPixels, std::uint8_t{0});
}

}  // namespace trafoc
