#pragma once
// The prompts several screens share: the RETURN prompts and the yes/no key.

#include <initializer_list>
#include <string_view>

#include "console/console.h"

namespace trafoc {

// The RETURN prompt of the text screens, white on light red.
inline constexpr std::string_view kReturnPrompt = " Dale klavesou <RETURN> ";
// The RETURN prompt of the graphics screens, without blanks, in light magenta.
inline constexpr std::string_view kContinuePrompt = "Dale klavesou <RETURN>";

// The RETURN prompt at a row and column of the text screen; the line is ended and the colours
// left at yellow on black. Does not wait.
void showReturnPromptAt(Console& console, int row, int column);

// The RETURN prompt after a blank where the cursor stands, the wait for RETURN, and a line end;
// the colours are left at light cyan on black.
void waitForReturn(Console& console);

// The advice after a refusal: an empty line, the advice lines in yellow, an empty line and the
// RETURN prompt with its wait.
void adviseAndWait(Console& console, std::initializer_list<std::string_view> advice);

// Reads single keys without echo until "a", "n" or RETURN (which counts as "a"); every other
// key, capitals included, is ignored. True for yes.
bool readYesNo(Console& console);

}  // namespace trafoc
