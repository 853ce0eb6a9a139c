/*
 * Fills the cleared screen from top to bottom with line ends and blank padding, so each row's
 * place depends on the rows written before it. The function returns no stage and changes nothing
 * in the design; it comes back once waitForReturn does.
 */
#include "dialogue/overload_warning.h"

#include "console/colours.h"
#include "console/prompts.h"

namespace trafoc {

void showOverloadWarning(Dialogue& dialogue, int windingNumber) {
    Console& console = dialogue.console;
    console.clearScreen();
    console.endLine();
    console.endLine();
    // Yellow on the background in force (black on this path).
    console.setForeground(colour::kYellow);
    // The colour was set once above and holds for the warning rows that follow.
    console.beep();
    console.printBlanks(30);
    console.printText(say(dialogue, TextKey::Attention));
    console.endLine();
    console.endLine();
    console.endLine();
    console.printBlanks(22);
    console.printText(say(dialogue, TextKey::HeavyCurrentInWinding));
    // The number completes the sentence printed just before it, so both have to stay on one row.
    console.printNumber(windingNumber);
    console.endLine();
    console.printBlanks(22);
    console.printText(say(dialogue, TextKey::WireAbove3mm));
    console.endLine();
    console.endLine();
    console.printBlanks(22);
    console.printText(say(dialogue, TextKey::SplitTheLoad));
    console.endLine();
    console.endLine();
    console.printBlanks(26);
    waitForReturn(dialogue);
}

}  // namespace trafoc
