// A long search shows its progress on standard error when that is a terminal, and erases it at
// the end; with standard error not a terminal it writes nothing there.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/tmux_session.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

// A grid of some twenty million designs: about two seconds on an idle machine in the optimised
// test build (half of that was under the one second after which the progress shows).
const char* const kLongSearch =
    "search --secondary 12:1 --flux 0.5:1.6:0.001 --current-density recommended:5:0.005 --top 1";

class SearchProgress : public test::TmuxFixture {};

TEST_F(SearchProgress, ShownOnATerminalAndErasedAtTheEnd) {
    start(100, 10, "xterm", std::string(kLongSearch) + " > out.txt");
    EXPECT_TRUE(test::waitFor(
        [&] {
            const std::string row = paneRow(1);
            return row.rfind("trafoc search: ", 0) == 0 &&
                   row.find(" designs evaluated)") != std::string::npos;
        },
        std::chrono::seconds(60)))
        << paneText();
    EXPECT_EQ(exitStatus(std::chrono::seconds(300)), "0");
    // Erased: nothing of it stands on the pane.
    EXPECT_EQ(paneText().find("trafoc search"), std::string::npos) << paneText();
    EXPECT_NE(test::readFile(dir_.file("out.txt")).find("the best 1"), std::string::npos);
}

TEST(SearchProgressOffTerminal, NothingOnStandardError) {
    std::vector<std::string> args = {"search",
                                     "--secondary",
                                     "12:1",
                                     "--flux",
                                     "0.5:1.6:0.001",
                                     "--current-density",
                                     "recommended:5:0.01",
                                     "--top",
                                     "1"};
    const test::RunResult run = test::runBinary(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace trafoc
