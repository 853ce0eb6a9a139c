#include "render/fx80_interpreter.h"

#include <algorithm>

namespace trafoc {
namespace {

constexpr unsigned char kNul = 0;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kShiftOut = 14;
constexpr unsigned char kDoubleWidthOff = 20;  // DC4: ends the double width of SO
constexpr unsigned char kEsc = 27;
constexpr int kDefaultTabSpacing = 8;
constexpr int kMaxTabStops = 32;

// The bytes an ESC command takes before the printer knows its whole length: its fixed
// parameters, and for the commands with data (graphics, user-defined characters) or a second
// parameter (page length in inches) the parameters that count it. A command the printer does not
// know is the command byte alone. ESC "B", "D" and "b" end their lists themselves.
int fixedParameterCount(unsigned char command) {
    switch (command) {
        case 25:   // EM n: cut-sheet feeder
        case ' ':  // n: space between characters
        case '!':  // n: master select
        case '-':  // n: underline
        case '/':  // c: vertical tab channel
        case '3':  // n: line spacing n/216 inch
        case 'A':  // n: line spacing n/72 inch
        case 'C':  // n, or 0 n: page length in lines or inches
        case 'I':  // n: control codes printable
        case 'J':  // n: immediate feed n/216 inch
        case 'N':  // n: skip over perforation
        case 'Q':  // n: right margin
        case 'R':  // n: international character set
        case 'S':  // n: superscript or subscript
        case 'U':  // n: unidirectional printing
        case 'W':  // n: double width on or off
        case 'a':  // n: justification
        case 'b':  // c, then a stop list: vertical tabs of a channel
        case 'i':  // n: immediate print
        case 'j':  // n: reverse feed
        case 'k':  // n: typeface
        case 'l':  // n: left margin
        case 'p':  // n: proportional print
        case 'r':  // n: colour
        case 's':  // n: half speed
        case 't':  // n: character table
        case 'x':  // n: print quality
            return 1;
        case '$':   // n1 n2: absolute print position
        case '%':   // n 0: ROM or RAM character set
        case '?':   // m n: reassign a graphics mode
        case 'K':   // n1 n2, data: single-density graphics
        case 'L':   // n1 n2, data: double-density graphics
        case 'Y':   // n1 n2, data: double speed double-density graphics
        case 'Z':   // n1 n2, data: quadruple-density graphics
        case '\\':  // n1 n2: relative print position
        case 'e':   // m n: tab increments
        case 'f':   // m n: horizontal or vertical skip
            return 2;
        case '&':  // 0 c1 c2, then each character's attribute and 11 data bytes
        case '*':  // m n1 n2, data: graphics of density m
        case ':':  // 0 n 0: copy the ROM characters to RAM
        case '^':  // m n1 n2, data: nine-pin graphics, two bytes a column
            return 3;
        default:
            return 0;
    }
}

std::size_t count16(unsigned char low, unsigned char high) {
    return static_cast<std::size_t>(low) + 256 * static_cast<std::size_t>(high);
}

}  // namespace

bool Page::hasInk() const {
    return std::any_of(lines.begin(), lines.end(),
                       [](const PrintedLine& line) { return !line.empty(); });
}

Fx80Interpreter::Fx80Interpreter(PageSink sink, int maxPages)
    : sink_(std::move(sink)), maxPages_(maxPages) {
    resetTabStops();
}

void Fx80Interpreter::resetTabStops() {
    tabStops_.clear();
    for (int stop = kDefaultTabSpacing; stop < kColumnsPerLine; stop += kDefaultTabSpacing) {
        tabStops_.push_back(stop);
    }
}

void Fx80Interpreter::feed(std::span<const unsigned char> bytes) {
    for (unsigned char b : bytes) {
        if (limitReached_) return;
        byte(b);
    }
}

void Fx80Interpreter::finish() {
    state_ = State::Text;
    if (!limitReached_ && page_.hasInk()) deliver();
    // A stream fed after this one begins on fresh paper, as from power-on.
    page_ = Page{};
    page_.number = delivered_ + 1;
    line_ = 0;
    column_ = 0;
    lineDoubleWidth_ = false;
    steadyDoubleWidth_ = false;
    pageBreakDue_ = false;
    linesSinceInitialise_ = 0;
    resetTabStops();
}

void Fx80Interpreter::byte(unsigned char b) {
    switch (state_) {
        case State::Text:
            break;
        case State::Escape:
            command(b);
            return;
        case State::Parameters:
            parameters_[static_cast<std::size_t>(parameterCount_++)] = b;
            if (parameterCount_ == parametersWanted_) parametersComplete();
            return;
        case State::Skip:
            if (--skipCount_ == 0) state_ = State::Text;
            return;
        case State::HorizontalTabs:
            tabStop(b);
            return;
        case State::VerticalTabs:
            if (b == kNul || b <= listLast_) {
                state_ = State::Text;
            } else {
                listLast_ = b;
            }
            return;
    }

    if (b >= 32 && b <= 126) {
        print(b);
        return;
    }
    switch (b) {
        case kEsc:
            state_ = State::Escape;
            break;
        case kShiftOut:
            lineDoubleWidth_ = true;
            break;
        case kDoubleWidthOff:
            lineDoubleWidth_ = false;
            break;
        case kTab:
            horizontalTab();
            break;
        case kCarriageReturn:
            column_ = 0;
            break;
        case kLineFeed:
            lineFeed();
            break;
        default:
            break;  // other control bytes do nothing on this paper
    }
}

void Fx80Interpreter::command(unsigned char commandByte) {
    // The printer reads the command byte without its top bit.
    command_ = static_cast<unsigned char>(commandByte & 0x7f);
    state_ = State::Text;
    switch (command_) {
        case '@':
            resetTabStops();
            lineDoubleWidth_ = false;
            steadyDoubleWidth_ = false;
            pageBreakDue_ = true;
            linesSinceInitialise_ = 0;
            return;
        case kShiftOut:
            lineDoubleWidth_ = true;
            return;
        case 'D':
            state_ = State::HorizontalTabs;
            listLast_ = 0;
            listLength_ = 0;
            newTabStops_.clear();
            return;
        case 'B':
            state_ = State::VerticalTabs;
            listLast_ = 0;
            return;
        default:
            break;
    }
    parametersWanted_ = fixedParameterCount(command_);
    parameterCount_ = 0;
    if (parametersWanted_ > 0) state_ = State::Parameters;
}

void Fx80Interpreter::parametersComplete() {
    state_ = State::Text;
    std::size_t data = 0;
    switch (command_) {
        case 'W':
            steadyDoubleWidth_ = (parameters_[0] & 1) != 0;  // 1 or "1" on, 0 or "0" off
            break;
        case 'C':
            if (parameters_[0] == 0) data = 1;  // ESC "C" 0 n: the length in inches follows
            break;
        case 'b':
            state_ = State::VerticalTabs;
            listLast_ = 0;
            return;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            data = count16(parameters_[0], parameters_[1]);
            break;
        case '*':
            data = count16(parameters_[1], parameters_[2]);
            break;
        case '^':
            data = 2 * count16(parameters_[1], parameters_[2]);
            break;
        case '&':
            if (parameters_[2] >= parameters_[1]) {
                data = 12 * (static_cast<std::size_t>(parameters_[2] - parameters_[1]) + 1);
            }
            break;
        default:
            break;
    }
    if (data > 0) {
        skipCount_ = data;
        state_ = State::Skip;
    }
}

// A stop list ends with NUL or with a value that does not rise; the stops replace the former
// ones. The printer keeps 32 stops; stops at or past the line's end can never be reached.
void Fx80Interpreter::tabStop(unsigned char b) {
    if (b == kNul || b <= listLast_) {
        tabStops_ = newTabStops_;
        state_ = State::Text;
        return;
    }
    listLast_ = b;
    if (listLength_++ < kMaxTabStops && b < kColumnsPerLine) newTabStops_.push_back(b);
}

void Fx80Interpreter::horizontalTab() {
    auto next = std::upper_bound(tabStops_.begin(), tabStops_.end(), column_);
    if (next != tabStops_.end()) column_ = *next;  // no stop to the right: the tab does nothing
}

void Fx80Interpreter::print(unsigned char character) {
    int width = lineDoubleWidth_ || steadyDoubleWidth_ ? 2 : 1;
    if (column_ + width > kColumnsPerLine) {
        // A full line: the printer prints it and feeds a line before this character, which
        // also ends the double width of SO.
        column_ = 0;
        lineFeed();
        if (limitReached_) return;
        width = steadyDoubleWidth_ ? 2 : 1;
    }
    if (character != ' ') {
        if (pageBreakDue_) {
            breakPage();
            if (limitReached_) return;
        }
        PrintedLine& line = page_.lines[static_cast<std::size_t>(line_)];
        if (line.size() < kMaxStrikesPerLine) {
            line.push_back(
                {static_cast<std::uint8_t>(column_), static_cast<char>(character), width == 2});
        }
    }
    column_ += width;
}

void Fx80Interpreter::lineFeed() {
    lineDoubleWidth_ = false;
    if (pageBreakDue_) {
        ++linesSinceInitialise_;  // fed on the page that the next character begins
        return;
    }
    feedPaper();
}

void Fx80Interpreter::feedPaper() {
    if (++line_ < kLinesPerPage) return;
    deliver();
    if (limitReached_) return;
    const int next = page_.number + 1;
    page_ = Page{};
    page_.number = next;
    line_ = 0;
}

// The first character after an ESC "@": the report begins on a page of its own, unless the
// page has nothing printed on it yet; then that page is the report's.
void Fx80Interpreter::breakPage() {
    pageBreakDue_ = false;
    if (page_.hasInk()) {
        deliver();
        if (limitReached_) return;
        const int next = page_.number + 1;
        page_ = Page{};
        page_.number = next;
    }
    line_ = 0;
    const std::size_t lines = linesSinceInitialise_;
    linesSinceInitialise_ = 0;
    for (std::size_t i = 0; i < lines && !limitReached_; ++i) feedPaper();
}

void Fx80Interpreter::deliver() {
    if (delivered_ >= maxPages_) {
        limitReached_ = true;
        return;
    }
    ++delivered_;
    sink_(page_);
}

}  // namespace trafoc
