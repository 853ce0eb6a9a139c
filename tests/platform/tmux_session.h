#pragma once
// The real program in a real terminal: a tmux server of its own runs the program in one window;
// the tests read the pane, type keys, resize the window and send signals, and compare the
// terminal's settings (stty -g) before and after the program.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "support/run_binary.h"

namespace trafoc::test {

// The notice of a terminal too small for the screen, as the program words it in Czech and in
// English (--language en).
inline const TooSmallNotice kCzechNotice{" Okno terminalu je male: potreba ", " znaku ",
                                         " Zvetsete okno, program bude pokracovat "};
inline const TooSmallNotice kEnglishNotice{" Terminal window too small: needs ", " characters ",
                                           " Enlarge the window, the program will go on "};

// The text quoted for /bin/sh, as one word.
std::string shellQuote(const std::string& text);

// The screen a scripted run of the same keys writes when they run out.
std::string scriptedScreen(const std::string& keys, const std::vector<std::string>& args = {});

// The fixture: skips without TRAFOC_BINARY or tmux; the tmux server ends with the test.
class TmuxFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The tmux command line for this test's server.
    std::string tmux() const;

    // Starts the program in a window of the given size, with the given TERM and arguments
    // (shell words, inside a double-quoted-safe context: use "..." for quoting, no '). A
    // script notes the terminal settings before and after ("before", "after"), the program's
    // pid ("pid") and its exit status ("status"). `prelude` runs in that script first (e.g. a
    // trap that makes the program start with SIGHUP ignored).
    void start(int columns, int rows, const std::string& term, const std::string& args = "",
               const std::string& prelude = "");

    std::vector<std::string> pane() const;
    std::string paneText() const;  // the pane as one text, for failure messages
    std::string paneRow(int row) const;
    // A tmux format of the pane, e.g. "#{cursor_flag}", without the line end.
    std::string paneFormat(const std::string& format) const;
    void sendKeys(const std::string& keys) const;
    // Types keys: '\r' is the Enter key, everything else goes literally.
    void typeText(const std::string& text) const;
    // Types keys as typeText does and waits until the program has read them (true), for keys
    // that change nothing on the pane.
    bool typeTextAndWaitTillRead(const std::string& text) const;
    // Makes the window this size (the program gets SIGWINCH).
    void resize(int columns, int rows) const;
    // The pane's first rows are the screen's rows (as a scripted run writes them).
    bool paneShows(const std::string& screen) const;
    pid_t programPid() const;

    // The exit status the script noted, once the program has ended ("" if it did not end).
    std::string exitStatus(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    bool titleShown() const;

    // The terminal is as it was before the program: the same settings, the cursor shown, no
    // alternate screen, and nothing of the dialogue left on the pane: only the lines the
    // program wrote after it (`afterwards`, from the top) stand on it.
    void expectTerminalGivenBack(const std::vector<std::string>& afterwards = {}) const;

    TempDir dir_;
    bool started_ = false;
};

}  // namespace trafoc::test
