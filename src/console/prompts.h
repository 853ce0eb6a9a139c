#pragma once
// The prompts several screens share: the RETURN prompts and the yes/no key.

#include <span>
#include <string_view>

#include "console/console.h"

namespace trafoc {

// The prompts come in the words of the dialogue's language: the RETURN prompt of the text
// screens is shown white on light red.

// The RETURN prompt at a row and column of the text screen; the line is ended and the colours
// left at yellow on black. Does not wait.
void showReturnPromptAt(Console& console, int row, int column, std::string_view prompt);

// The RETURN prompt after a blank where the cursor stands, the wait for RETURN, and a line end;
// the colours are left at light cyan on black.
void waitForReturn(Console& console, std::string_view prompt);

// The advice after a refusal: an empty line, the advice lines in yellow, an empty line and the
// RETURN prompt with its wait.
void adviseAndWait(Console& console, std::span<const std::string_view> advice,
                   std::string_view prompt);

// Reads single keys without echo until the yes key, the no key or RETURN (which counts as yes);
// every other key, capitals included, is ignored. True for yes.
bool readYesNo(Console& console, char yesKey, char noKey);

}  // namespace trafoc
