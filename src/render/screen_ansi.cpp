/*
 * Writes screen rows as text with SGR colour sequences. shownCells supplies the text for the whole
 * screen, and rowOf walks one row of it next to the model's own cells, emitting a new sequence
 * only where the visible look changes. Each row that has text ends with a reset, so rows can be
 * printed on their own.
 */
#include "render/screen_ansi.h"

#include <vector>

#include "console/box_characters.h"

namespace trafoc {
namespace {

// The SGR colour digit of each palette colour 0-7 (the two orders differ: red and blue, cyan
// and brown change places).
constexpr int kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kReset = "\x1b[0m";

// The leading 0 clears the previous look, so blinking does not carry over into a cell without it.
// Foreground 12 gives 90 + 1 = 91; a background keeps only its low three bits, so 9 gives 44.
std::string sgr(const CellLook& look) {
    const int foreground = look.foreground & 15;
    const int foregroundCode =
        (foreground >= 8 ? 90 : 30) + kSgrColour[static_cast<std::size_t>(foreground & 7)];
    const int backgroundCode = 40 + kSgrColour[static_cast<std::size_t>(look.background & 7)];
    std::string text =
        "\x1b[0;" + std::to_string(foregroundCode) + ";" + std::to_string(backgroundCode);
    if (look.blink) text += ";5";
    text += "m";
    return text;
}

std::string rowOf(const ScreenModel& model, const std::vector<ShownCell>& shown, int row) {
    const ScreenMode mode = model.mode();
    const auto& cells = model.rowCells(row);
    // shown holds all rows one after another, while cells holds just this row; only the former
    // needs the offset.
    const std::size_t first = static_cast<std::size_t>(row - 1) * kColumns;
    // The row ends after its last cell that shows something: a character, or a background.
    int end = kColumns;
    while (end > 0) {
        const std::size_t at = static_cast<std::size_t>(end - 1);
        const ShownCell& cell = shown[first + at];
        if (cell.text != " " || cellLook(cells[at], mode).background != 0) break;
        --end;
    }
    std::string text;
    bool started = false;
    CellLook current;
    for (int c = 1; c <= end; ++c) {
        const std::size_t at = static_cast<std::size_t>(c - 1);
        const ShownCell& cell = shown[first + at];
        const CellLook look = shownLook(cells[at], cell, mode);
        // A blank shows only its background.
        const bool sameAsShown =
            look == current || (cell.text == " " && look.background == current.background);
        // The first cell always gets a sequence, since the default look in current has not been
        // sent. A blank that passes with another foreground leaves current alone, so the next
        // character is still compared with what the terminal was last told.
        if (!started || !sameAsShown) {
            text += sgr(look);
            current = look;
            started = true;
        }
        text += cell.text;
    }
    if (started) text += kReset;
    return text;
}

}  // namespace

std::string ansiRowText(const ScreenModel& model, int row) {
    if (row < 1 || row > model.rows()) return {};
    return rowOf(model, shownCells(model), row);
}

std::string ansiScreenText(const ScreenModel& model) {
    // Made once and shared by all rows; calling ansiRowText in the loop would convert the whole
    // screen for each row.
    const std::vector<ShownCell> shown = shownCells(model);
    std::string text;
    for (int r = 1; r <= model.rows(); ++r) {
        text += rowOf(model, shown, r);
        text += '\n';
    }
    return text;
}

}  // namespace trafoc
