#include "console/prompts.h"

#include "console/colours.h"

namespace trafoc {

void showReturnPromptAt(Console& console, int row, int column) {
    console.moveTo(row, column);
    console.setColours(colour::kWhite, colour::kLightRed);
    console.printText(kReturnPrompt);
    console.endLine();
    console.setColours(colour::kYellow, colour::kBlack);
}

void waitForReturn(Console& console) {
    console.printText(" ");
    console.setColours(colour::kWhite, colour::kLightRed);
    console.printText(kReturnPrompt);
    console.setColours(colour::kLightCyan, colour::kBlack);
    console.waitForKey(kKeyReturn);
    console.endLine();
}

bool readYesNo(Console& console) {
    for (;;) {
        const int key = console.readKey();
        if (key == 'a' || key == kKeyReturn) return true;
        if (key == 'n') return false;
    }
}

}  // namespace trafoc
