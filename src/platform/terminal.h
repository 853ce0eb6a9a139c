#pragma once
// The terminal front-end: shows the screen model full-screen in the terminal the program was
// started from (ncurses, wide characters) and reads its keys.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/box_characters.h"
#include "console/devices.h"
#include "console/screen_model.h"

struct screen;

namespace trafoc {

// The curses colour number of PC colour 0-7 (the two palettes order red and blue, cyan and
// brown the other way round).
int cursesColour(int pcColour);

// The key code a terminal key gives the dialogue: RETURN however it comes (KEY_ENTER, LF, CR)
// is 13, Backspace (KEY_BACKSPACE, DEL, BS) is 8, the left cursor key kKeyLeft; other function
// and cursor keys, and characters beyond plain ASCII (the screens show nothing else), give
// kKeyNone. `functionKey` tells a curses key code from a character.
int translateKey(bool functionKey, unsigned code);

// The first character of a UTF-8 text as a wide character; a malformed text gives '?'.
wchar_t decodeUtf8(std::string_view text);

// The two lines shown instead of the screen while the terminal is smaller than it, in the
// dialogue's language: the size needed ("80 x 25") between `needed` and `unit`, then `hint`.
struct TooSmallNotice {
    std::string needed;
    std::string unit;
    std::string hint;
    // The first line for a screen of `rowsNeeded` rows.
    std::string message(int rowsNeeded) const;
};

class Terminal : public Display, public Keyboard {
  public:
    struct Setup {
        std::FILE* input = stdin;
        std::FILE* output = stdout;
        std::string type;       // terminal type; empty takes TERM
        int beepPauseMs = 400;  // the dialogue goes on this long after a beep
        int keyPollMs = 100;    // how often the key wait looks for an ending signal
        TooSmallNotice tooSmall;
    };

    // Opens the terminal of standard input and output: both must be terminals, and TERM a type
    // that can address the cursor. The error is one line, without the program name.
    static std::variant<std::unique_ptr<Terminal>, std::string> open(
        const TooSmallNotice& tooSmall);
    // The same on given streams (tests and benchmarks use a pipe or /dev/null).
    static std::variant<std::unique_ptr<Terminal>, std::string> open(const Setup& setup);

    // Gives the terminal back as it was (modes, cursor, screen contents).
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Writes the model into the curses screen; ncurses sends only the cells that changed.
    void present(const ScreenModel& model) override;
    // The terminal bell, then a pause before the dialogue goes on.
    void beep() override;
    // Waits for a key. A resized terminal is drawn anew (or told that it is too small, and keys
    // are ignored until it is large enough); an ending signal throws Terminated, and so does a
    // terminal that hangs up (as SIGHUP).
    int nextKey() override;

    bool usesColour() const { return colourMode_ != ColourMode::None; }
    bool sixteenColours() const { return colourMode_ == ColourMode::Sixteen; }
    bool asciiOnly() const { return ascii_; }

  private:
    enum class ColourMode { None, Eight, Sixteen };
    Terminal(screen* handle, const Setup& setup);
    void setUpColours();
    bool tooSmall(int rowsNeeded) const;
    bool inputLost() const;  // the key input has hung up for good
    void showTooSmall(int rowsNeeded);
    void drawModel(const ScreenModel& model);
    int attributesFor(const CellLook& look, short& pair) const;
    void showCursor(bool visible);

    screen* screen_;
    Setup setup_;
    ColourMode colourMode_ = ColourMode::None;
    bool ascii_ = false;
    int cursorShown_ = -1;
    const ScreenModel* model_ = nullptr;  // the console's model, kept for redrawing
    // What each cell of the curses screen was last given (empty: the screen holds other things).
    struct DrawnCell {
        wchar_t character = L' ';
        int attributes = 0;
        short pair = 0;
        bool drawn = false;
        bool operator==(const DrawnCell&) const = default;
    };
    std::vector<DrawnCell> drawn_;
    // The cells of each row as last drawn, and the state of the lines then.
    std::vector<std::array<Cell, kColumns>> drawnRows_;
    std::uint64_t drawnPixelsVersion_ = 0;
    ScreenMode drawnMode_ = ScreenMode::Text;
};

}  // namespace trafoc
