// The real program against the faults of a real terminal (tmux): ending signals at every kind
// of screen, resizes in the middle of an entry, a window too small for the screen, a terminal
// that hangs up, and terminals it cannot use.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/terminal.h"
#include "platform/tmux_session.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::scriptedScreen;
using test::waitFor;

// The worked 12 V, 1 A design: keys from the title screen to the winding prescription.
const std::string kToPrescription = test::workedKeys();

// The two lines of the too-small message as the pane shows them (no trailing blanks).
std::string trimmed(std::string_view text) {
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// True when the process is gone or only waits to be reaped by its new parent.
bool processEnded(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return true;
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// ---- ending signals at every screen ----

struct ScreenCase {
    const char* name;
    int columns;
    int rows;
    const char* term;
    std::string keys;   // typed after the title screen showed
    std::string shown;  // the keys of a scripted run that ends on the same screen
    std::string args;   // further arguments of the program
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"TitleScreen", 80, 30, "xterm-256color", "", "", ""},
        {"TooSmallWindow", 70, 20, "screen", "", "", ""},
        // "1" typed of the first secondary's voltage: the entry is open, the cursor shows.
        {"NumericEntry", 80, 25, "screen", "\ra1\r1", "\ra1\r1", ""},
        {"CoreTable", 80, 25, "xterm-256color", "\ra1\r12\r1\r1", "\ra1\r12\r1\r1", ""},
        {"WindingPrescription", 80, 30, "xterm-256color", kToPrescription, kToPrescription, ""},
        {"ResultsScreen", 80, 30, "xterm-256color", kToPrescription + "\r", kToPrescription + "\r",
         ""},
        {"MainMenu", 80, 30, "screen", kToPrescription + "\r\r", kToPrescription + "\r\r", ""},
        {"PrintingScreen", 80, 30, "xterm-256color", kToPrescription + "\r\r2",
         kToPrescription + "\r\r2", ""},
        // RETURN given: the report goes to a command that never reads, and the program waits
        // for it (ten seconds before it gives up) with the printing screen still shown.
        {"WhilePrinting", 80, 30, "xterm-256color", kToPrescription + "\r\r2\r",
         kToPrescription + "\r\r2", "--printer \"|sh printer.sh\""},
    };
    return cases;
}

struct SignalCase {
    const char* name;
    int signal;
    bool typed;  // Ctrl-C on the keyboard, otherwise kill()
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

const SignalCase kSignals[] = {
    {"Sigterm", SIGTERM, false},
    {"Sighup", SIGHUP, false},
    {"CtrlC", SIGINT, true},
};

class SignalAtScreenTest
    : public test::TmuxFixture,
      public ::testing::WithParamInterface<std::tuple<ScreenCase, SignalCase>> {};

TEST_P(SignalAtScreenTest, EndsWithItsStatusAndGivesTheTerminalBack) {
    const auto& [screen, ending] = GetParam();
    const bool printing = !screen.args.empty();
    if (printing)
        test::writeFile(dir_.file("printer.sh"), "echo $$ > command-pid; exec sleep 30\n");
    // The results screen shows the date and the time: one fixed moment for the program in the
    // terminal and for the scripted run it is compared with, so that a second passing between
    // the two changes nothing.
    const std::string now = "1992-03-05 09:05:07";
    start(screen.columns, screen.rows, screen.term, "--now \"" + now + "\" " + screen.args);

    if (screen.columns < kColumns) {
        ASSERT_TRUE(waitFor([&] {
            return paneRow(1) == trimmed(test::kCzechNotice.message(kTextRows));
        })) << paneText();
    } else {
        ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();
        typeText(screen.keys);
        const std::string expected = scriptedScreen(screen.shown, {"--now", now});
        ASSERT_TRUE(waitFor([&] { return paneShows(expected); })) << paneText();
    }
    if (printing) {
        ASSERT_TRUE(waitFor([&] { return !readFile(dir_.file("command-pid")).empty(); }));
    }

    if (ending.typed) {
        sendKeys("C-c");
    } else {
        kill(programPid(), ending.signal);
    }
    EXPECT_EQ(exitStatus(), std::to_string(128 + ending.signal));
    expectTerminalGivenBack();
    if (printing) {
        // The printer command went with the program.
        const std::string command = readFile(dir_.file("command-pid"));
        EXPECT_TRUE(waitFor([&] { return processEnded(std::stoi(command)); }, 20s))
            << "the printer command still runs: "
            << readFile("/proc/" + std::to_string(std::stoi(command)) + "/stat");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SignalAtScreenTest,
                         ::testing::Combine(::testing::ValuesIn(screenCases()),
                                            ::testing::ValuesIn(kSignals)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    std::get<1>(test.param).name;
                         });

// ---- resizes ----

// The window changes size twice while numbers are being typed (and the program is once more
// told of a resize that changed nothing): the characters typed stay, the entries go on, and
// the winding prescription at the end is the one of the same keys typed without any resize.
class ResizeTest : public test::TmuxFixture {};

TEST_F(ResizeTest, ResizeInTheMiddleOfNumericEntriesKeepsWhatWasTyped) {
    start(80, 25, "xterm-256color");
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();

    std::string typed;
    auto type = [&](const std::string& keys) {
        typeText(keys);
        typed += keys;
        const std::string expected = scriptedScreen(typed);
        EXPECT_TRUE(waitFor([&] { return paneShows(expected); })) << typed << "\n" << paneText();
    };
    type("\ra1\r1");  // half of the secondary's 12 V
    resize(100, 30);
    ASSERT_TRUE(
        waitFor([&] { return paneFormat("#{window_width}x#{window_height}") == "100x30"; }));
    // Drawn anew at the new size: the entry with its "1" still stands, also after one more
    // SIGWINCH of the same size.
    EXPECT_TRUE(waitFor([&] { return paneShows(scriptedScreen(typed)); })) << paneText();
    kill(programPid(), SIGWINCH);
    EXPECT_TRUE(waitFor([&] { return paneShows(scriptedScreen(typed)); })) << paneText();
    type("2\r1\r10\r1.");  // the rest of the voltage, the current, the core, half of 1.2 T
    resize(80, 30);
    ASSERT_TRUE(waitFor([&] { return paneFormat("#{window_width}x#{window_height}") == "80x30"; }));
    EXPECT_TRUE(waitFor([&] { return paneShows(scriptedScreen(typed)); })) << paneText();
    type("2\r3.2\r\raa");
    EXPECT_EQ(typed, kToPrescription);

    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

struct TooSmallCase {
    const char* name;
    int columns;
    int rows;
    std::string before;  // keys that reach the screen
    int smallColumns;
    int smallRows;
    int rowsNeeded;
    std::string blind;                   // typed while the window is too small: ignored
    std::string after;                   // typed once it is large again: taken
    std::vector<std::string> args = {};  // the program's arguments (its language)
    const TooSmallNotice* notice = &test::kCzechNotice;  // the notice in that language
};

// A shell word list of the arguments, as start() takes them.
std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

// Test output names the case instead of dumping its bytes.
void PrintTo(const TooSmallCase& c, std::ostream* os) { *os << c.name; }

const std::vector<TooSmallCase>& tooSmallCases() {
    static const std::vector<TooSmallCase> cases = {
        {"NumericEntry", 80, 25, "\ra1\r1", 60, 25, kTextRows, "9", "2\r1\r"},
        {"CoreTable", 80, 25, "\ra1\r12\r1\r1", 80, 20, kTextRows, "5\r", "0\r"},
        {"WindingPrescription", 80, 30, kToPrescription, 80, 25, kGraphicsRows, "\r", "\r"},
        // "5" would end the program if it were taken.
        {"MainMenu", 80, 30, kToPrescription + "\r\r", 100, 29, kGraphicsRows, "5", "1"},
        // The notice in the dialogue's language ("y" is the English yes).
        {"EnglishNumericEntry",
         80,
         25,
         "\ry1\r1",
         60,
         25,
         kTextRows,
         "9",
         "2\r1\r",
         {"--language", "en"},
         &test::kEnglishNotice},
        {"EnglishWindingPrescription",
         80,
         30,
         "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy",
         80,
         25,
         kGraphicsRows,
         "\r",
         "\r",
         {"--language", "en"},
         &test::kEnglishNotice},
    };
    return cases;
}

class TooSmallTest : public test::TmuxFixture,
                     public ::testing::WithParamInterface<TooSmallCase> {};

TEST_P(TooSmallTest, DialogueResumesAtTheSameScreenWhenEnlarged) {
    const TooSmallCase& c = GetParam();
    start(c.columns, c.rows, "xterm-256color", joined(c.args));
    ASSERT_TRUE(waitFor([&] { return paneShows(scriptedScreen("", c.args)); })) << paneText();
    typeText(c.before);
    const std::string screen = scriptedScreen(c.before, c.args);
    ASSERT_TRUE(waitFor([&] { return paneShows(screen); })) << paneText();

    resize(c.smallColumns, c.smallRows);
    ASSERT_TRUE(waitFor([&] {
        return paneRow(1) == trimmed(c.notice->message(c.rowsNeeded)) &&
               paneRow(2) == trimmed(c.notice->hint);
    })) << paneText();
    // The keys are read (and dropped) before it grows.
    ASSERT_TRUE(typeTextAndWaitTillRead(c.blind));

    resize(c.columns, c.rows);
    ASSERT_TRUE(waitFor([&] { return paneShows(screen); })) << paneText();
    typeText(c.after);
    const std::string next = scriptedScreen(c.before + c.after, c.args);
    ASSERT_NE(next, screen);
    EXPECT_TRUE(waitFor([&] { return paneShows(next); })) << paneText();

    kill(programPid(), SIGTERM);
    EXPECT_EQ(exitStatus(), "143");
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Screens, TooSmallTest, ::testing::ValuesIn(tooSmallCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- a terminal that goes away ----

// The program in a pseudo-terminal of this test's own, as the controlling terminal of a
// session of its own: closing the master side is the window closing.
class PseudoTerminal {
  public:
    explicit PseudoTerminal(bool ignoreHangUp) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const std::string slave = ptsname(master_);
        const std::string program = test::binaryPath();
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const int terminal = ::open(slave.c_str(), O_RDWR);
            if (terminal < 0) _exit(120);
            ioctl(terminal, TIOCSCTTY, 0);
            const winsize size{static_cast<unsigned short>(kTextRows),
                               static_cast<unsigned short>(kColumns), 0, 0};
            ioctl(terminal, TIOCSWINSZ, &size);
            dup2(terminal, 0);
            dup2(terminal, 1);
            dup2(terminal, 2);
            if (terminal > 2) ::close(terminal);
            if (ignoreHangUp) signal(SIGHUP, SIG_IGN);  // as nohup starts it
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
    }
    ~PseudoTerminal() {
        closeMaster();
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool started() const { return master_ >= 0 && pid_ > 0; }

    // Reads what the program draws until the text appeared (true) or the time is up.
    bool readUntil(const std::string& text, std::chrono::milliseconds limit = 20s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 20) == 1) {
                char buffer[4096];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return true;
    }
    void type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    pid_t pid() const { return pid_; }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // The exit status, once the program has ended within the time; -1 otherwise.
    int exitStatus(std::chrono::milliseconds limit) {
        int status = 0;
        const bool ended = waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
        if (!ended) return -1;
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string output_;
};

class HangUpTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
};

// The window is closed in the middle of an entry. The program ends as hung up (129), also when
// it was started with SIGHUP ignored (nohup), instead of waiting for keys of a terminal that is
// gone.
TEST_P(HangUpTest, ClosedTerminalEndsTheProgram) {
    PseudoTerminal terminal(GetParam());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.readUntil("Dale klavesou <RETURN>"));
    const long long before = test::bytesRead(terminal.pid());
    ASSERT_GE(before, 0);
    terminal.type("\ra1\r1");
    ASSERT_TRUE(terminal.readUntil("sekundarni napeti"));
    // Every key taken: the program waits in the entry when the terminal goes.
    ASSERT_TRUE(waitFor([&] { return test::bytesRead(terminal.pid()) >= before + 5; }));
    terminal.closeMaster();
    EXPECT_EQ(terminal.exitStatus(20s), 128 + SIGHUP)
        << "the program still runs without its terminal";
}

INSTANTIATE_TEST_SUITE_P(Signals, HangUpTest, ::testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "SighupIgnored" : "SighupTaken");
});

// ---- terminals that cannot be used ----

struct RefusedCase {
    const char* name;
    const char* term;
    const char* args;
    const char* message;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedTerminalTest : public test::TmuxFixture,
                            public ::testing::WithParamInterface<RefusedCase> {};

// One line on the terminal (standard error) naming the scripted options, status 2, the terminal
// untouched.
TEST_P(RefusedTerminalTest, SaysSoInOneLineWithStatus2) {
    const RefusedCase& c = GetParam();
    start(200, 25, c.term, c.args);
    EXPECT_EQ(exitStatus(), "2");
    const std::string hint = "; for a run without one use --keys TEXT or --keys-file FILE";
    std::vector<std::string> said;
    for (const auto& row : pane())
        if (!row.empty()) said.push_back(row);
    EXPECT_EQ(said, std::vector<std::string>{std::string("trafoc: ") + c.message + hint});
    EXPECT_EQ(readFile(dir_.file("after")), readFile(dir_.file("before")));
    EXPECT_EQ(readFile(dir_.file("out")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RefusedTerminalTest,
    ::testing::Values(
        RefusedCase{"OutputNotATerminal", "xterm-256color", "> out",
                    "standard output is not a terminal"},
        RefusedCase{"TermEmpty", "", "", "TERM is not set"},
        RefusedCase{"TermUnknown", "no-such-terminal", "",
                    "the terminal type \"no-such-terminal\" cannot show the full-screen dialogue"},
        RefusedCase{"TermWithoutCursorAddressing", "dumb", "",
                    "the terminal type \"dumb\" cannot show the full-screen dialogue"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
