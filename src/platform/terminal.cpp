#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/signals.h"

// term.h defines names of terminal capabilities as macros; none of them is used below.
#undef lines
#undef columns

namespace trafoc {
namespace {

// The wait for the second byte of an escape sequence, so that Escape alone reads at once.
constexpr int kEscapeDelayMs = 25;

// White on red and yellow on black, the colours of the program's own prompts.
constexpr CellLook kMessageLook{15, 4, false};
constexpr CellLook kHintLook{14, 0, false};

constexpr std::string_view kScriptedHint =
    "; for a run without one use --keys TEXT or --keys-file FILE";

// Colour pairs: pair (f ^ 7) * 8 + b for curses foreground f (0-15) and background b (0-7), so
// that the default pair 0 is light grey on black, the colours of a cleared screen.
short pairNumber(int cursesForeground, int cursesBackground) {
    return static_cast<short>((cursesForeground ^ 7) * 8 + cursesBackground);
}

// Whether the terminal type is known and has cursor addressing ("cup").
bool canAddressTheCursor(const std::string& type, int outputFd) {
    TERMINAL* const previous = cur_term;
    int found = 0;
    if (setupterm(type.c_str(), outputFd, &found) != OK || found != 1) {
        if (cur_term != previous) set_curterm(previous);
        return false;
    }
    const char* address = tigetstr("cup");
    const bool addressable = address != nullptr && address != reinterpret_cast<const char*>(-1);
    TERMINAL* const probe = cur_term;
    set_curterm(previous);
    if (probe != previous) del_curterm(probe);
    return addressable;
}

std::string* resetTarget = nullptr;

extern "C" int appendResetByte(int byte) {
    resetTarget->push_back(static_cast<char>(byte));
    return byte;
}

// What endwin sends to leave the dialogue's modes, as bytes written now: normal attributes and
// colours, the cursor shown, the keypad's local mode, and out of the alternate screen. The
// current terminal must be the dialogue's.
std::string resetSequence() {
    std::string sequence;
    resetTarget = &sequence;
    for (const char* capability : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        const char* text = tigetstr(capability);
        if (text != nullptr && text != reinterpret_cast<const char*>(-1))
            tputs(text, 1, appendResetByte);
    }
    resetTarget = nullptr;
    return sequence;
}

}  // namespace

int cursesColour(int pcColour) {
    static constexpr int kCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return kCurses[pcColour & 7];
}

int translateKey(bool functionKey, unsigned code) {
    if (functionKey) {
        switch (code) {
            case KEY_ENTER:
                return kKeyReturn;
            case KEY_BACKSPACE:
                return kKeyBackspace;
            case KEY_LEFT:
                return kKeyLeft;
            default:
                return kKeyNone;
        }
    }
    switch (code) {
        case '\n':
        case '\r':
            return kKeyReturn;
        case 127:
        case 8:
            return kKeyBackspace;
        default:
            return code < 127 ? static_cast<int>(code) : kKeyNone;
    }
}

wchar_t decodeUtf8(std::string_view text) {
    if (text.empty()) return L' ';
    const auto lead = static_cast<unsigned char>(text[0]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) return static_cast<wchar_t>(lead);
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return L'?';
    }
    if (text.size() < static_cast<std::size_t>(length)) return L'?';
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return L'?';
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return L'?';
    return static_cast<wchar_t>(value);
}

std::string TooSmallNotice::message(int rowsNeeded) const {
    return needed + std::to_string(kColumns) + " x " + std::to_string(rowsNeeded) + unit;
}

// ---- opening and closing ----

std::variant<std::unique_ptr<Terminal>, std::string> Terminal::open(
    const TooSmallNotice& tooSmall) {
    if (!isatty(STDIN_FILENO))
        return std::string("standard input is not a terminal") + std::string(kScriptedHint);
    if (!isatty(STDOUT_FILENO))
        return std::string("standard output is not a terminal") + std::string(kScriptedHint);
    Setup setup;
    setup.tooSmall = tooSmall;
    return open(setup);
}

std::variant<std::unique_ptr<Terminal>, std::string> Terminal::open(const Setup& setup) {
    // Before curses starts: it installs its own handlers only where none is set.
    installSignalHandlers();
    std::setlocale(LC_ALL, "");

    std::string type = setup.type;
    if (type.empty()) {
        const char* fromEnvironment = std::getenv("TERM");
        if (fromEnvironment == nullptr || *fromEnvironment == '\0')
            return std::string("TERM is not set") + std::string(kScriptedHint);
        type = fromEnvironment;
    }
    const std::string unusable = "the terminal type \"" + type +
                                 "\" cannot show the full-screen dialogue" +
                                 std::string(kScriptedHint);

    // The type is looked up on its own first, without touching the terminal: newterm keeps
    // memory it never gives back when the type is unknown, and a type without cursor
    // addressing (dumb, a printing terminal) cannot draw the screens.
    if (!canAddressTheCursor(type, fileno(setup.output))) return unusable;
    // The settings as the operator had them, for a crash that cannot unwind to endwin.
    termios settings{};
    const bool saved = tcgetattr(fileno(setup.input), &settings) == 0;
    SCREEN* handle = newterm(type.c_str(), setup.output, setup.input);
    if (handle == nullptr) return unusable;
    auto terminal = std::unique_ptr<Terminal>(new Terminal(handle, setup));
    if (saved)
        armCrashRestore(fileno(setup.input), settings, fileno(setup.output), resetSequence());
    return terminal;
}

Terminal::Terminal(SCREEN* handle, const Setup& setup) : screen_(handle), setup_(setup) {
    // The operator's own ESCDELAY stands; otherwise Escape must not wait the default second.
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
    // cbreak (not raw): Ctrl-C stays the terminal's interrupt and ends the program cleanly.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    wtimeout(stdscr, setup_.keyPollMs);
    const char* codeset = nl_langinfo(CODESET);
    ascii_ = codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0;
    setUpColours();
    showCursor(false);
}

Terminal::~Terminal() {
    set_term(screen_);
    endwin();
    disarmCrashRestore();
    delscreen(screen_);
}

void Terminal::setUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    // Pair 0 is light grey on black, whatever the terminal's own default colours are.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        colourMode_ = ColourMode::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colourMode_ = ColourMode::Eight;
    } else {
        return;
    }
    const int foregrounds = colourMode_ == ColourMode::Sixteen ? 16 : 8;
    for (int f = 0; f < foregrounds; ++f) {
        for (int b = 0; b < 8; ++b) {
            const short pair = pairNumber(f, b);
            if (pair != 0) init_pair(pair, static_cast<short>(f), static_cast<short>(b));
        }
    }
}

// ---- drawing ----

namespace {

// The curses attribute macros shift plain ints into attribute bits; they are read once here, as
// the int attributes that wattr_set and friends take.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
const int kBlinkAttribute = A_BLINK;
const int kBoldAttribute = A_BOLD;
const int kReverseAttribute = A_REVERSE;
#pragma GCC diagnostic pop

}  // namespace

int Terminal::attributesFor(const CellLook& look, short& pair) const {
    int attributes = look.blink ? kBlinkAttribute : A_NORMAL;
    const bool bright = look.foreground >= 8;
    const int foreground = cursesColour(look.foreground);
    const int background = cursesColour(look.background);
    switch (colourMode_) {
        case ColourMode::Sixteen:
            pair = pairNumber(foreground + (bright ? 8 : 0), background);
            break;
        case ColourMode::Eight:
            pair = pairNumber(foreground, background);
            if (bright) attributes |= kBoldAttribute;
            break;
        case ColourMode::None:
            pair = 0;
            if (bright) attributes |= kBoldAttribute;
            if (look.background != 0) attributes |= kReverseAttribute;
            break;
    }
    return attributes;
}

bool Terminal::inputLost() const {
    pollfd input{fileno(setup_.input), POLLIN, 0};
    if (::poll(&input, 1, 0) != 1) return false;
    // A hung-up terminal reports an error; a pipe whose writer has gone reports the hang-up
    // alone once its last byte was read.
    if ((input.revents & (POLLERR | POLLNVAL)) != 0) return true;
    return (input.revents & POLLHUP) != 0 && (input.revents & POLLIN) == 0;
}

bool Terminal::tooSmall(int rowsNeeded) const { return LINES < rowsNeeded || COLS < kColumns; }

void Terminal::showCursor(bool visible) {
    const int wanted = visible ? 1 : 0;
    if (wanted == cursorShown_) return;
    curs_set(wanted);
    cursorShown_ = wanted;
}

void Terminal::drawModel(const ScreenModel& model) {
    // Only the cells that differ from what was drawn last go into the curses screen, unless
    // that screen was wiped or shows something else.
    const std::size_t count = static_cast<std::size_t>(model.rows()) * kColumns;
    const ScreenMode mode = model.mode();
    if (drawn_.size() != count) {
        werase(stdscr);
        drawn_.assign(count, DrawnCell{});
        drawnRows_.clear();
    }
    // A row whose cells are as drawn last shows the same, while the lines stay the same.
    const bool sameLines = drawnRows_.size() == static_cast<std::size_t>(model.rows()) &&
                           drawnPixelsVersion_ == model.pixelsVersion() && drawnMode_ == mode;
    if (!sameLines) drawnRows_.assign(static_cast<std::size_t>(model.rows()), {});
    for (int r = 1; r <= model.rows(); ++r) {
        const auto& cells = model.rowCells(r);
        auto& drawnRow = drawnRows_[static_cast<std::size_t>(r - 1)];
        if (sameLines && drawnRow == cells) continue;
        drawnRow = cells;
        const std::array<ShownCell, kColumns> shown = shownRow(model, r, ascii_);
        for (int c = 1; c <= kColumns; ++c) {
            const std::size_t at = static_cast<std::size_t>((r - 1) * kColumns + c - 1);
            const ShownCell& cell = shown[static_cast<std::size_t>(c - 1)];
            wchar_t text[2] = {decodeUtf8(cell.text), L'\0'};
            // Control characters would show as ^X and shift the row.
            if (text[0] < L' ' || text[0] == 127) text[0] = L' ';
            short pair = 0;
            const int attributes =
                attributesFor(shownLook(cells[static_cast<std::size_t>(c - 1)], cell, mode), pair);
            const DrawnCell drawing{text[0], attributes, pair, true};
            if (drawn_[at] == drawing) continue;
            drawn_[at] = drawing;
            cchar_t glyph{};
            setcchar(&glyph, text, static_cast<attr_t>(attributes), pair, nullptr);
            // The bottom right cell of a terminal of exactly the screen's size reports an error
            // for the cursor that cannot move on; the character is placed all the same.
            mvwadd_wch(stdscr, r - 1, c - 1, &glyph);
        }
    }
    drawnPixelsVersion_ = model.pixelsVersion();
    drawnMode_ = mode;
    if (model.cursorVisible) {
        wmove(stdscr, model.cursorRow - 1, model.cursorColumn - 1);
        showCursor(true);
    } else {
        showCursor(false);
    }
}

void Terminal::showTooSmall(int rowsNeeded) {
    werase(stdscr);
    drawn_.clear();
    showCursor(false);
    int row = 0;
    auto writeWrapped = [&](std::string_view text, const CellLook& look) {
        short pair = 0;
        const int attributes = attributesFor(look, pair);
        wattr_set(stdscr, static_cast<attr_t>(attributes), pair, nullptr);
        for (std::size_t at = 0; at < text.size() && row < LINES;
             at += static_cast<std::size_t>(COLS)) {
            const std::string_view piece = text.substr(at, static_cast<std::size_t>(COLS));
            mvwaddnstr(stdscr, row++, 0, piece.data(), static_cast<int>(piece.size()));
        }
        wattr_set(stdscr, A_NORMAL, 0, nullptr);
    };
    writeWrapped(setup_.tooSmall.message(rowsNeeded), kMessageLook);
    writeWrapped(setup_.tooSmall.hint, kHintLook);
}

void Terminal::present(const ScreenModel& model) {
    set_term(screen_);
    model_ = &model;
    if (tooSmall(model.rows())) {
        showTooSmall(model.rows());
    } else {
        drawModel(model);
    }
    wrefresh(stdscr);
}

void Terminal::beep() {
    set_term(screen_);
    // What the dialogue wrote before the beep shows with it.
    if (model_ != nullptr) present(*model_);
    ::beep();
    if (setup_.beepPauseMs > 0) napms(setup_.beepPauseMs);
}

int Terminal::nextKey() {
    set_term(screen_);
    for (;;) {
        throwIfTerminated();
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind == ERR) {
            // The poll time passed or a signal came, unless the terminal has gone away: a
            // hung-up terminal (or the end of a key pipe) reads nothing ever again. That ends
            // the program as a hang-up, also when SIGHUP itself is ignored (nohup), instead of
            // spinning here for good.
            if (inputLost()) throw Terminated(SIGHUP);
            continue;
        }
        const bool functionKey = kind == KEY_CODE_YES;
        if (functionKey && code == KEY_RESIZE) {
            // Some terminals lose their contents when resized: draw everything anew once.
            clearok(curscr, TRUE);
            drawn_.clear();
            if (model_ != nullptr) present(*model_);
            continue;
        }
        const int rowsNeeded = model_ != nullptr ? model_->rows() : kTextRows;
        if (tooSmall(rowsNeeded)) continue;  // keys typed blind would change an unseen screen
        return translateKey(functionKey, static_cast<unsigned>(code));
    }
}

}  // namespace trafoc
