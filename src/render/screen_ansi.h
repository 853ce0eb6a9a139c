#pragma once
// The text dump in colour: each row as the scripted front-end writes it, with 16-colour SGR
// sequences (foregrounds 30-37 and the bright 90-97, backgrounds 40-47, blinking 5), so that
// `cat` or `less -R` shows the screen in its colours. Box characters carry the colour of their
// lines.

#include <string>

#include "console/screen_model.h"

namespace trafoc {

// One row (1-based): the colours are set at its first character and wherever they change, and
// reset at its end; trailing blanks on black are left out, as in the text dump. An empty row
// is an empty string.
std::string ansiRowText(const ScreenModel& model, int row);

// The whole screen, one line per row, each ended with '\n'.
std::string ansiScreenText(const ScreenModel& model);

}  // namespace trafoc
