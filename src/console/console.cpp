#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace trafoc {

namespace {

// The longest line a numeric entry keeps; keys beyond it are ignored until RETURN.
constexpr std::size_t kEntryLimit = 255;

int positiveModulo(int value, int modulus) {
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

}  // namespace

Console::Console(Display& display, Keyboard& keyboard) : display_(display), keyboard_(keyboard) {}

void Console::setTextScreen() {
    if (model_.mode() == ScreenMode::Text) return;
    foreground_ = 7;
    background_ = 0;
    model_.reset(ScreenMode::Text, 0);
}

void Console::setGraphicsScreen() {
    if (model_.mode() == ScreenMode::Graphics) return;
    foreground_ = 15;
    background_ = 0;
    model_.reset(ScreenMode::Graphics, 0);
}

void Console::showTextScreen() {
    if (model_.mode() == ScreenMode::Text)
        clearScreen();
    else
        setTextScreen();
}

void Console::showGraphicsScreen() {
    if (model_.mode() == ScreenMode::Graphics)
        clearScreen();
    else
        setGraphicsScreen();
}

void Console::clearScreen() { model_.reset(model_.mode(), static_cast<std::uint8_t>(background_)); }

void Console::moveTo(int row, int column) {
    model_.cursorRow = std::clamp(row, 1, model_.rows());
    model_.cursorColumn = std::clamp(column, 1, kColumns);
}

void Console::setForeground(int colour) {
    // Text screen: 0-15 and the blinking 16-31 as given; graphics: 16 colours, no blinking.
    foreground_ = positiveModulo(colour, model_.mode() == ScreenMode::Text ? 32 : 16);
}

void Console::setColours(int foreground, int background) {
    setForeground(foreground);
    // Only the lowest three bits of a background show; the graphics background is black.
    background_ = model_.mode() == ScreenMode::Text ? positiveModulo(background, 8) : 0;
}

void Console::writeCharacter(char ch) {
    Cell& cell = model_.cell(model_.cursorRow, model_.cursorColumn);
    cell.ch = ch;
    cell.foreground = static_cast<std::uint8_t>(foreground_);
    cell.background = static_cast<std::uint8_t>(background_);
    if (model_.mode() == ScreenMode::Graphics)
        model_.clearCellPixels(model_.cursorRow, model_.cursorColumn);
    if (model_.cursorColumn < kColumns)
        ++model_.cursorColumn;
    else
        endLine();
}

void Console::stepLeft() {
    if (model_.cursorColumn > 1) {
        --model_.cursorColumn;
    } else if (model_.cursorRow > 1) {
        --model_.cursorRow;
        model_.cursorColumn = kColumns;
    }
}

void Console::printText(std::string_view text) {
    // A text that fits on a row but not in what is left of this one starts on the next row.
    if (text.size() <= static_cast<std::size_t>(kColumns) &&
        static_cast<std::size_t>(model_.cursorColumn - 1) + text.size() >
            static_cast<std::size_t>(kColumns))
        endLine();
    for (char ch : text) {
        if (ch == kCursorLeft)
            stepLeft();
        else
            writeCharacter(ch);
    }
}

void Console::endLine() {
    const int lastScrolled = model_.rows() - 1;
    model_.cursorColumn = 1;
    if (model_.cursorRow < lastScrolled) {
        ++model_.cursorRow;
        return;
    }
    // On the last row of the scroll region, and on the fixed row below it, the region moves up.
    model_.scrollUp(lastScrolled, static_cast<std::uint8_t>(background_));
    model_.cursorRow = lastScrolled;
}

void Console::tabTo(int column) {
    column = std::clamp(column, 1, kColumns);
    if (model_.cursorColumn == column) return;
    if (model_.cursorColumn > column) {
        endLine();
        printBlanks(column - 1);
        return;
    }
    printBlanks(column - model_.cursorColumn);
}

void Console::printBlanks(int count) {
    count = std::clamp(count, 0, kColumns - 1);
    for (int i = 0; i < count; ++i) writeCharacter(' ');
}

void Console::printNumber(double value) { printText(formatFree(value)); }

void Console::printPicture(std::string_view picture, double value) {
    printText(formatPicture(picture, value));
}

void Console::printPicture(std::string_view picture, std::string_view text) {
    printText(formatPicture(picture, text));
}

void Console::eraseTyped() {
    stepLeft();
    writeCharacter(' ');
    stepLeft();
}

double Console::readNumber(std::string_view prompt, bool staysOnLine) {
    if (!prompt.empty()) printText(prompt);
    printText("? ");
    std::string kept;
    for (;;) {
        model_.cursorVisible = true;
        display_.present(model_);
        const int key = keyboard_.nextKey();
        if (key == kKeyReturn) break;
        if (key == kKeyBackspace || key == kKeyLeft) {
            if (!kept.empty()) {
                kept.pop_back();
                eraseTyped();
            }
        } else if (key == kKeyEscape) {
            while (!kept.empty()) {
                kept.pop_back();
                eraseTyped();
            }
        } else if (key >= 1 && key <= 255 && kept.size() < kEntryLimit) {
            // Every character is echoed as typed, character 29 included (as a glyph).
            const char ch = static_cast<char>(static_cast<unsigned char>(key));
            kept.push_back(ch);
            writeCharacter(ch);
        }
    }
    model_.cursorVisible = false;
    if (!staysOnLine) endLine();
    return parseEntry(kept);
}

int Console::readKey() {
    model_.cursorVisible = false;
    display_.present(model_);
    const int key = keyboard_.nextKey();
    return key >= 1 && key <= 255 ? key : 0;
}

void Console::waitForKey(int character) {
    while (readKey() != character) {
    }
}

void Console::beep() { display_.beep(); }

void Console::drawLine(int x1, int y1, int x2, int y2, int colour) {
    if (model_.mode() != ScreenMode::Graphics) return;
    const auto shade = static_cast<std::uint8_t>(positiveModulo(colour, 16));
    // The rules and frames of the screens are level or upright: fill them as runs.
    if (y1 == y2) {
        model_.setRowRun(std::min(x1, x2), std::max(x1, x2), y1, shade);
        return;
    }
    if (x1 == x2) {
        model_.setColumnRun(x1, std::min(y1, y2), std::max(y1, y2), shade);
        return;
    }
    // Walk the longer axis from the end with the smaller coordinate, so that a line and its
    // reverse light the same pixels. The other coordinate at step i is the nearest whole
    // pixel to i * minor / major (halves away from the start), kept as quotient and remainder
    // so that no product can overflow; only the steps that lie on the screen are walked.
    const bool steep =
        std::abs(static_cast<long long>(y2) - y1) > std::abs(static_cast<long long>(x2) - x1);
    long long a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    long long a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const long long majorLimit = steep ? kPixelHeight - 1 : kPixelWidth - 1;
    const unsigned long long major = static_cast<unsigned long long>(a2 - a1);
    const unsigned long long minor = static_cast<unsigned long long>(b2 > b1 ? b2 - b1 : b1 - b2);
    const long long minorStep = b2 >= b1 ? 1 : -1;
    if (a2 < 0 || a1 > majorLimit) return;
    const unsigned long long first = a1 < 0 ? static_cast<unsigned long long>(-a1) : 0;
    const unsigned long long last =
        std::min(major, static_cast<unsigned long long>(majorLimit - a1));
    if (major == 0) {
        if (steep)
            model_.setPixel(static_cast<int>(b1), static_cast<int>(a1), shade);
        else
            model_.setPixel(static_cast<int>(a1), static_cast<int>(b1), shade);
        return;
    }
    unsigned long long quotient = first * minor / major;  // (2^32)^2 fits in 64 bits
    unsigned long long remainder = first * minor % major;
    for (unsigned long long i = first; i <= last; ++i) {
        const unsigned long long offset = quotient + (2 * remainder >= major ? 1 : 0);
        const long long a = a1 + static_cast<long long>(i);
        const long long b = b1 + minorStep * static_cast<long long>(offset);
        const long long x = steep ? b : a;
        const long long y = steep ? a : b;
        if (x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight)
            model_.setPixel(static_cast<int>(x), static_cast<int>(y), shade);
        remainder += minor;
        if (remainder >= major) {
            remainder -= major;
            ++quotient;
        }
    }
}

void Console::drawBox(int x1, int y1, int x2, int y2, int colour) {
    drawLine(x1, y1, x2, y1, colour);
    drawLine(x2, y1, x2, y2, colour);
    drawLine(x2, y2, x1, y2, colour);
    drawLine(x1, y2, x1, y1, colour);
}

}  // namespace trafoc
