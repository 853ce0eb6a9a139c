/*
 * Drives the program inside a private tmux server by building shell command lines, and observes it
 * through pane captures and small files in the test's directory. start() launches a script that
 * writes "before", "pid", "status" and "after" in that order. The waiting methods poll those files
 * or the pane, so start() has to come before them. Checks on the terminal given back belong after
 * exitStatus(), when "after" has been written.
 */
#include "platform/tmux_session.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace trafoc::test {

using namespace std::chrono_literals;

// Inside single quotes only the quote itself is special, so each one closes the word, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'. Empty text gives '', still one word.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string scriptedScreen(const std::string& keys, const std::vector<std::string>& args) {
    std::vector<std::string> all{"--keys", keyScript(keys)};
    all.insert(all.end(), args.begin(), args.end());
    return runBinary(all).out;
}

void TmuxFixture::SetUp() {
    if (binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
}

void TmuxFixture::TearDown() {
    // TearDown also runs after a skipped SetUp, when there is no server to end.
    if (started_) std::system((tmux() + " kill-server >/dev/null 2>&1").c_str());
}

std::string TmuxFixture::tmux() const {
    return "LC_ALL=C.UTF-8 tmux -u -f /dev/null -S " + shellQuote(dir_.file("socket"));
}

void TmuxFixture::start(int columns, int rows, const std::string& term, const std::string& args,
                        const std::string& prelude) {
    // INT gets a command, not '', because an ignored signal would be inherited by the program,
    // while a trapped one is reset for it. The exec keeps the pid that $$ wrote, and "$0" is the
    // binary's path. The final sleep keeps the pane open for reading after the program ends.
    const std::string script = prelude +
                               "trap true INT; stty -g > before; "
                               "LC_ALL=C.UTF-8 TERM=" +
                               term + " sh -c 'echo $$ > pid; exec \"$0\" " + args + "' " +
                               shellQuote(binaryPath()) +
                               "; echo $? > status; stty -g > after; sleep 60";
    // The cd makes the script's relative file names land in dir_.
    const std::string command = "cd " + shellQuote(dir_.path()) + " && " + tmux() +
                                " new-session -d -s t -x " + std::to_string(columns) + " -y " +
                                std::to_string(rows) + " " + shellQuote(script);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Set before the wait for the pid, so a failure there still gets the server killed.
    started_ = true;
    ASSERT_TRUE(waitFor([&] { return !readFile(dir_.file("pid")).empty(); })) << "no pid";
}

std::vector<std::string> TmuxFixture::pane() const { return splitLines(paneText()); }

std::string TmuxFixture::paneText() const { return outputOf(tmux() + " capture-pane -p -t t"); }

std::string TmuxFixture::paneRow(int row) const {
    const auto rows = pane();
    // Rows count from 1.
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

std::string TmuxFixture::paneFormat(const std::string& format) const {
    std::string value = outputOf(tmux() + " display-message -p -t t " + shellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

void TmuxFixture::sendKeys(const std::string& keys) const {
    // The keys go in unquoted, so callers can pass options and key names; literal text must be
    // quoted first.
    std::system((tmux() + " send-keys -t t " + keys).c_str());
}

void TmuxFixture::typeText(const std::string& text) const {
    std::string literal;
    auto flush = [&] {
        // Pending text goes out before each Enter to keep the order: "\ra1\r1" is sent as Enter,
        // "a1", Enter, "1".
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

bool TmuxFixture::typeTextAndWaitTillRead(const std::string& text) const {
    const pid_t pid = programPid();
    // Counted before typing, or bytes read early would be missed.
    const long long before = bytesRead(pid);
    if (before < 0) return false;
    typeText(text);  // one byte a key: Enter is "\r"
    const auto typed = static_cast<long long>(text.size());
    return waitFor([&] { return bytesRead(pid) >= before + typed; });
}

void TmuxFixture::resize(int columns, int rows) const {
    std::system((tmux() + " resize-window -t t -x " + std::to_string(columns) + " -y " +
                 std::to_string(rows))
                    .c_str());
}

bool TmuxFixture::paneShows(const std::string& screen) const {
    auto rows = pane();
    auto expected = splitLines(screen);
    // Drops rows below the expected screen and pads a shorter pane with empty ones.
    rows.resize(expected.size());
    return rows == expected;
}

// stoi throws on empty text; start() has waited until the file has content.
pid_t TmuxFixture::programPid() const { return std::stoi(readFile(dir_.file("pid"))); }

std::string TmuxFixture::exitStatus(std::chrono::milliseconds limit) const {
    std::string status;
    waitFor(
        [&] {
            // "after" is written once the status is: read in that order, the status is whole.
            if (readFile(dir_.file("after")).empty()) return false;
            status = readFile(dir_.file("status"));
            return true;
        },
        limit);
    while (!status.empty() && status.back() == '\n') status.pop_back();
    return status;
}

bool TmuxFixture::titleShown() const {
    const auto rows = pane();
    return rows.size() >= 23 && rows[0] == std::string(78, '*') &&
           rows[22] == std::string(27, ' ') + " Dale klavesou <RETURN>";
}

void TmuxFixture::expectTerminalGivenBack(const std::vector<std::string>& afterwards) const {
    const std::string before = readFile(dir_.file("before"));
    // Two empty files would otherwise compare as equal settings.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(readFile(dir_.file("after")), before);
    EXPECT_EQ(paneFormat("#{cursor_flag}"), "1");
    EXPECT_EQ(paneFormat("#{alternate_on}"), "0");
    // The script writes nothing on the terminal: with the dialogue's screen gone, the pane is
    // as blank as it was before the program started, but for the lines written afterwards.
    const auto rows = pane();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i < afterwards.size() ? afterwards[i] : "") << paneText();
}

}  // namespace trafoc::test
