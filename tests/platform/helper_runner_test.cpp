// Running a helper: what its ending and its messages become, the one message for a missing
// helper, the helper taking over the process, and a helper ended with the program that waits
// for it, so that nothing it writes appears after the program has ended.

#include "platform/helper_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

std::string makeScript(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

struct EndingCase {
    const char* name;
    const char* body;
    const char* told;  // what runHelper says; "" for success
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class HelperEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(HelperEnding, IsOneLine) {
    TempDir dir;
    const std::string helper = makeScript(dir, "trafoc-render", GetParam().body);
    const std::vector<std::string> arguments{"--picture", "in put", "-o", "out"};
    EXPECT_EQ(runHelper(helper, arguments), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, HelperEnding,
    ::testing::Values(
        // The arguments arrive as given, one word each; nothing reaches its standard input.
        EndingCase{"Success",
                   "[ \"$#\" = 4 ] && [ \"$2\" = 'in put' ] && [ \"$4\" = out ] || exit 9\n"
                   "[ -z \"$(cat)\" ] || exit 8\necho 'to standard output' \nexit 0\n",
                   ""},
        EndingCase{"FailureSaysWhy", "printf 'out: no room\\033[2J\\nsecond line\\n' >&2\nexit 1\n",
                   "out: no room?[2J"},
        EndingCase{"SilentFailure", "exit 3\n", "trafoc-render failed with status 3"},
        EndingCase{"EndedBySignal", "kill -KILL $$\n", "trafoc-render ended by signal 9"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HelperRunner, AHelperThatCannotStartIsNamedWithTheReason) {
    TempDir dir;
    const std::string path = dir.file("trafoc-render");
    EXPECT_EQ(runHelper(path, {}), path + ": " + std::strerror(ENOENT));
    writeFile(path, "not a program");
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(runHelper(path, {}), path + ": " + std::strerror(EACCES));
}

TEST(HelperRunner, TheMissingHelperMessageSaysWhereItComesFrom) {
    EXPECT_EQ(missingHelperMessage("trafoc-render", "needed for PDF and PNG"),
              "trafoc-render (needed for PDF and PNG) is not installed beside trafoc or in "
              "../libexec/trafoc/; install the package trafoc-desktop, or build the helpers "
              "where SDL2 and cairo are installed (make run, make package)");
}

TEST(HelperRunner, TheHelperTakesOverTheProcess) {
    TempDir dir;
    const std::string helper =
        makeScript(dir, "trafoc-window", "printf '%s|' \"$@\" > \"$1\"\nexit 7\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::vector<std::string> arguments{dir.file("args"), "two words"};
        execHelper(helper, arguments);
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    EXPECT_EQ(readFile(dir.file("args")), dir.file("args") + "|two words|");

    const std::string missing = dir.file("none");
    EXPECT_EQ(execHelper(missing, {}), missing + ": " + std::strerror(ENOENT));
}

// A program that runs a helper is ended by SIGTERM: the helper ends with it, also one that
// ignores SIGTERM, and the file it would write after a while never appears.
struct SignalCase {
    const char* name;
    bool noted;          // the program notes the ending signals (the dialogue) or removes and ends
    bool helperIgnores;  // the helper ignores SIGTERM
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class HelperEndsWithTheProgram : public ::testing::TestWithParam<SignalCase> {};

TEST_P(HelperEndsWithTheProgram, NothingAppearsAfterTheProgramEnded) {
    const SignalCase& c = GetParam();
    TempDir dir;
    const std::string started = dir.file("started");
    const std::string late = dir.file("late");
    const std::string helper = makeScript(
        dir, "trafoc-render",
        std::string(c.helperIgnores ? "trap '' TERM\n" : "") + "echo $$ > '" + started +
            ".new' && mv '" + started + ".new' '" + started + "'\nsleep 10\n: > '" + late + "'\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
        if (c.noted) {
            installSignalHandlers();
            try {
                runHelper(helper, {});
            } catch (const Terminated& ended) {
                endBySignal(ended.signal());
            }
            ::_exit(98);  // the helper was not ended
        }
        removeTemporaryFilesOnSignal();
        runHelper(helper, {});
        ::_exit(99);
    }
    ASSERT_TRUE(test::waitFor([&] { return fs::exists(started); }));
    const pid_t helperPid = std::stoi(readFile(started));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.noted) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }
    // The helper has ended and been waited for by the time the program ended.
    EXPECT_EQ(::kill(helperPid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(fs::exists(late));
}

INSTANTIATE_TEST_SUITE_P(Programs, HelperEndsWithTheProgram,
                         ::testing::Values(SignalCase{"RemovesAndEnds", false, false},
                                           SignalCase{"RemovesAndEndsAStubbornHelper", false, true},
                                           SignalCase{"NotesTheSignal", true, false},
                                           SignalCase{"NotesTheSignalStubbornHelper", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
