#include "dialogue/menu.h"

#include <string_view>

#include "console/colours.h"

namespace trafoc {
namespace {

struct MenuChoice {
    std::string_view text;
    char key;
    FlowStage next;
};

// The five choices, drawn on rows 10, 12, ... 18 in this order.
constexpr MenuChoice kChoices[] = {
    {"Vysledky      -->   ", '1', FlowStage::ShowWindingPrescription},
    {"Tisk (FX-80)  -->   ", '2', FlowStage::PrintReport},
    {"Nove zadani   -->   ", '3', FlowStage::EnterSpecification},
    {"Jine jadro    -->   ", '4', FlowStage::SelectCore},
    {"Konec         -->   ", '5', FlowStage::End},
};

void drawMenu(Console& console) {
    int row = 10;
    for (const MenuChoice& choice : kChoices) {
        console.moveTo(row, 27);
        console.setForeground(colour::kLightCyan);
        console.printText(choice.text);
        console.setForeground(colour::kYellow);
        console.printText(std::string_view(&choice.key, 1));
        console.endLine();
        row += 2;
    }
    console.moveTo(4, 32);
    console.setForeground(colour::kWhite);
    console.printText("M  E  N  U");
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
    drawMenu(console);
    for (;;) {
        const int key = console.readKey();
        for (const MenuChoice& choice : kChoices)
            if (key == static_cast<unsigned char>(choice.key)) return choice.next;
    }
}

}  // namespace trafoc
