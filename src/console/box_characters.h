#pragma once
// What a front-end without pixels (the terminal, the text and colour dumps) shows of a screen
// model: each cell's own character, or a box-drawing character derived from the line pixels in
// the cell (which sides the lines leave the cell through), in the colour of those lines.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

namespace trafoc {

// One shown cell.
struct ShownCell {
    // UTF-8 (or plain ASCII in the ASCII form); points at static storage.
    std::string_view text = " ";
    // Whether the text was derived from line pixels rather than being the cell's own character
    // (a blank graphics cell without lines counts as neither: false, colour 0).
    bool fromLines = false;
    // The colour of the line pixels in the cell (0 when there are none). Where lines of several
    // colours meet in one cell, the highest colour number.
    std::uint8_t lineColour = 0;
};

// The colour a cell shows in: palette numbers, foreground 0-15, background 0-7.
struct CellLook {
    int foreground = 7;
    int background = 0;
    bool blink = false;
    bool operator==(const CellLook&) const = default;
};

// Text screen: foregrounds 16-31 are (number - 16) blinking, a background keeps its lowest three
// bits. Graphics screen: foreground modulo 16, never blinking, background black.
CellLook cellLook(const Cell& cell, ScreenMode mode);

// The colour a shown cell is drawn in: the cell's own look, or for a box character the colour
// of its lines on the cell's background.
CellLook shownLook(const Cell& cell, const ShownCell& shown, ScreenMode mode);

// The character a front-end without pixels shows for a cell: the cell's own character when it
// holds a visible one, else a box-drawing character derived from the line pixels in the cell
// (which sides the lines leave the cell through), else a blank. Returned as UTF-8, or as plain
// ASCII ("+", "-", "|", "=") when `ascii` is set.
std::string shownCharacter(const ScreenModel& model, int row, int column, bool ascii = false);

// Every cell's shownCharacter at once, row by row (rows() x 80 entries, index
// (row - 1) * 80 + column - 1); a front-end that redraws the whole screen should use this, as the
// line analysis behind the box characters is then made once.
std::vector<std::string> shownScreen(const ScreenModel& model, bool ascii = false);

// The same with the colour of the lines behind each box character.
std::vector<ShownCell> shownCells(const ScreenModel& model, bool ascii = false);

// The shown cells of one row (1 to rows()), for a front-end that redraws only the rows that
// changed.
std::array<ShownCell, kColumns> shownRow(const ScreenModel& model, int row, bool ascii = false);

// The colour of the line pixels a cell shows as a box character (0 when it has none).
std::uint8_t lineColour(const ScreenModel& model, int row, int column);

// One screen row as the scripted front-end writes it: 80 shown characters, trailing blanks
// removed (UTF-8).
std::string rowText(const ScreenModel& model, int row);

// The whole screen, one line per row, each ended with '\n'.
std::string screenText(const ScreenModel& model);

}  // namespace trafoc
