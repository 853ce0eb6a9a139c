// A long search shows its progress on standard error when that is a terminal: nothing in its
// first second, then a line rewritten at most four times a second, erased at the end; with
// standard error not a terminal nothing, and with a listener (the browser page) the listener is
// told instead. The time is the test's own clock, which moves on by a given step at each look.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "commands/design_commands.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using std::chrono::milliseconds;

const std::vector<std::string_view> kSearch = {"search", "--secondary", "12:1", "--cores",
                                               "5-20",   "--top",       "1"};

struct Searched {
    int status = -1;
    std::string out;
    std::string err;
};

Searched search(SearchProgress progress) {
    DesignCommandLimits limits;
    limits.searchProgress = std::move(progress);
    std::ostringstream out;
    std::ostringstream err;
    Searched run;
    run.status = runDesignCommand(kSearch, out, err, limits);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A clock that starts at 0 and is `step` later at each look.
std::function<std::chrono::steady_clock::time_point()> clockOf(milliseconds step) {
    return [step, now = std::chrono::steady_clock::time_point{}]() mutable {
        const auto read = now;
        now += step;
        return read;
    };
}

// The lines written between the carriage returns, the erasing sequence left at the end.
std::vector<std::string> progressLines(std::string err) {
    std::vector<std::string> lines;
    const std::string erase = "\r\033[K";
    EXPECT_TRUE(err.size() >= erase.size() && err.ends_with(erase)) << err;
    if (err.ends_with(erase)) err.resize(err.size() - erase.size());
    std::size_t at = 0;
    while (at < err.size()) {
        EXPECT_EQ(err[at], '\r');
        const std::size_t next = err.find('\r', at + 1);
        lines.push_back(err.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next == std::string::npos ? err.size() : next;
    }
    return lines;
}

// The pairs of core and flux density done as a listener is told them: none, then one more
// each time.
std::vector<std::pair<long long, long long>> toldPairs() {
    std::vector<std::pair<long long, long long>> told;
    SearchProgress progress;
    progress.shown = true;  // a listener takes the place of the line
    progress.listener = [&](long long done, long long total) { told.emplace_back(done, total); };
    const Searched run = search(progress);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    return told;
}

TEST(SearchProgress, AListenerIsToldEveryPairInsteadOfTheLine) {
    const auto told = toldPairs();
    ASSERT_FALSE(told.empty());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].first, static_cast<long long>(i));
        EXPECT_EQ(told[i].second, told.back().second);
    }
    EXPECT_EQ(told.back().first, told.back().second);
}

TEST(SearchProgress, ShownOnATerminalAndErasedAtTheEnd) {
    // Ten seconds at each look: every pair's update shows.
    SearchProgress progress;
    progress.shown = true;
    progress.now = clockOf(milliseconds(10'000));
    const Searched run = search(progress);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("the best 1"), std::string::npos) << run.out;
    const std::vector<std::string> lines = progressLines(run.err);
    EXPECT_EQ(lines.size(), toldPairs().size());
    long long before = -1;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind("trafoc search: ", 0), 0u) << line;
        ASSERT_NE(line.find(" designs evaluated)"), std::string::npos) << line;
        const long long percent = std::stoll(line.substr(15));
        EXPECT_GE(percent, before);
        before = percent;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 21), "trafoc search: 100 % ");
}

TEST(SearchProgress, AtMostFourLinesASecondAndNoneInTheFirstSecond) {
    const std::size_t pairs = toldPairs().size();
    ASSERT_GT(pairs, 40u);
    // 100 ms a look: the first line after a second, then one every third look.
    SearchProgress progress;
    progress.shown = true;
    progress.now = clockOf(milliseconds(100));
    const std::vector<std::string> lines = progressLines(search(progress).err);
    EXPECT_GT(lines.size(), (pairs - 10) / 3 - 1);
    EXPECT_LE(lines.size(), (pairs - 10) / 3 + 1);

    // A search over within its first second shows nothing, and erases nothing.
    progress.now = clockOf(milliseconds(0));
    EXPECT_EQ(search(progress).err, "");
}

TEST(SearchProgress, NothingWhereStandardErrorIsNoTerminal) {
    SearchProgress progress;
    progress.now = clockOf(milliseconds(10'000));
    const Searched run = search(progress);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace trafoc
