// The real program in a real terminal: a tmux session runs it, the test reads the pane and sends
// keys and signals, and compares the terminal's settings (stty -g) before and after.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal.h"
#include "platform/tmux_session.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::outputOf;
using test::readFile;
using test::waitFor;

class TmuxTest : public test::TmuxFixture {};

// Ctrl-C, SIGTERM and SIGHUP at the title screen, in terminals of two sizes and types: the
// title stands at the top-left, and the program ends with 128 + the signal, the terminal given
// back.
struct TitleEnding {
    const char* name;
    int columns;
    int rows;
    const char* terminal;
    int signal;
    const char* typed = nullptr;  // the key that sends it, otherwise kill()
};

void PrintTo(const TitleEnding& c, std::ostream* os) { *os << c.name; }

class TitleEndingTest : public test::TmuxFixture,
                        public ::testing::WithParamInterface<TitleEnding> {};

TEST_P(TitleEndingTest, TitleScreenAtTheTopLeftAndTheSignalGivesTheTerminalBack) {
    const TitleEnding& c = GetParam();
    start(c.columns, c.rows, c.terminal);
    ASSERT_TRUE(waitFor([&] { return titleShown(); }))
        << outputOf(tmux() + " capture-pane -p -t t");
    EXPECT_EQ(paneRow(3), "   QOLT/1992         Navrh transformatoru s C jadrem");
    if (c.typed != nullptr) {
        sendKeys(c.typed);
    } else {
        kill(programPid(), c.signal);
    }
    EXPECT_EQ(exitStatus(), std::to_string(128 + c.signal));
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Signals, TitleEndingTest,
                         ::testing::Values(TitleEnding{"Sigterm", 80, 25, "screen", SIGTERM},
                                           TitleEnding{"CtrlC", 100, 30, "xterm-256color", SIGINT,
                                                       "C-c"},
                                           TitleEnding{"Sighup", 80, 25, "screen", SIGHUP}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TmuxTest, SmallWindowShowsTheMessageAndTheDialogueResumesWhenEnlarged) {
    start(70, 20, "screen");
    std::string message = test::kCzechNotice.message(25);
    message.pop_back();  // the pane shows no trailing blanks
    ASSERT_TRUE(waitFor([&] { return paneRow(1) == message; }))
        << outputOf(tmux() + " capture-pane -p -t t");
    const std::string& hint = test::kCzechNotice.hint;
    EXPECT_EQ(paneRow(2), hint.substr(0, hint.find_last_not_of(' ') + 1));
    ASSERT_TRUE(typeTextAndWaitTillRead("\r"));  // typed blind: ignored
    std::system((tmux() + " resize-window -t t -x 80 -y 25").c_str());
    ASSERT_TRUE(waitFor([&] { return titleShown(); }))
        << outputOf(tmux() + " capture-pane -p -t t");
    // The dialogue is where it was: RETURN now leaves the title screen.
    sendKeys("Enter");
    EXPECT_TRUE(waitFor([&] { return !titleShown(); }));
    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

TEST_F(TmuxTest, TerminalTypeWithoutCursorAddressingIsRefusedInOneLine) {
    start(80, 25, "dumb");
    EXPECT_EQ(exitStatus(), "2");
    const auto rows = pane();
    std::size_t said = 0;
    for (const auto& row : rows) said += row.starts_with("trafoc: ") ? 1u : 0u;
    EXPECT_EQ(said, 1u) << outputOf(tmux() + " capture-pane -p -t t");
    bool named = false;
    for (const auto& row : rows)
        named =
            named || row.find("\"dumb\" cannot show the full-screen dialogue") != std::string::npos;
    EXPECT_TRUE(named) << outputOf(tmux() + " capture-pane -p -t t");
    EXPECT_EQ(readFile(dir_.file("after")), readFile(dir_.file("before")));
}

// The worked design through to the end from the menu: the graphics screens show their frames in
// box characters exactly as the scripted run writes them, a report goes to LPT1.prn in the
// current directory, and choice 5 ends the program with the terminal as it was.
TEST_F(TmuxTest, WholeDesignShowsTheFramesPrintsAndEndsFromTheMenu) {
    const std::string toPrescription = test::workedKeys();
    const std::string toMenu = "\r\r";
    const auto scripted = [](const std::string& keys) { return test::scriptedScreen(keys); };
    start(80, 30, "xterm-256color");
    ASSERT_TRUE(waitFor([&] { return titleShown(); }));

    typeText(toPrescription);
    const std::string prescription = scripted(toPrescription);
    ASSERT_NE(prescription.find("\u2500"), std::string::npos);  // the grid is drawn in lines
    EXPECT_TRUE(waitFor([&] { return paneShows(prescription); }))
        << outputOf(tmux() + " capture-pane -p -t t");

    typeText(toMenu);
    const std::string menu = scripted(toPrescription + toMenu);
    ASSERT_NE(menu.find("\u2550"), std::string::npos);  // the double frame
    EXPECT_TRUE(waitFor([&] { return paneShows(menu); }))
        << outputOf(tmux() + " capture-pane -p -t t");

    typeText("2\r");
    EXPECT_TRUE(
        waitFor([&] { return paneShows(menu) && !readFile(dir_.file("LPT1.prn")).empty(); }));
    EXPECT_EQ(readFile(dir_.file("LPT1.prn")).substr(0, 4), "\x1b@\r\n");

    typeText("5");
    EXPECT_EQ(exitStatus(), "0");
    // Once the terminal is given back, one line says where the report went.
    expectTerminalGivenBack({"trafoc: 1 report appended to LPT1.prn"});
}

// The foreground colour number (0-15, -1 for the terminal's default) in force at each box
// character of a pane captured with its SGR sequences (capture-pane -e).
std::vector<int> boxCharacterColours(const std::string& pane) {
    std::vector<int> colours;
    int foreground = -1;
    for (std::size_t i = 0; i < pane.size();) {
        if (pane.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = pane.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) break;
            if (pane[end] == 'm') {
                std::vector<int> parameters;
                std::size_t at = i + 2;
                while (at <= end) {
                    const std::size_t next = pane.find_first_of(";m", at);
                    parameters.push_back(next > at ? std::stoi(pane.substr(at, next - at)) : 0);
                    at = next + 1;
                }
                for (std::size_t k = 0; k < parameters.size(); ++k) {
                    const int p = parameters[k];
                    if (p == 0 || p == 39) foreground = -1;
                    if (p >= 30 && p <= 37) foreground = p - 30;
                    if (p >= 90 && p <= 97) foreground = p - 90 + 8;
                    if (p == 38 && k + 2 < parameters.size() && parameters[k + 1] == 5) {
                        foreground = parameters[k + 2];
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        // U+2500 to U+257F, the box-drawing characters: E2 94 xx or E2 95 xx.
        if (pane.compare(i, 2, "\xE2\x94") == 0 || pane.compare(i, 2, "\xE2\x95") == 0) {
            colours.push_back(foreground);
            i += 3;
            continue;
        }
        ++i;
    }
    return colours;
}

TEST_F(TmuxTest, LinesShowInTheirOwnColourWhiteOnTheResultScreensAndTheMenu) {
    const std::string toPrescription = test::workedKeys();
    start(80, 30, "xterm-256color");
    ASSERT_TRUE(waitFor([&] { return titleShown(); }));
    const struct {
        const char* screen;
        std::string keys;
    } steps[] = {{"prescription", toPrescription}, {"results", "\r"}, {"menu", "\r"}};
    std::string typed;
    for (const auto& step : steps) {
        typeText(step.keys);
        typed += step.keys;
        const std::string expected = test::scriptedScreen(typed);
        ASSERT_TRUE(waitFor([&] { return paneShows(expected); }))
            << step.screen << "\n"
            << outputOf(tmux() + " capture-pane -p -t t");
        const std::string coloured = outputOf(tmux() + " capture-pane -e -p -t t");
        const std::vector<int> colours = boxCharacterColours(coloured);
        EXPECT_GT(colours.size(), 100u) << step.screen;
        const int notWhite = static_cast<int>(
            std::count_if(colours.begin(), colours.end(), [](int c) { return c != 15; }));
        EXPECT_EQ(notWhite, 0) << step.screen << "\n" << coloured;
    }
    typeText("5");
    EXPECT_EQ(exitStatus(), "0");
}

}  // namespace
}  // namespace trafoc
