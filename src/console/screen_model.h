#pragma once
// What the operator sees, as data: the 80 x 25 text screen or the 80 x 30 graphics screen with
// its 640 x 480 layer of line pixels. Front-ends only show this model; tests read it directly.
// The pixel layer is allocated when a graphics screen is first shown (or a pixel is first
// drawn), so that a dialogue on the text screens never pays for it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace trafoc {

inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kPixelWidth = 640;
inline constexpr int kPixelHeight = 480;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

enum class ScreenMode { Text, Graphics };

// One character cell. `ch` 0 means the cell holds no character (a cleared graphics cell);
// on the text screen a cleared cell holds a blank. Foreground 0-31 (16-31 blink on the text
// screen), background 0-7 as shown.
struct Cell {
    char ch = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool operator==(const Cell&) const = default;
};

class ScreenModel {
  public:
    ScreenModel();
    ScreenModel(const ScreenModel& other);
    ScreenModel& operator=(const ScreenModel& other);
    ScreenModel(ScreenModel&&) noexcept = default;
    ScreenModel& operator=(ScreenModel&&) noexcept = default;
    ~ScreenModel() = default;

    ScreenMode mode() const { return mode_; }
    int rows() const { return mode_ == ScreenMode::Text ? kTextRows : kGraphicsRows; }

    // Rows and columns count from 1, as on the screen.
    const Cell& cell(int row, int column) const;
    Cell& cell(int row, int column);
    // The 80 cells of one row (1-based), for readers that scan whole rows.
    const std::array<Cell, kColumns>& rowCells(int row) const {
        return cells_[static_cast<std::size_t>(row - 1)];
    }

    // Line pixels of the graphics screen: 0 is black (no line), otherwise the colour drawn.
    std::uint8_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint8_t colour);
    // A run of pixels along one row (x1..x2) or one column (y1..y2), both ends included; the
    // part off the screen is dropped.
    void setRowRun(int x1, int x2, int y, std::uint8_t colour);
    void setColumnRun(int x, int y1, int y2, std::uint8_t colour);
    // All line pixels, row by row (index y * kPixelWidth + x), for front-ends and renderers.
    std::span<const std::uint8_t> pixels() const;
    // The pixel rows that may hold lit pixels, top to bottom (none while top > bottom).
    int litTop() const { return litTop_; }
    int litBottom() const { return litBottom_; }
    // A number that changes with every change of the line pixels: two models (or one model at
    // two moments) with the same number hold the same pixels. Readers that derive something
    // from the pixels keep it while the number stays.
    std::uint64_t pixelsVersion() const { return pixelsVersion_; }

    // Blanks the whole model for the given mode: text cells become blanks in `background`,
    // graphics cells become empty and every pixel black.
    void reset(ScreenMode mode, std::uint8_t background);

    // Clears the line pixels inside one character cell (writing a character paints the cell).
    void clearCellPixels(int row, int column);

    // Moves rows 2..lastRow up by one (row 1 is lost) and blanks lastRow; the pixel layer of
    // the graphics screen moves with its rows.
    void scrollUp(int lastRow, std::uint8_t background);

    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;

    bool operator==(const ScreenModel& other) const {
        return cursorRow == other.cursorRow && cursorColumn == other.cursorColumn &&
               cursorVisible == other.cursorVisible && mode_ == other.mode_ &&
               cells_ == other.cells_ && samePixels(other);
    }

  private:
    struct FreePixels {
        void operator()(std::uint8_t* pixels) const;
    };
    void touchPixels();
    std::uint8_t* writablePixels();  // the layer, allocated (all black) on first use
    bool samePixels(const ScreenModel& other) const;

    ScreenMode mode_ = ScreenMode::Text;
    std::array<std::array<Cell, kColumns>, kGraphicsRows> cells_{};
    std::unique_ptr<std::uint8_t[], FreePixels> pixels_;  // none: every pixel black
    // The pixel rows that may hold lit pixels (none while top > bottom), so that clearing and
    // scrolling touch only the part of the pixel layer that lines were drawn in.
    int litTop_ = kPixelHeight;
    int litBottom_ = -1;
    std::uint64_t pixelsVersion_ = 0;
};

}  // namespace trafoc
