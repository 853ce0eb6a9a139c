#include "dialogue/menu.h"

#include <string_view>

#include "console/colours.h"

namespace trafoc {
namespace {

struct MenuChoice {
    TextKey text;
    char key;
    FlowStage next;
};

// The five choices, drawn on rows 10, 12, ... 18 in this order.
constexpr MenuChoice kChoices[] = {
    {TextKey::MenuResults, '1', FlowStage::ShowWindingPrescription},
    {TextKey::MenuPrint, '2', FlowStage::PrintReport},
    {TextKey::MenuNewDesign, '3', FlowStage::EnterSpecification},
    {TextKey::MenuOtherCore, '4', FlowStage::SelectCore},
    {TextKey::MenuQuit, '5', FlowStage::End},
};

void drawMenu(Dialogue& dialogue) {
    Console& console = dialogue.console;
    int row = 10;
    for (const MenuChoice& choice : kChoices) {
        console.moveTo(row, 27);
        console.setForeground(colour::kLightCyan);
        console.printText(say(dialogue, choice.text));
        console.setForeground(colour::kYellow);
        console.printText(std::string_view(&choice.key, 1));
        console.endLine();
        row += 2;
    }
    console.moveTo(4, 32);
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, TextKey::MenuTitle));
    console.endLine();
    console.drawBox(130, 105, 465, 320, colour::kWhite);
    console.drawBox(134, 109, 461, 316, colour::kWhite);
}

}  // namespace

FlowStage mainMenu(Dialogue& dialogue) {
    Console& console = dialogue.console;
    // The results screen and the report leave the graphics screen on; a direct entry from the
    // text screen switches to it (which clears it).
    console.showGraphicsScreen();
    drawMenu(dialogue);
    for (;;) {
        const int key = console.readKey();
        for (const MenuChoice& choice : kChoices)
            if (key == static_cast<unsigned char>(choice.key)) return choice.next;
    }
}

}  // namespace trafoc
