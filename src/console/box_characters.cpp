#include "console/box_characters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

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
//
// The analysis is made once for each state of the pixel layer (the model's pixel version) and
// gives every cell its box character at once; it looks only at the pixel rows that may hold
// lines and skips empty stretches a cell width at a time.

namespace trafoc {
namespace {

constexpr std::uint8_t kSingle = 1;
constexpr std::uint8_t kDouble = 2;
// Marks of a lit pixel while the kinds are worked out: on a run that went into a double line,
// on a run that did not.
constexpr std::uint8_t kInPaired = 4;
constexpr std::uint8_t kInUnpaired = 8;

// Shortest run that can belong to a double line, and the farthest apart its two lines lie.
constexpr int kPairMinLength = kCellWidth;
constexpr int kPairMinGap = 2;
constexpr int kPairMaxGap = 4;

constexpr int kCells = kGraphicsRows * kColumns;

enum Side : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
// Shapes of a cell beyond the sixteen side combinations.
constexpr std::uint8_t kBlankShape = 0;
constexpr std::uint8_t kDotShape = 16;
// Forms of a box character: which of its directions are double.
constexpr std::uint8_t kHorizontalDouble = 1;
constexpr std::uint8_t kVerticalDouble = 2;

struct Run {
    int across;  // y of a horizontal run, x of a vertical one
    int from;
    int to;
    bool paired = false;
};

struct Doubled {
    bool vertical;
    int across;
    int from;
    int to;
    std::uint8_t colour;
};

// What the line pixels give one cell.
struct CellLines {
    std::uint8_t shape = kBlankShape;  // side bits, or kBlankShape / kDotShape
    std::uint8_t form = 0;             // kHorizontalDouble | kVerticalDouble
    std::uint8_t colour = 0;
};

std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x);
}

std::size_t cellIndex(int x, int y) {
    return static_cast<std::size_t>(y / kCellHeight) * kColumns +
           static_cast<std::size_t>(x / kCellWidth);
}

class LineAnalysis {
  public:
    LineAnalysis()
        : kinds_(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, 0),
          rowRuns_(kPixelHeight),
          columnRuns_(kPixelWidth) {}

    // Works out every cell's lines for the model's pixels, unless they are the ones of the last
    // call.
    void update(const ScreenModel& model) {
        if (valid_ && version_ == model.pixelsVersion()) return;
        valid_ = false;  // a failed analysis must not leave a stale one in place
        analyse(model);
        version_ = model.pixelsVersion();
        valid_ = true;
    }

    const CellLines& cell(int row, int column) const {
        return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
    }

  private:
    std::uint8_t at(int x, int y) const {
        if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return 0;
        return kinds_[index(x, y)];
    }

    void analyse(const ScreenModel& model) {
        cells_.fill(CellLines{});
        const int top = model.litTop();
        const int bottom = model.litBottom();
        if (top > bottom) return;
        const auto pixels = model.pixels();

        for (auto& runs : rowRuns_) runs.clear();
        for (auto& runs : columnRuns_) runs.clear();
        doubles_.clear();
        collectRuns(pixels, top, bottom);
        pairRuns(rowRuns_, false, pixels);
        pairRuns(columnRuns_, true, pixels);
        markRuns(rowRuns_, false);
        markRuns(columnRuns_, true);

        // A pixel stays single unless every run through it went into a double line.
        std::array<bool, kCells> hasLines{};
        for (int y = top; y <= bottom; ++y) {
            const std::uint8_t* row = pixels.data() + index(0, y);
            std::uint8_t* kinds = kinds_.data() + index(0, y);
            for (int x = 0; x < kPixelWidth; x += kCellWidth) {
                std::uint64_t word = 0;
                std::memcpy(&word, row + x, sizeof word);
                if (word == 0) continue;
                for (int p = x; p < x + kCellWidth; ++p) {
                    if (row[p] == 0) continue;
                    const std::uint8_t marks = kinds[p];
                    const bool single = (marks & kInPaired) == 0 || (marks & kInUnpaired) != 0;
                    kinds[p] = single ? kSingle : 0;
                    CellLines& cell = cells_[cellIndex(p, y)];
                    cell.colour = std::max(cell.colour, row[p]);
                    if (single) hasLines[cellIndex(p, y)] = true;
                }
            }
        }
        for (const Doubled& doubled : doubles_) {
            for (int p = doubled.from; p <= doubled.to; ++p) {
                const int x = doubled.vertical ? doubled.across : p;
                const int y = doubled.vertical ? p : doubled.across;
                kinds_[index(x, y)] |= kDouble;
                CellLines& cell = cells_[cellIndex(x, y)];
                cell.colour = std::max(cell.colour, doubled.colour);
                hasLines[cellIndex(x, y)] = true;
            }
        }

        for (int r = 1; r <= kGraphicsRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                const std::size_t i = static_cast<std::size_t>((r - 1) * kColumns + c - 1);
                if (hasLines[i]) {
                    shapeCell(r, c, cells_[i]);
                } else {
                    cells_[i].colour = 0;
                }
            }

        // Leave the kinds clean for the next analysis (the double lines lie between lit rows).
        std::fill(kinds_.begin() + static_cast<std::ptrdiff_t>(index(0, top)),
                  kinds_.begin() + static_cast<std::ptrdiff_t>(index(0, bottom + 1)),
                  std::uint8_t{0});
    }

    // The runs of lit pixels along every pixel row and every pixel column, each in order.
    void collectRuns(std::span<const std::uint8_t> pixels, int top, int bottom) {
        std::array<int, kPixelWidth> openFrom;  // start of the column run open at x, or -1
        openFrom.fill(-1);
        std::array<int, kColumns> openInCell{};  // open column runs per cell width
        for (int y = top; y <= bottom + 1; ++y) {
            const bool past = y > bottom;  // one unlit row after the last closes every run
            const std::uint8_t* row = past ? nullptr : pixels.data() + index(0, y);
            int start = -1;
            for (int x = 0; x < kPixelWidth; x += kCellWidth) {
                const int group = x / kCellWidth;
                std::uint64_t word = 0;
                if (!past) std::memcpy(&word, row + x, sizeof word);
                if (word == 0 && start < 0 && openInCell[static_cast<std::size_t>(group)] == 0)
                    continue;
                for (int p = x; p < x + kCellWidth; ++p) {
                    const bool lit = !past && row[p] != 0;
                    int& open = openFrom[static_cast<std::size_t>(p)];
                    if (lit) {
                        if (start < 0) start = p;
                        if (open < 0) {
                            open = y;
                            ++openInCell[static_cast<std::size_t>(group)];
                        }
                    } else {
                        if (start >= 0) {
                            rowRuns_[static_cast<std::size_t>(y)].push_back(Run{y, start, p - 1});
                            start = -1;
                        }
                        if (open >= 0) {
                            columnRuns_[static_cast<std::size_t>(p)].push_back(Run{p, open, y - 1});
                            open = -1;
                            --openInCell[static_cast<std::size_t>(group)];
                        }
                    }
                }
            }
            if (start >= 0)
                rowRuns_[static_cast<std::size_t>(y)].push_back(Run{y, start, kPixelWidth - 1});
        }
    }

    void pairRuns(std::vector<std::vector<Run>>& runs, bool vertical,
                  std::span<const std::uint8_t> pixels) {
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
                        const std::uint8_t colour =
                            pixels[vertical ? index(first.across, first.from)
                                            : index(first.from, first.across)];
                        doubles_.push_back(Doubled{vertical, (first.across + second.across) / 2,
                                                   (first.from + second.from) / 2,
                                                   (first.to + second.to) / 2, colour});
                        break;
                    }
                }
            }
        }
    }

    void markRuns(const std::vector<std::vector<Run>>& runs, bool vertical) {
        for (const auto& line : runs)
            for (const Run& run : line) {
                // A lone pixel across the line direction belongs to a line the other way.
                if (!run.paired && run.to == run.from) continue;
                const std::uint8_t mark = run.paired ? kInPaired : kInUnpaired;
                for (int p = run.from; p <= run.to; ++p)
                    kinds_[vertical ? index(run.across, p) : index(p, run.across)] |= mark;
            }
    }

    // The sides (and their kinds) through which lines leave one cell.
    void shapeCell(int row, int column, CellLines& cell) const {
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
                found |= static_cast<std::uint8_t>(at(x, y) & at(x + dx, y + dy));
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
                    if (at(x, y)) {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        minY = std::min(minY, y);
                        maxY = std::max(maxY, y);
                    }
            if (maxX < minX) {
                cell = CellLines{};
                return;
            }
            if (maxX == minX && maxY == minY) {
                cell.shape = kDotShape;
                return;
            }
            sides = maxX - minX >= maxY - minY ? (kLeft | kRight) : (kUp | kDown);
        }
        cell.shape = static_cast<std::uint8_t>(sides);
        cell.form = static_cast<std::uint8_t>(
            (left == kDouble || right == kDouble ? kHorizontalDouble : 0) |
            (up == kDouble || down == kDouble ? kVerticalDouble : 0));
    }

    std::vector<std::uint8_t> kinds_;
    std::vector<std::vector<Run>> rowRuns_;
    std::vector<std::vector<Run>> columnRuns_;
    std::vector<Doubled> doubles_;
    std::array<CellLines, kCells> cells_{};
    std::uint64_t version_ = 0;
    bool valid_ = false;
};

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

std::string_view lineText(const CellLines& lines, bool ascii) {
    if (lines.shape == kBlankShape) return " ";
    if (lines.shape == kDotShape) return ascii ? "." : "·";
    const unsigned sides = lines.shape;
    if (ascii) {
        const bool horizontalOnly = (sides & (kUp | kDown)) == 0;
        const bool verticalOnly = (sides & (kLeft | kRight)) == 0;
        if (horizontalOnly) return (lines.form & kHorizontalDouble) ? "=" : "-";
        if (verticalOnly) return "|";
        return "+";
    }
    return boxGlyph(sides).forms[lines.form & 3u];
}

// The printable ASCII characters, one after the other, for views of one character each.
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// The analysis of the last pixel layer looked at, kept while its pixels stay the same: a
// front-end asks for one cell at a time, and the lines of a screen change far less often.
const LineAnalysis& analysisFor(const ScreenModel& model) {
    thread_local std::unique_ptr<LineAnalysis> analysis;
    if (!analysis) analysis = std::make_unique<LineAnalysis>();
    analysis->update(model);
    return *analysis;
}

// Shows one cell of a row; the line analysis is looked up only for a cell that needs it.
ShownCell shownOf(const ScreenModel& model, const Cell& cell, const LineAnalysis*& analysis,
                  int row, int column, bool ascii) {
    const unsigned char ch = static_cast<unsigned char>(cell.ch);
    if (ch != 0 && ch != ' ') {
        if (ch > ' ' && ch < 127) return ShownCell{kPrintable.substr(ch - 32u, 1), false, 0};
        // A control or non-ASCII character typed into an entry has no glyph of its own here.
        return ShownCell{ascii ? "?" : "\xEF\xBF\xBD", false, 0};
    }
    if (model.mode() != ScreenMode::Graphics) return ShownCell{};
    if (!analysis) analysis = &analysisFor(model);
    const CellLines& lines = analysis->cell(row, column);
    if (lines.shape == kBlankShape) return ShownCell{};
    return ShownCell{lineText(lines, ascii), true, lines.colour};
}

// Every shown cell of one row, handed to `take` in order.
template <typename Take>
void forEachShown(const ScreenModel& model, const LineAnalysis*& analysis, int row, bool ascii,
                  Take&& take) {
    const auto& cells = model.rowCells(row);
    for (int c = 1; c <= kColumns; ++c)
        take(shownOf(model, cells[static_cast<std::size_t>(c - 1)], analysis, row, c, ascii));
}

}  // namespace

CellLook cellLook(const Cell& cell, ScreenMode mode) {
    if (mode == ScreenMode::Graphics) return CellLook{cell.foreground % 16, 0, false};
    return CellLook{cell.foreground % 16, cell.background & 7, (cell.foreground & 16) != 0};
}

CellLook shownLook(const Cell& cell, const ShownCell& shown, ScreenMode mode) {
    CellLook look = cellLook(cell, mode);
    if (shown.fromLines) look = CellLook{shown.lineColour % 16, look.background, false};
    return look;
}

std::string shownCharacter(const ScreenModel& model, int row, int column, bool ascii) {
    if (row < 1 || row > model.rows() || column < 1 || column > kColumns) return " ";
    const LineAnalysis* analysis = nullptr;
    return std::string(shownOf(model, model.cell(row, column), analysis, row, column, ascii).text);
}

std::vector<ShownCell> shownCells(const ScreenModel& model, bool ascii) {
    std::vector<ShownCell> shown;
    shown.reserve(static_cast<std::size_t>(model.rows()) * kColumns);
    const LineAnalysis* analysis = nullptr;
    for (int r = 1; r <= model.rows(); ++r)
        forEachShown(model, analysis, r, ascii,
                     [&](const ShownCell& cell) { shown.push_back(cell); });
    return shown;
}

std::array<ShownCell, kColumns> shownRow(const ScreenModel& model, int row, bool ascii) {
    std::array<ShownCell, kColumns> shown{};
    if (row < 1 || row > model.rows()) return shown;
    const LineAnalysis* analysis = nullptr;
    std::size_t at = 0;
    forEachShown(model, analysis, row, ascii, [&](const ShownCell& cell) { shown[at++] = cell; });
    return shown;
}

std::vector<std::string> shownScreen(const ScreenModel& model, bool ascii) {
    std::vector<std::string> shown;
    shown.reserve(static_cast<std::size_t>(model.rows()) * kColumns);
    for (const ShownCell& cell : shownCells(model, ascii)) shown.emplace_back(cell.text);
    return shown;
}

std::uint8_t lineColour(const ScreenModel& model, int row, int column) {
    if (row < 1 || row > model.rows() || column < 1 || column > kColumns) return 0;
    const LineAnalysis* analysis = nullptr;
    return shownOf(model, model.cell(row, column), analysis, row, column, false).lineColour;
}

std::string rowText(const ScreenModel& model, int row) {
    if (row < 1 || row > model.rows()) return {};
    std::string text;
    text.reserve(kColumns);
    const LineAnalysis* analysis = nullptr;
    forEachShown(model, analysis, row, false, [&](const ShownCell& cell) { text += cell.text; });
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screenText(const ScreenModel& model) {
    std::string text;
    for (int r = 1; r <= model.rows(); ++r) {
        text += rowText(model, r);
        text += '\n';
    }
    return text;
}

}  // namespace trafoc
