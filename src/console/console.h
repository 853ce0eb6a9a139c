#pragma once
// The console every screen is drawn with: cursor, wrap, scroll, tab stops, colours, the two
// number formats and the line editor of numeric entries, on a ScreenModel.

#include <string>
#include <string_view>

#include "console/devices.h"
#include "console/screen_model.h"

namespace trafoc {

// The free number format: sign or blank, the digits, one trailing blank (" 220 ", " .5 ").
std::string formatFree(double x);

// The picture format: literals around one field, a run of '#' with at most one '.', or '&'.
std::string formatPicture(std::string_view picture, double value);
std::string formatPicture(std::string_view picture, std::string_view text);

// The value a numeric entry reads from its typed text: leading blanks, sign, digits with one
// decimal point or comma, optional exponent (E, e, D, d); the rest is ignored; no digit gives 0. A
// value beyond the range of a double reads as 0, so that every entry refuses it like an empty one.
double parseEntry(std::string_view text);

// Character 29 steps the cursor one column left without writing.
inline constexpr char kCursorLeft = 29;

class Console {
  public:
    Console(Display& display, Keyboard& keyboard);

    // Switch the mode; switching clears the screen and sets the mode's own colours (light grey
    // on black for text, white for graphics). Setting the mode in force does nothing.
    void setTextScreen();
    void setGraphicsScreen();
    void clearScreen();
    // A cleared screen of that mode, whichever mode was in force: in the same mode the screen
    // is cleared in the colours in force, from the other mode it is switched.
    void showTextScreen();
    void showGraphicsScreen();
    void moveTo(int row, int column);
    void setForeground(int colour);
    void setColours(int foreground, int background);

    void printText(std::string_view text);
    void endLine();
    void tabTo(int column);
    void printBlanks(int count);
    void printNumber(double value);
    void printPicture(std::string_view picture, double value);
    void printPicture(std::string_view picture, std::string_view text);

    // Writes the prompt (when not empty) and "? ", edits a line and returns its value.
    double readNumber(std::string_view prompt = {}, bool staysOnLine = false);
    // One key without echo; keys without a character give 0.
    int readKey();
    // Reads keys until RETURN.
    void waitForKey(int character);

    void beep();

    void drawLine(int x1, int y1, int x2, int y2, int colour);
    void drawBox(int x1, int y1, int x2, int y2, int colour);

    const ScreenModel& model() const { return model_; }
    int row() const { return model_.cursorRow; }
    int column() const { return model_.cursorColumn; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }

  private:
    // Writes one character as a glyph at the cursor and moves the cursor on (wrapping).
    void writeCharacter(char ch);
    // Character 29: one column left, from column 1 to column 80 of the row above.
    void stepLeft();
    // Removes the last character of a line being typed from the screen.
    void eraseTyped();

    Display& display_;
    Keyboard& keyboard_;
    ScreenModel model_;
    int foreground_ = 7;
    int background_ = 0;
};

}  // namespace trafoc
