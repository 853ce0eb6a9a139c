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

void adviseAndWait(Console& console, std::initializer_list<std::string_view> advice) {
    console.setForeground(colour::kYellow);
    console.endLine();
    for (std::string_view line : advice) {
        console.printText(line);
        console.endLine();
    }
    console.endLine();
    waitForReturn(console);
}

bool readYesNo(Console& console) {
    for (;;) {
        const int key = console.readKey();
        if (key == 'a' || key == kKeyReturn) return true;
        if (key == 'n') return false;
    }
}

}  // namespace trafoc
