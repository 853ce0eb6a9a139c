// Where the reports went is the dialogue's last word on standard error, also when Ctrl-C,
// SIGTERM or SIGHUP ends it: through the built program in a real terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "platform/tmux_session.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::readFile;
using test::waitFor;

// The worked 12 V, 1 A design to its results, then menu choice 2 and the RETURN that prints.
const std::string kPrintKeys = test::workedKeys("\r\r2\r");

struct EndingCase {
    const char* name;
    int signal;
    const char* typed;  // the key that sends it, or nullptr for kill()
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class DialogueLastWord : public test::TmuxFixture,
                         public ::testing::WithParamInterface<EndingCase> {};

TEST_P(DialogueLastWord, WhereTheReportsWentAfterAnEndingSignal) {
    const EndingCase& c = GetParam();
    start(100, 30, "xterm-256color", "--printer report.prn 2> err.txt");
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();
    typeText(kPrintKeys);
    // Printed, and the menu back on the screen.
    ASSERT_TRUE(waitFor(
        [&] {
            return !readFile(dir_.file("report.prn")).empty() &&
                   paneText().find("M  E  N  U") != std::string::npos;
        },
        std::chrono::seconds(10)))
        << paneText();
    if (c.typed != nullptr) {
        sendKeys(c.typed);
    } else {
        kill(programPid(), c.signal);
    }
    EXPECT_EQ(exitStatus(), std::to_string(128 + c.signal));
    EXPECT_EQ(readFile(dir_.file("err.txt")), "trafoc: 1 report appended to report.prn\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, DialogueLastWord,
                         ::testing::Values(EndingCase{"CtrlC", SIGINT, "C-c"},
                                           EndingCase{"Sigterm", SIGTERM, nullptr},
                                           EndingCase{"Sighup", SIGHUP, nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
