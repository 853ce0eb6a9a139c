// The real program in a real terminal: a tmux session runs it, the test reads the pane and sends
// keys and signals, and compares the terminal's settings (stty -g) before and after.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/run_binary.h"
#include "platform/terminal.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::splitLines;

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// One tmux server of its own with one window that runs the program from a small script: the
// script notes the terminal settings before and after, the program's pid and its exit status.
class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    }
    void TearDown() override {
        if (started_) std::system((tmux() + " kill-server >/dev/null 2>&1").c_str());
    }

    std::string tmux() const {
        return "LC_ALL=C.UTF-8 tmux -u -f /dev/null -S " + shellQuote(dir_.file("socket"));
    }

    // Starts the program in a window of the given size, with the given TERM and arguments.
    void start(int columns, int rows, const std::string& term, const std::string& args = "") {
        const std::string script =
            "trap true INT; stty -g > before; "
            "LC_ALL=C.UTF-8 TERM=" + term + " sh -c 'echo $$ > pid; exec \"$0\" " + args + "' " +
            shellQuote(test::binaryPath()) +
            "; echo $? > status; stty -g > after; sleep 60";
        const std::string command = "cd " + shellQuote(dir_.path()) + " && " + tmux() +
                                    " new-session -d -s t -x " + std::to_string(columns) + " -y " +
                                    std::to_string(rows) + " " + shellQuote(script);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        started_ = true;
        ASSERT_TRUE(waitFor([&] { return !readFile(dir_.file("pid")).empty(); })) << "no pid";
    }

    std::vector<std::string> pane() const {
        return splitLines(commandOutput(tmux() + " capture-pane -p -t t"));
    }
    std::string paneRow(int row) const {
        const auto rows = pane();
        return row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
    }
    void sendKeys(const std::string& keys) const {
        std::system((tmux() + " send-keys -t t " + keys).c_str());
    }
    pid_t programPid() const { return std::stoi(readFile(dir_.file("pid"))); }

    // The exit status the script noted, once the program has ended.
    std::string exitStatus() const {
        std::string status;
        waitFor([&] {
            status = readFile(dir_.file("status"));
            return !readFile(dir_.file("after")).empty();
        });
        while (!status.empty() && status.back() == '\n') status.pop_back();
        return status;
    }

    bool titleShown() const {
        const auto rows = pane();
        return rows.size() >= 23 && rows[0] == std::string(78, '*') &&
               rows[22] == std::string(27, ' ') + " Dale klavesou <RETURN>";
    }

    void expectTerminalGivenBack() const {
        const std::string before = readFile(dir_.file("before"));
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(readFile(dir_.file("after")), before);
        // The cursor shows again, and the dialogue's screen is gone with the alternate screen.
        EXPECT_EQ(commandOutput(tmux() + " display-message -p -t t '#{cursor_flag}'"), "1\n");
        EXPECT_EQ(paneRow(1).find('*'), std::string::npos);
    }

    test::TempDir dir_;
    bool started_ = false;
};

TEST_F(TmuxTest, TitleScreenAtTheTopLeftAndSigtermGivesTheTerminalBack) {
    start(80, 25, "screen");
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << commandOutput(tmux() + " capture-pane -p -t t");
    EXPECT_EQ(paneRow(3), "   QOLT/1992         Navrh transformatoru s C jadrem");
    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

TEST_F(TmuxTest, CtrlCEndsTheProgramCleanly) {
    start(100, 30, "xterm-256color");
    ASSERT_TRUE(waitFor([&] { return titleShown(); }));
    sendKeys("C-c");
    EXPECT_EQ(exitStatus(), "130");
    expectTerminalGivenBack();
}

TEST_F(TmuxTest, SighupEndsTheProgramCleanly) {
    start(80, 25, "screen");
    ASSERT_TRUE(waitFor([&] { return titleShown(); }));
    kill(programPid(), SIGHUP);
    EXPECT_EQ(exitStatus(), "129");
    expectTerminalGivenBack();
}

TEST_F(TmuxTest, SmallWindowShowsTheMessageAndTheDialogueResumesWhenEnlarged) {
    start(70, 20, "screen");
    std::string message = tooSmallMessage(25);
    message.pop_back();  // the pane shows no trailing blanks
    ASSERT_TRUE(waitFor([&] { return paneRow(1) == message; }))
        << commandOutput(tmux() + " capture-pane -p -t t");
    EXPECT_EQ(paneRow(2), kTooSmallHint.substr(0, kTooSmallHint.find_last_not_of(' ') + 1));
    sendKeys("Enter");  // typed blind: ignored
    std::this_thread::sleep_for(100ms);
    std::system((tmux() + " resize-window -t t -x 80 -y 25").c_str());
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << commandOutput(tmux() + " capture-pane -p -t t");
    // The dialogue is where it was: RETURN now leaves the title screen.
    sendKeys("Enter");
    EXPECT_TRUE(waitFor([&] { return !titleShown(); }));
    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

}  // namespace
}  // namespace trafoc
