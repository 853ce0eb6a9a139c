/*
 * Ties a Display and a Keyboard together behind one object that the dialogue's screens print to
 * and read from. The cursor position is kept in model_ and the current colours in the console
 * itself. Numbers and pictures are first formatted to text and then go through printText, and a
 * key is read only after the model has been presented.
 */
#include "shell/console.h"

namespace trafoc {

Console::Console(Display& display, Keyboard& keyboard) : display_(display), keyboard_(keyboard) {}

void Console::setTextScreen() {}
void Console::setGraphicsScreen() {}
void Console::clearScreen() {}
void Console::moveTo(int row, int column) {
    model_.cursorRow = row;
    model_.cursorColumn = column;
}
void Console::setForeground(int colour) { foreground_ = colour; }
void Console::setColours(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
}
void Console::printText(std::string_view) {}
void Console::endLine() {}
void Console::tabTo(int) {}
void Console::printBlanks(int) {}
void Console::printNumber(double value) { printText(formatFree(value)); }
void Console::printPicture(std::string_view picture, double value) {
    printText(formatPicture(picture, value));
}
void Console::printPicture(std::string_view picture, std::string_view text) {
    printText(formatPicture(picture, text));
}
double Console::readNumber(std::string_view, bool) { return 0; }
// The model is presented before the wait, so a prompt needs no separate refresh before its key is
// read.
int Console::readKey() {
    display_.present(model_);
    int key = keyboard_.nextKey();
    return key == kKeyLeft ? 0 : key;
}
// Other keys are dropped. The loop ends only on the key asked for or on an exception from the
// keyboard, such as the EndOfKeys that GivenKeys throws.
void Console::waitForKey(int character) {
    while (readKey() != character) {
    }
}
void Console::beep() { display_.beep(); }
void Console::drawLine(int, int, int, int, int) {}
void Console::drawBox(int, int, int, int, int) {}

}  // namespace trafoc
