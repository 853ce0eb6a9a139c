#include "console/screen_model.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace trafoc {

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
    if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return 0;
    return pixels_[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)];
}

void ScreenModel::setPixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return;
    pixels_[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)] = colour;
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
    const auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kPixelWidth + x1;
    std::fill(start, start + (x2 - x1 + 1), colour);
    if (colour != 0) {
        litTop_ = std::min(litTop_, y);
        litBottom_ = std::max(litBottom_, y);
    }
}

void ScreenModel::setColumnRun(int x, int y1, int y2, std::uint8_t colour) {
    if (x < 0 || x >= kPixelWidth) return;
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kPixelHeight - 1);
    for (int y = y1; y <= y2; ++y)
        pixels_[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)] = colour;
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
    if (litTop_ <= litBottom_)
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(litTop_) * kPixelWidth,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(litBottom_ + 1) * kPixelWidth,
                  std::uint8_t{0});
    litTop_ = kPixelHeight;
    litBottom_ = -1;
    cursorRow = 1;
    cursorColumn = 1;
    cursorVisible = false;
}

void ScreenModel::clearCellPixels(int row, int column) {
    if (row < 1 || row > kGraphicsRows || column < 1 || column > kColumns) return;
    if ((row - 1) * kCellHeight > litBottom_ || row * kCellHeight - 1 < litTop_) return;
    const std::size_t x0 = static_cast<std::size_t>(column - 1) * kCellWidth;
    const std::size_t y0 = static_cast<std::size_t>(row - 1) * kCellHeight;
    for (std::size_t y = y0; y < y0 + kCellHeight; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y * kPixelWidth + x0), kCellWidth,
                    std::uint8_t{0});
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
    const std::size_t rowPixels = static_cast<std::size_t>(kCellHeight) * kPixelWidth;
    std::memmove(pixels_.data(), pixels_.data() + rowPixels, (last - 1) * rowPixels);
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>((last - 1) * rowPixels), rowPixels,
                std::uint8_t{0});
}

// ---------------------------------------------------------------------------------------------
// Box characters for a front-end without pixels.
//
// The line pixels are first sorted into single lines and double lines: a horizontal (or
// vertical) run of at least one cell's length that has a parallel run 2 to 4 pixels away whose
// two ends lie within 4 pixels of its own is one double line, and the pair is replaced by one
// run along their middle (both its coordinates and its ends are the means of the pair's). So
// nested frames such as the main menu's two boxes come out as one closed double frame, placed
// in the cells of its middle, even where the two lines fall into neighbouring cells. Every
// other lit pixel is a single line.
//
// Then each cell looks at its four sides: a side counts when a pixel of the cell's edge and its
// neighbour across that edge are both on the same kind of line. The sides give the character.

namespace {

constexpr std::uint8_t kSingle = 1;
constexpr std::uint8_t kDouble = 2;

// Shortest run that can belong to a double line, and the farthest apart its two lines lie.
constexpr int kPairMinLength = kCellWidth;
constexpr int kPairMinGap = 2;
constexpr int kPairMaxGap = 4;

struct Run {
    int across;  // y of a horizontal run, x of a vertical one
    int from;
    int to;
    bool paired = false;
};

class LineLayers {
  public:
    explicit LineLayers(std::span<const std::uint8_t> pixels)
        : kinds_(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, 0) {
        if (std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; }))
            return;

        std::vector<std::vector<Run>> rowsRuns(kPixelHeight), columnRuns(kPixelWidth);
        collectRuns(pixels, false, rowsRuns);
        collectRuns(pixels, true, columnRuns);
        pairRuns(rowsRuns);
        pairRuns(columnRuns);

        // A pixel stays single unless every run through it went into a double line.
        std::vector<std::uint8_t> inPaired(kinds_.size(), 0), inUnpaired(kinds_.size(), 0);
        markRuns(rowsRuns, false, inPaired, inUnpaired);
        markRuns(columnRuns, true, inPaired, inUnpaired);
        for (int y = 0; y < kPixelHeight; ++y)
            for (int x = 0; x < kPixelWidth; ++x) {
                const std::size_t i = index(x, y);
                if (pixels[i] != 0 && (!inPaired[i] || inUnpaired[i])) kinds_[i] |= kSingle;
            }
        for (const auto& doubled : doubles_) {
            for (int p = doubled.from; p <= doubled.to; ++p) {
                const int x = doubled.vertical ? doubled.across : p;
                const int y = doubled.vertical ? p : doubled.across;
                kinds_[index(x, y)] |= kDouble;
            }
        }
    }

    std::uint8_t at(int x, int y) const {
        if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return 0;
        return kinds_[index(x, y)];
    }

  private:
    struct Doubled {
        bool vertical;
        int across;
        int from;
        int to;
    };

    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x);
    }

    static void collectRuns(std::span<const std::uint8_t> pixels, bool vertical,
                            std::vector<std::vector<Run>>& runs) {
        const int lines = vertical ? kPixelWidth : kPixelHeight;
        const int length = vertical ? kPixelHeight : kPixelWidth;
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            for (int p = 0; p <= length; ++p) {
                const bool lit =
                    p < length && pixels[vertical ? index(line, p) : index(p, line)] != 0;
                if (lit && start < 0) start = p;
                if (!lit && start >= 0) {
                    runs[static_cast<std::size_t>(line)].push_back(Run{line, start, p - 1});
                    start = -1;
                }
            }
        }
    }

    void pairRuns(std::vector<std::vector<Run>>& runs) {
        const bool vertical = runs.size() == static_cast<std::size_t>(kPixelWidth);
        const int lines = static_cast<int>(runs.size());
        for (int line = 0; line < lines; ++line) {
            for (Run& first : runs[static_cast<std::size_t>(line)]) {
                if (first.paired || first.to - first.from + 1 < kPairMinLength) continue;
                for (int gap = kPairMinGap; gap <= kPairMaxGap && !first.paired; ++gap) {
                    if (line + gap >= lines) break;
                    for (Run& second : runs[static_cast<std::size_t>(line + gap)]) {
                        if (second.paired || second.to - second.from + 1 < kPairMinLength ||
                            std::abs(second.from - first.from) > kPairMaxGap ||
                            std::abs(second.to - first.to) > kPairMaxGap)
                            continue;
                        first.paired = second.paired = true;
                        doubles_.push_back(Doubled{vertical, (first.across + second.across) / 2,
                                                   (first.from + second.from) / 2,
                                                   (first.to + second.to) / 2});
                        break;
                    }
                }
            }
        }
    }

    static void markRuns(const std::vector<std::vector<Run>>& runs, bool vertical,
                         std::vector<std::uint8_t>& inPaired,
                         std::vector<std::uint8_t>& inUnpaired) {
        for (const auto& line : runs)
            for (const Run& run : line) {
                // A lone pixel across the line direction belongs to a line the other way.
                if (!run.paired && run.to == run.from) continue;
                auto& marks = run.paired ? inPaired : inUnpaired;
                for (int p = run.from; p <= run.to; ++p)
                    marks[vertical ? index(run.across, p) : index(p, run.across)] = 1;
            }
    }

    std::vector<std::uint8_t> kinds_;
    std::vector<Doubled> doubles_;
};

enum Side : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// Box characters by sides (left, right, up, down bits), each in four forms: all single,
// horizontal double, vertical double, all double.
struct BoxGlyph {
    const char* forms[4];
};

const BoxGlyph& boxGlyph(unsigned sides) {
    static const BoxGlyph horizontal{{"─", "═", "─", "═"}};
    static const BoxGlyph verticalLine{{"│", "│", "║", "║"}};
    static const BoxGlyph table[16] = {
        {{" ", " ", " ", " "}},  // none (not used)
        horizontal,              // left
        horizontal,              // right
        horizontal,              // left right
        verticalLine,            // up
        {{"┘", "╛", "╜", "╝"}},  // left up
        {{"└", "╘", "╙", "╚"}},  // right up
        {{"┴", "╧", "╨", "╩"}},  // left right up
        verticalLine,            // down
        {{"┐", "╕", "╖", "╗"}},  // left down
        {{"┌", "╒", "╓", "╔"}},  // right down
        {{"┬", "╤", "╥", "╦"}},  // left right down
        verticalLine,            // up down
        {{"┤", "╡", "╢", "╣"}},  // left up down
        {{"├", "╞", "╟", "╠"}},  // right up down
        {{"┼", "╪", "╫", "╬"}},  // all four
    };
    return table[sides & 15u];
}

// The cell's own character, or nothing when the cell shows what lies under it.
std::optional<std::string> ownCharacter(const ScreenModel& model, int row, int column, bool ascii) {
    const unsigned char ch = static_cast<unsigned char>(model.cell(row, column).ch);
    if (ch != 0 && ch != ' ') {
        if (ch > ' ' && ch < 127) return std::string(1, static_cast<char>(ch));
        // A control or non-ASCII character typed into an entry has no glyph of its own here.
        return ascii ? "?" : "\xEF\xBF\xBD";
    }
    if (model.mode() != ScreenMode::Graphics) return " ";
    return std::nullopt;
}

// The box character (or blank) the line layers give for one cell.
std::string lineCharacter(const LineLayers& layers, int row, int column, bool ascii) {
    const int x0 = (column - 1) * kCellWidth;
    const int y0 = (row - 1) * kCellHeight;
    const int x1 = x0 + kCellWidth - 1;
    const int y1 = y0 + kCellHeight - 1;

    // The kind of line (double before single) that leaves the cell through one side.
    auto sideKind = [&](int fromX, int fromY, int dx, int dy, int stepX, int stepY, int count) {
        std::uint8_t found = 0;
        for (int i = 0; i < count; ++i) {
            const int x = fromX + i * stepX;
            const int y = fromY + i * stepY;
            found |= static_cast<std::uint8_t>(layers.at(x, y) & layers.at(x + dx, y + dy));
        }
        return (found & kDouble) ? kDouble : found;
    };
    const std::uint8_t left = sideKind(x0, y0, -1, 0, 0, 1, kCellHeight);
    const std::uint8_t right = sideKind(x1, y0, 1, 0, 0, 1, kCellHeight);
    const std::uint8_t up = sideKind(x0, y0, 0, -1, 1, 0, kCellWidth);
    const std::uint8_t down = sideKind(x0, y1, 0, 1, 1, 0, kCellWidth);

    unsigned sides =
        (left ? kLeft : 0u) | (right ? kRight : 0u) | (up ? kUp : 0u) | (down ? kDown : 0u);
    if (sides == 0) {
        // Lines that stay inside the cell: a short stroke or a dot.
        int minX = x1 + 1, maxX = x0 - 1, minY = y1 + 1, maxY = y0 - 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (layers.at(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < minX) return " ";
        if (maxX == minX && maxY == minY) return ascii ? "." : "·";
        sides = maxX - minX >= maxY - minY ? (kLeft | kRight) : (kUp | kDown);
    }
    const bool horizontalDouble = left == kDouble || right == kDouble;
    const bool verticalDouble = up == kDouble || down == kDouble;
    if (ascii) {
        const bool horizontalOnly = (sides & (kUp | kDown)) == 0;
        const bool verticalOnly = (sides & (kLeft | kRight)) == 0;
        if (horizontalOnly) return horizontalDouble ? "=" : "-";
        if (verticalOnly) return "|";
        return "+";
    }
    const int form = (horizontalDouble ? 1 : 0) + (verticalDouble ? 2 : 0);
    return boxGlyph(sides).forms[form];
}

// The analysis of the last screen looked at, kept while its pixels stay the same: a front-end
// asks for one cell at a time, and the lines of a screen change far less often than that.
const LineLayers& layersFor(const ScreenModel& model) {
    struct Cache {
        std::vector<std::uint8_t> pixels;
        std::unique_ptr<LineLayers> layers;
    };
    thread_local Cache cache;
    const auto pixels = model.pixels();
    if (!cache.layers ||
        !std::equal(pixels.begin(), pixels.end(), cache.pixels.begin(), cache.pixels.end())) {
        cache.layers.reset();  // a failed analysis must not leave a stale one in place
        cache.pixels.assign(pixels.begin(), pixels.end());
        cache.layers = std::make_unique<LineLayers>(pixels);
    }
    return *cache.layers;
}

// Shows one cell; the line analysis is looked up only for a cell that needs it, once per call
// of the public functions below.
std::string shownOf(const ScreenModel& model, const LineLayers*& layers, int row, int column,
                    bool ascii) {
    if (auto own = ownCharacter(model, row, column, ascii)) return *own;
    if (!layers) layers = &layersFor(model);
    return lineCharacter(*layers, row, column, ascii);
}

}  // namespace

std::string shownCharacter(const ScreenModel& model, int row, int column, bool ascii) {
    if (row < 1 || row > model.rows() || column < 1 || column > kColumns) return " ";
    const LineLayers* layers = nullptr;
    return shownOf(model, layers, row, column, ascii);
}

std::vector<std::string> shownScreen(const ScreenModel& model, bool ascii) {
    std::vector<std::string> shown;
    shown.reserve(static_cast<std::size_t>(model.rows()) * kColumns);
    const LineLayers* layers = nullptr;
    for (int r = 1; r <= model.rows(); ++r)
        for (int c = 1; c <= kColumns; ++c) shown.push_back(shownOf(model, layers, r, c, ascii));
    return shown;
}

std::string rowText(const ScreenModel& model, int row) {
    if (row < 1 || row > model.rows()) return {};
    std::string text;
    const LineLayers* layers = nullptr;
    for (int c = 1; c <= kColumns; ++c) text += shownOf(model, layers, row, c, false);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screenText(const ScreenModel& model) {
    std::string text;
    for (int r = 1; r <= model.rows(); ++r) text += rowText(model, r) + '\n';
    return text;
}

}  // namespace trafoc
