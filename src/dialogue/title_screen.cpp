/*
 * Sets up a fresh design, paints the title band and help text from the top of the text screen
 * downwards, and waits for RETURN. The dialogue's frequency and loss number are copied in after
 * the design is started, so they stand whatever starting values it received. The closing prompt is
 * also a stage of its own, reached here by a direct call.
 */
#include "dialogue/title_screen.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/winding_entry.h"

namespace trafoc {

namespace {

// The title band: a rule of asterisks and a blank band, both 78 characters wide, so that
// columns 79 and 80 stay as cleared.
constexpr int kTitleWidth = 78;
const std::string kTitleRule(kTitleWidth, '*');
const std::string kTitleBand(kTitleWidth, ' ');

void drawTitleBand(Console& console, std::string_view title) {
    console.setColours(colour::kWhite, colour::kBlue);
    console.printText(kTitleRule);
    console.endLine();

    console.setColours(colour::kLightCyan, colour::kBlue);
    console.printText(kTitleBand);
    console.endLine();

    console.printText("   QOLT/1992");
    console.setForeground(colour::kWhite);
    console.printText(title);
    console.setForeground(colour::kLightCyan);
    // The blanks carry the blue ground up to column 78 whatever the title's length: with the
    // cursor in column 31, 79 - 31 = 48 blanks fill columns 31 to 78.
    console.printBlanks(kTitleWidth + 1 - console.column());
    console.endLine();

    console.setColours(colour::kWhite, colour::kBlue);
    console.printText(kTitleBand);
    console.moveTo(4, 35);
    console.printText("V 1.5");
    console.endLine();

    console.printText(kTitleRule);
    console.endLine();
}

}  // namespace

FlowStage startUp(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.showTextScreen();
    startDesign(dialogue.design, dialogue.windings);
    dialogue.design.frequency = dialogue.frequency;
    dialogue.design.lossNumber = dialogue.lossNumber;

    drawTitleBand(console, say(dialogue, TextKey::ProgramTitle));
    console.endLine();
    console.endLine();

    console.setColours(colour::kYellow, colour::kBlack);
    std::string_view help = say(dialogue, TextKey::TitleHelp);
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        console.printBlanks(5);
        console.printText(help.substr(0, end));
        console.endLine();
        // A last line without a line feed must take this special case: npos + 1 wraps to 0,
        // nothing would be removed and the loop would not end.
        help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
    return titleReturnPrompt(dialogue);
}

FlowStage titleReturnPrompt(Dialogue& dialogue) {
    showReturnPromptAt(dialogue, 23, 28);
    dialogue.console.waitForKey(kKeyReturn);
    return FlowStage::EnterSpecification;
}

}  // namespace trafoc
