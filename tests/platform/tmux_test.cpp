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
            "LC_ALL=C.UTF-8 TERM=" +
            term + " sh -c 'echo $$ > pid; exec \"$0\" " + args + "' " +
            shellQuote(test::binaryPath()) + "; echo $? > status; stty -g > after; sleep 60";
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
    // Types a key script: '\r' is the Enter key, everything else goes literally.
    void typeText(const std::string& text) const {
        std::string literal;
        auto flush = [&] {
            if (!literal.empty()) sendKeys("-l " + shellQuote(literal));
            literal.clear();
        };
        for (char c : text) {
            if (c == '\r') {
                flush();
                sendKeys("Enter");
            } else {
                literal += c;
            }
        }
        flush();
    }
    // The pane's rows as the scripted run of the same keys writes the screen.
    bool paneShows(const std::string& screen) const {
        auto rows = pane();
        auto expected = splitLines(screen);
        rows.resize(expected.size());
        return rows == expected;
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
    ASSERT_TRUE(waitFor([&] { return titleShown(); }))
        << commandOutput(tmux() + " capture-pane -p -t t");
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
    ASSERT_TRUE(waitFor([&] { return titleShown(); }))
        << commandOutput(tmux() + " capture-pane -p -t t");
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
    for (const auto& row : rows) said += row.starts_with("trafoc: ") ? 1 : 0;
    EXPECT_EQ(said, 1u) << commandOutput(tmux() + " capture-pane -p -t t");
    bool named = false;
    for (const auto& row : rows)
        named =
            named || row.find("\"dumb\" cannot show the full-screen dialogue") != std::string::npos;
    EXPECT_TRUE(named) << commandOutput(tmux() + " capture-pane -p -t t");
    EXPECT_EQ(readFile(dir_.file("after")), readFile(dir_.file("before")));
}

// The worked design through to the end from the menu: the graphics screens show their frames in
// box characters exactly as the scripted run writes them, a report goes to LPT1.prn in the
// current directory, and choice 5 ends the program with the terminal as it was.
TEST_F(TmuxTest, WholeDesignShowsTheFramesPrintsAndEndsFromTheMenu) {
    const std::string toPrescription = "\ra1\r12\r1\r10\r1.2\r3.2\r\raa";
    const std::string toMenu = "\r\r";
    const auto scripted = [](const std::string& keys) {
        std::string script;
        for (char c : keys) script += c == '\r' ? std::string("\\r") : std::string(1, c);
        return test::runBinary({"--keys", script}).out;
    };
    start(80, 30, "xterm-256color");
    ASSERT_TRUE(waitFor([&] { return titleShown(); }));

    typeText(toPrescription);
    const std::string prescription = scripted(toPrescription);
    ASSERT_NE(prescription.find("\u2500"), std::string::npos);  // the grid is drawn in lines
    EXPECT_TRUE(waitFor([&] { return paneShows(prescription); }))
        << commandOutput(tmux() + " capture-pane -p -t t");

    typeText(toMenu);
    const std::string menu = scripted(toPrescription + toMenu);
    ASSERT_NE(menu.find("\u2550"), std::string::npos);  // the double frame
    EXPECT_TRUE(waitFor([&] { return paneShows(menu); }))
        << commandOutput(tmux() + " capture-pane -p -t t");

    typeText("2\r");
    EXPECT_TRUE(
        waitFor([&] { return paneShows(menu) && !readFile(dir_.file("LPT1.prn")).empty(); }));
    EXPECT_EQ(readFile(dir_.file("LPT1.prn")).substr(0, 4), "\x1b@\r\n");

    typeText("5");
    EXPECT_EQ(exitStatus(), "0");
    expectTerminalGivenBack();
}

}  // namespace
}  // namespace trafoc
