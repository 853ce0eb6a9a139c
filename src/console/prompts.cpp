/*
 * Puts prompts on the console and reads their answers, setting colours before the text they apply
 * to; adviseAndWait hands its final prompt and wait to waitForReturn.
 */
#include "console/prompts.h"

#include "console/colours.h"

namespace trafoc {

void showReturnPromptAt(Console& console, int row, int column, std::string_view prompt) {
    console.moveTo(row, column);
    console.setColours(colour::kWhite, colour::kLightRed);
    console.printText(prompt);
    console.endLine();
    console.setColours(colour::kYellow, colour::kBlack);
}

void waitForReturn(Console& console, std::string_view prompt) {
    console.printText(" ");
    console.setColours(colour::kWhite, colour::kLightRed);
    console.printText(prompt);
    console.setColours(colour::kLightCyan, colour::kBlack);
    console.waitForKey(kKeyReturn);
    console.endLine();
}

void adviseAndWait(Console& console, std::span<const std::string_view> advice,
                   std::string_view prompt) {
    // Only the foreground changes here, so the advice keeps the caller's background.
    console.setForeground(colour::kYellow);
    console.endLine();
    for (std::string_view line : advice) {
        console.printText(line);
        console.endLine();
    }
    console.endLine();
    waitForReturn(console, prompt);
}

bool readYesNo(Console& console, char yesKey, char noKey) {
    for (;;) {
        const int key = console.readKey();
        // Key codes run from 1 to 255, but a signed char holds byte 0xE1 as -31; the cast makes it
        // 225, so it can match.
        if (key == static_cast<unsigned char>(yesKey) || key == kKeyReturn) return true;
        if (key == static_cast<unsigned char>(noKey)) return false;
    }
}

}  // namespace trafoc
