// The terminal front-end in-process: curses runs on a pipe for keys and a file for output, and
// the tests read back what it put into the curses screen (characters, colours, attributes).

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/signals.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;

// ---- the pure pieces ----

TEST(CursesColour, PcOrderMapsToCursesOrder) {
    EXPECT_EQ(cursesColour(0), COLOR_BLACK);
    EXPECT_EQ(cursesColour(1), COLOR_BLUE);
    EXPECT_EQ(cursesColour(2), COLOR_GREEN);
    EXPECT_EQ(cursesColour(3), COLOR_CYAN);
    EXPECT_EQ(cursesColour(4), COLOR_RED);
    EXPECT_EQ(cursesColour(5), COLOR_MAGENTA);
    EXPECT_EQ(cursesColour(6), COLOR_YELLOW);  // brown
    EXPECT_EQ(cursesColour(7), COLOR_WHITE);   // light grey
}

TEST(CellLook, TextScreenBlinksFrom16AndMasksBackgrounds) {
    EXPECT_EQ(cellLook(Cell{'a', 14, 0}, ScreenMode::Text), (CellLook{14, 0, false}));
    EXPECT_EQ(cellLook(Cell{'a', 30, 1}, ScreenMode::Text), (CellLook{14, 1, true}));
    EXPECT_EQ(cellLook(Cell{'a', 16, 7}, ScreenMode::Text), (CellLook{0, 7, true}));
    EXPECT_EQ(cellLook(Cell{'a', 15, 12}, ScreenMode::Text), (CellLook{15, 4, false}));
}

TEST(CellLook, GraphicsScreenNeverBlinksAndIsBlackBehind) {
    EXPECT_EQ(cellLook(Cell{'a', 30, 3}, ScreenMode::Graphics), (CellLook{14, 0, false}));
    EXPECT_EQ(cellLook(Cell{'a', 15, 0}, ScreenMode::Graphics), (CellLook{15, 0, false}));
}

TEST(TranslateKey, EveryFormOfReturnBackspaceAndLeft) {
    struct Case {
        bool functionKey;
        unsigned code;
        int key;
    };
    const Case cases[] = {
        {true, KEY_ENTER, kKeyReturn},
        {false, '\n', kKeyReturn},
        {false, '\r', kKeyReturn},
        {true, KEY_BACKSPACE, kKeyBackspace},
        {false, 127, kKeyBackspace},
        {false, 8, kKeyBackspace},
        {true, KEY_LEFT, kKeyLeft},
        {false, 27, kKeyEscape},
        {false, 'a', 'a'},
        {false, '5', '5'},
        {false, ' ', ' '},
        {false, '~', '~'},
        {true, KEY_RIGHT, kKeyNone},
        {true, KEY_UP, kKeyNone},
        {true, KEY_F(1), kKeyNone},
        {true, KEY_DC, kKeyNone},
        {true, KEY_HOME, kKeyNone},
        {false, 0xE9, kKeyNone},
        {false, 0x2500, kKeyNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translateKey(c.functionKey, c.code), c.key) << c.functionKey << " " << c.code;
}

TEST(DecodeUtf8, FirstCharacterOrQuestionMark) {
    EXPECT_EQ(decodeUtf8("a"), L'a');
    EXPECT_EQ(decodeUtf8(""), L' ');
    EXPECT_EQ(decodeUtf8("\xE2\x94\x80"), L'\x2500');  // ─
    EXPECT_EQ(decodeUtf8("\xE2\x95\xAC"), L'\x256C');  // ╬
    EXPECT_EQ(decodeUtf8("\xC2\xB7"), L'\xB7');        // ·
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(decodeUtf8("\xE2\x94"), L'?');      // cut short
    EXPECT_EQ(decodeUtf8("\x80"), L'?');          // no lead byte
    EXPECT_EQ(decodeUtf8("\xC0\x80"), L'?');      // overlong
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), L'?');  // surrogate
}

TEST(TooSmallMessage, NamesTheSizeNeeded) {
    EXPECT_EQ(tooSmallMessage(25), " Okno terminalu je male: potreba 80 x 25 znaku ");
    EXPECT_EQ(tooSmallMessage(30), " Okno terminalu je male: potreba 80 x 30 znaku ");
}

// ---- curses on a pipe ----

// What the curses screen holds in one cell.
struct Shown {
    wchar_t ch = 0;
    attr_t attributes = 0;
    short foreground = -1;
    short background = -1;
};

Shown shownAt(int row, int column) {
    cchar_t cell{};
    mvwin_wch(stdscr, row - 1, column - 1, &cell);
    wchar_t text[CCHARW_MAX + 1] = {};
    Shown shown;
    short pair = 0;
    getcchar(&cell, text, &shown.attributes, &pair, nullptr);
    shown.ch = text[0];
    pair_content(pair, &shown.foreground, &shown.background);
    return shown;
}

std::string rowOf(int row, int width = kColumns) {
    std::string text;
    for (int c = 1; c <= width; ++c) text += static_cast<char>(shownAt(row, c).ch);
    return text;
}

class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(keys_), 0);
        output_ = std::fopen(outputPath().c_str(), "w");
        input_ = fdopen(keys_[0], "r");
        ASSERT_TRUE(output_ && input_);
    }
    void TearDown() override {
        terminal_.reset();
        if (input_) std::fclose(input_);
        if (output_) std::fclose(output_);
        ::close(keys_[1]);
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }

    // The terminal of the given type and size, the locale's character set from `locale`.
    void open(const char* type, int lines, int columns, const char* locale = "C.UTF-8") {
        setenv("LINES", std::to_string(lines).c_str(), 1);
        setenv("COLUMNS", std::to_string(columns).c_str(), 1);
        setenv("LC_ALL", locale, 1);
        Terminal::Setup setup;
        setup.input = input_;
        setup.output = output_;
        setup.type = type;
        setup.beepPauseMs = 0;
        setup.keyPollMs = 10;
        auto opened = Terminal::open(setup);
        unsetenv("LC_ALL");
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Terminal>>(opened))
            << std::get<std::string>(opened);
        terminal_ = std::move(std::get<std::unique_ptr<Terminal>>(opened));
    }

    void type(std::string_view bytes) {
        ASSERT_EQ(::write(keys_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // The bytes in the key pipe that the terminal has not read yet.
    int keysWaiting() const {
        int waiting = 0;
        return ioctl(keys_[0], FIONREAD, &waiting) == 0 ? waiting : -1;
    }
    // What the terminal has written so far (without flushing its stream).
    long drawnSize() const {
        struct stat info {};
        return stat(outputPath().c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
    }
    long outputSize() {
        std::fflush(output_);
        struct stat info {};
        stat(outputPath().c_str(), &info);
        return static_cast<long>(info.st_size);
    }

    std::string outputPath() const { return dir_.file("terminal-output"); }

    test::TempDir dir_;
    int keys_[2] = {-1, -1};
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<ScreenModel> model_ = std::make_unique<ScreenModel>();
};

TEST_F(TerminalTest, SixteenColoursMapTheWholePalette) {
    open("xterm-256color", 30, 100);
    ASSERT_TRUE(terminal_->sixteenColours());
    for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 8; ++b)
            model_->cell(1 + f, 1 + b) =
                Cell{'x', static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(b)};
    terminal_->present(*model_);
    for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 8; ++b) {
            const Shown shown = shownAt(1 + f, 1 + b);
            EXPECT_EQ(shown.ch, L'x');
            EXPECT_EQ(shown.foreground, cursesColour(f) + (f >= 8 ? 8 : 0)) << f << " on " << b;
            EXPECT_EQ(shown.background, cursesColour(b)) << f << " on " << b;
            EXPECT_EQ(shown.attributes & (A_BOLD | A_BLINK), 0u) << f << " on " << b;
        }
}

TEST_F(TerminalTest, EightColoursShowBrightForegroundsBold) {
    open("screen", 30, 100);
    ASSERT_TRUE(terminal_->usesColour());
    ASSERT_FALSE(terminal_->sixteenColours());
    model_->cell(1, 1) = Cell{'Y', 14, 0};  // yellow: brown in bold
    model_->cell(1, 2) = Cell{'W', 15, 4};  // white on red
    model_->cell(1, 3) = Cell{'g', 7, 1};   // light grey on blue, not bold
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(1, 1).foreground, COLOR_YELLOW);
    EXPECT_NE(shownAt(1, 1).attributes & A_BOLD, 0u);
    EXPECT_EQ(shownAt(1, 2).foreground, COLOR_WHITE);
    EXPECT_EQ(shownAt(1, 2).background, COLOR_RED);
    EXPECT_NE(shownAt(1, 2).attributes & A_BOLD, 0u);
    EXPECT_EQ(shownAt(1, 3).background, COLOR_BLUE);
    EXPECT_EQ(shownAt(1, 3).attributes & A_BOLD, 0u);
}

TEST_F(TerminalTest, BlinkingOnTheTextScreenOnly) {
    open("xterm-256color", 30, 100);
    model_->cell(3, 10) = Cell{'7', 30, 0};
    terminal_->present(*model_);
    EXPECT_NE(shownAt(3, 10).attributes & A_BLINK, 0u);
    EXPECT_EQ(shownAt(3, 10).foreground, COLOR_YELLOW + 8);

    model_->reset(ScreenMode::Graphics, 0);
    model_->cell(3, 10) = Cell{'7', 30, 0};
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(3, 10).attributes & A_BLINK, 0u);
    EXPECT_EQ(shownAt(3, 10).foreground, COLOR_YELLOW + 8);
    EXPECT_EQ(shownAt(3, 10).background, COLOR_BLACK);
}

// A frame around cells (2,2)-(4,6) of the graphics screen, drawn as line pixels.
void drawFrame(ScreenModel& model) {
    model.reset(ScreenMode::Graphics, 0);
    const int x1 = 8 + 4, x2 = 5 * 8 + 4, y1 = 16 + 8, y2 = 3 * 16 + 8;
    for (int x = x1; x <= x2; ++x) {
        model.setPixel(x, y1, 15);
        model.setPixel(x, y2, 15);
    }
    for (int y = y1; y <= y2; ++y) {
        model.setPixel(x1, y, 15);
        model.setPixel(x2, y, 15);
    }
}

TEST_F(TerminalTest, LinesShowAsBoxCharactersInUtf8) {
    open("xterm-256color", 30, 100);
    ASSERT_FALSE(terminal_->asciiOnly());
    drawFrame(*model_);
    terminal_->present(*model_);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(shownAt(r, c).ch, decodeUtf8(shownCharacter(*model_, r, c))) << r << "," << c;
    EXPECT_GE(shownAt(2, 2).ch, L'\x2500');  // a corner, not a plain character
    EXPECT_GE(shownAt(2, 4).ch, L'\x2500');
}

TEST_F(TerminalTest, WithoutUtf8LinesShowInAscii) {
    open("xterm-256color", 30, 100, "C");
    ASSERT_TRUE(terminal_->asciiOnly());
    drawFrame(*model_);
    terminal_->present(*model_);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c) {
            EXPECT_LT(shownAt(r, c).ch, 127);
            EXPECT_EQ(shownAt(r, c).ch, decodeUtf8(shownCharacter(*model_, r, c, true)));
        }
    EXPECT_NE(shownAt(2, 4).ch, L' ');
}

TEST_F(TerminalTest, ScreenStandsAtTheTopLeftAndTheRestIsBlank) {
    open("xterm-256color", 40, 120);
    model_->reset(ScreenMode::Graphics, 0);
    for (int c = 1; c <= 80; ++c) model_->cell(30, c) = Cell{'#', 15, 0};
    terminal_->present(*model_);
    model_->reset(ScreenMode::Text, 0);
    model_->cell(1, 1).ch = 'A';
    model_->cell(25, 80).ch = 'Z';
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(1, 1).ch, L'A');
    EXPECT_EQ(shownAt(25, 80).ch, L'Z');
    EXPECT_EQ(rowOf(30, 120), std::string(120, ' '));  // the graphics screen's last row is gone
}

TEST_F(TerminalTest, OnlyChangedCellsAreSent) {
    open("xterm-256color", 30, 100);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            model_->cell(r, c) = Cell{static_cast<char>('A' + (r + c) % 26), 14, 1};
    terminal_->present(*model_);
    const long full = outputSize();
    EXPECT_GT(full, 2000);
    model_->cell(12, 40).ch = '*';
    terminal_->present(*model_);
    const long oneCell = outputSize() - full;
    EXPECT_GT(oneCell, 0);
    EXPECT_LT(oneCell, 80);  // a cursor move, colours and one character, not a repainted screen
    terminal_->present(*model_);
    EXPECT_LT(outputSize() - full - oneCell, 10);  // nothing changed, (almost) nothing sent
}

// Rows whose cells stay the same are drawn anew when the lines under them change, and a box
// character shows in its lines' colour, not in the colour of the text last written there.
TEST_F(TerminalTest, ChangedLinesRedrawUnchangedRowsInTheLinesColour) {
    open("xterm-256color", 30, 100);
    drawFrame(*model_);
    model_->cell(2, 2).foreground = 14;  // yellow text colour left in a line's cell
    terminal_->present(*model_);
    EXPECT_GE(shownAt(2, 2).ch, L'\x2500');
    EXPECT_EQ(shownAt(2, 2).foreground, COLOR_WHITE + 8);
    // Only pixels change: a line in light red across row 10, whose cells are all as before.
    for (int x = 0; x < 640; ++x) model_->setPixel(x, 9 * 16 + 8, 12);
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(10, 40).ch, L'\x2500');
    EXPECT_EQ(shownAt(10, 40).foreground, COLOR_RED + 8);
    EXPECT_GE(shownAt(2, 2).ch, L'\x2500');  // the frame stays
    model_->clearCellPixels(10, 40);
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(10, 40).ch, L' ');
}

TEST_F(TerminalTest, CursorShowsAtTheEntryOnlyWhileTheModelShowsIt) {
    open("xterm-256color", 30, 100);
    model_->cursorVisible = true;
    model_->cursorRow = 5;
    model_->cursorColumn = 10;
    terminal_->present(*model_);
    EXPECT_EQ(getcury(stdscr), 4);
    EXPECT_EQ(getcurx(stdscr), 9);
    EXPECT_EQ(curs_set(1), 1);  // curs_set answers with the visibility it had

    model_->cursorVisible = false;
    terminal_->present(*model_);
    EXPECT_EQ(curs_set(0), 0);
}

TEST_F(TerminalTest, BeepRingsTheBellAfterShowingTheScreen) {
    open("xterm-256color", 30, 100);
    terminal_->present(*model_);
    const long before = outputSize();
    model_->cell(2, 2).ch = '!';  // written after the last present, shown with the beep
    terminal_->beep();
    EXPECT_EQ(shownAt(2, 2).ch, L'!');
    std::fflush(output_);
    const std::string sent = test::readFile(outputPath()).substr(static_cast<std::size_t>(before));
    EXPECT_NE(sent.find('\a'), std::string::npos);
    EXPECT_NE(sent.find('!'), std::string::npos);
}

TEST_F(TerminalTest, TooSmallTerminalShowsTheMessageInstead) {
    open("xterm-256color", 20, 60);
    model_->cell(1, 1).ch = 'A';
    terminal_->present(*model_);
    const std::string message = tooSmallMessage(25);
    EXPECT_EQ(rowOf(1, static_cast<int>(message.size())), message);
    EXPECT_EQ(shownAt(1, 2).background, COLOR_RED);
    EXPECT_EQ(rowOf(2, static_cast<int>(kTooSmallHint.size())), kTooSmallHint);

    resizeterm(30, 100);
    terminal_->present(*model_);
    EXPECT_EQ(shownAt(1, 1).ch, L'A');
    EXPECT_EQ(shownAt(1, 2).ch, L' ');
}

TEST_F(TerminalTest, GraphicsScreenNeedsThirtyRows) {
    open("xterm-256color", 25, 80);
    model_->reset(ScreenMode::Graphics, 0);
    terminal_->present(*model_);
    const std::string message = tooSmallMessage(30);
    EXPECT_EQ(rowOf(1, static_cast<int>(message.size())), message);
}

TEST_F(TerminalTest, KeysInEveryFormTheTerminalSendsThem) {
    open("xterm-256color", 30, 100);
    terminal_->present(*model_);
    // xterm in keypad mode: \EOD left, \EOM keypad enter, \EOP F1, \EOA up; DEL is its
    // backspace; then bytes of an "é" in UTF-8.
    type(
        "a\r\n\x7f\x08\x1bOD\x1bOM\x1bOP\x1bOA"
        "5\xc3\xa9");
    const int expected[] = {'a',           kKeyReturn, kKeyReturn, kKeyBackspace,
                            kKeyBackspace, kKeyLeft,   kKeyReturn, kKeyNone,
                            kKeyNone,      '5',        kKeyNone};
    for (int key : expected) EXPECT_EQ(terminal_->nextKey(), key);
}

TEST_F(TerminalTest, EscapeAloneComesWithoutTheLongDelay) {
    open("xterm-256color", 30, 100);
    terminal_->present(*model_);
    type("\x1b");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(terminal_->nextKey(), kKeyEscape);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST_F(TerminalTest, KeysTypedWhileTooSmallAreIgnoredUntilItIsEnlarged) {
    open("xterm-256color", 20, 60);
    model_->cell(1, 1).ch = 'A';
    terminal_->present(*model_);
    type("x");
    // While the key wait runs, the window grows: the size comes from LINES and COLUMNS here,
    // as the output is no terminal, and curses learns of it by SIGWINCH.
    std::thread enlarge([this] {
        // "x" taken (and dropped), then the window grows; "y" once the screen is drawn anew.
        test::waitFor([this] { return keysWaiting() == 0; });
        const long drawn = drawnSize();
        setenv("LINES", "30", 1);
        setenv("COLUMNS", "100", 1);
        kill(getpid(), SIGWINCH);
        test::waitFor([&] { return drawnSize() > drawn; });
        type("y");
    });
    const int key = terminal_->nextKey();
    enlarge.join();
    EXPECT_EQ(key, 'y');
    EXPECT_EQ(LINES, 30);
    EXPECT_EQ(shownAt(1, 1).ch, L'A');  // the screen is back
    EXPECT_EQ(shownAt(1, 2).ch, L' ');
}

// A key input that hangs up for good (here the end of the key pipe; in use a terminal whose
// window was closed) ends the key wait as a hang-up once the keys sent before are taken,
// instead of waiting for keys that never come.
TEST_F(TerminalTest, KeyInputThatHangsUpEndsTheWaitAsAHangUp) {
    open("xterm-256color", 30, 100);
    terminal_->present(*model_);
    type("7\r");
    ::close(keys_[1]);
    keys_[1] = -1;
    EXPECT_EQ(terminal_->nextKey(), '7');
    EXPECT_EQ(terminal_->nextKey(), kKeyReturn);
    const auto start = std::chrono::steady_clock::now();
    try {
        terminal_->nextKey();
        ADD_FAILURE() << "a key came from a closed input";
    } catch (const Terminated& ended) {
        EXPECT_EQ(ended.signal(), SIGHUP);
        EXPECT_EQ(ended.exitStatus(), 129);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// The key wait sees an ending signal: run in a child, which ends as the program would.
TEST(TerminalSignals, SigtermEndsTheKeyWait) {
    test::TempDir dir;
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LINES", "30", 1);
        setenv("COLUMNS", "100", 1);
        Terminal::Setup setup;
        setup.input = fdopen(keys[0], "r");
        setup.output = std::fopen("/dev/null", "w");
        setup.type = "xterm-256color";
        setup.keyPollMs = 20;
        auto opened = Terminal::open(setup);
        if (!std::holds_alternative<std::unique_ptr<Terminal>>(opened)) _exit(100);
        auto terminal = std::move(std::get<std::unique_ptr<Terminal>>(opened));
        auto model = std::make_unique<ScreenModel>();
        try {
            terminal->present(*model);
            terminal->nextKey();
        } catch (const Terminated& ended) {
            terminal.reset();
            _exit(ended.exitStatus());
        }
        _exit(101);
    }
    ::close(keys[0]);
    // The key wait notes SIGTERM once its handler is installed.
    ASSERT_TRUE(test::waitFor([&] { return test::catchesSignal(child, SIGTERM); }));
    const auto start = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    ::close(keys[1]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

}  // namespace
}  // namespace trafoc
