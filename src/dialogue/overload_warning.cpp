#include "dialogue/overload_warning.h"

#include "console/colours.h"
#include "console/prompts.h"

namespace trafoc {

void showOverloadWarning(Console& console, int windingNumber) {
    console.clearScreen();
    console.endLine();
    console.endLine();
    // Yellow on the background in force (black on this path).
    console.setForeground(colour::kYellow);
    console.beep();
    console.printBlanks(30);
    console.printText("P O Z O R  !!!");
    console.endLine();
    console.endLine();
    console.endLine();
    console.printBlanks(22);
    console.printText("Velka proudova zatez vinuti c.");
    console.printNumber(windingNumber);
    console.endLine();
    console.printBlanks(22);
    console.printText("Vodic vychazi > 3mm");
    console.endLine();
    console.endLine();
    console.printBlanks(22);
    console.printText("Rozdelte zatez na vice vinuti !");
    console.endLine();
    console.endLine();
    console.printBlanks(26);
    waitForReturn(console);
}

}  // namespace trafoc
