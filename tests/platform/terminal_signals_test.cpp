// Every other signal that ends a process, in a real terminal (tmux): the terminal is given back
// as it was, and the program ends by that same signal (status 128 + N). Crashes restore the
// terminal's settings from their handler before they take their default action.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tmux_session.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::scriptedScreen;
using test::waitFor;

// "1" typed of the first secondary's voltage: an entry is open, echo and line mode are off.
const std::string kInEntry = "\ra1\r1";

// No core files in the test's directory from the signals that make one, and no report of the
// shell on the pane ("Quit", "User defined signal 1"): the program ended by the signal itself.
const std::string kNoCores = "ulimit -c 0; exec 2>/dev/null; ";

struct EndingCase {
    const char* name;
    int signal;
    const char* typed = nullptr;  // a key of the terminal that sends it, otherwise kill()
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const std::vector<EndingCase>& endingCases() {
    static const std::vector<EndingCase> cases = {
        {"CtrlBackslash", SIGQUIT, "C-\\"},
        {"Sigquit", SIGQUIT},
        {"Sigusr1", SIGUSR1},
        {"Sigusr2", SIGUSR2},
        {"Sigalrm", SIGALRM},
        {"Sigvtalrm", SIGVTALRM},
        {"Sigprof", SIGPROF},
        {"Sigxcpu", SIGXCPU},
        {"Sigxfsz", SIGXFSZ},
        {"Sigpipe", SIGPIPE},
        // Crashes: no unwinding, the handler restores the settings itself.
        {"Sigsegv", SIGSEGV},
        {"Sigbus", SIGBUS},
        {"Sigfpe", SIGFPE},
        {"Sigill", SIGILL},
        {"Sigabrt", SIGABRT},
    };
    return cases;
}

class TerminalSignalTest : public test::TmuxFixture,
                           public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TerminalSignalTest, GivesTheTerminalBackAndEndsByTheSignal) {
    const EndingCase& c = GetParam();
    start(80, 25, "xterm-256color", "", kNoCores);
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();
    typeText(kInEntry);
    const std::string expected = scriptedScreen(kInEntry);
    ASSERT_TRUE(waitFor([&] { return paneShows(expected); })) << paneText();

    if (c.typed != nullptr) {
        sendKeys(test::shellQuote(c.typed));
    } else {
        kill(programPid(), c.signal);
    }
    EXPECT_EQ(exitStatus(), std::to_string(128 + c.signal));
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignalTest, ::testing::ValuesIn(endingCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Started with SIGUSR1 and SIGQUIT ignored (as a shell's background job or nohup leaves
// signals), the program goes on ignoring them; SIGTERM still ends it cleanly.
TEST_F(TerminalSignalTest, SignalsIgnoredAtStartStayIgnored) {
    start(80, 25, "xterm-256color", "", kNoCores + "trap '' USR1 QUIT; ");
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();
    EXPECT_TRUE(test::ignoresSignal(programPid(), SIGUSR1));
    EXPECT_TRUE(test::ignoresSignal(programPid(), SIGQUIT));
    kill(programPid(), SIGUSR1);
    kill(programPid(), SIGQUIT);
    // Taking the keys after the signals shows the program still runs.
    typeText(kInEntry);
    EXPECT_TRUE(waitFor([&] { return paneShows(scriptedScreen(kInEntry)); })) << paneText();
    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

}  // namespace
}  // namespace trafoc
