// Key files through the built program: a file that cannot be read is one line naming it and the
// system's reason with status 2, before any screen; a script is read as a stream, its keys taken
// as the dialogue asks for them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::RunningProgram;
using test::TempDir;

// What a program that ended wrote on standard output and standard error.
struct Ended {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with the given standard input (-1: closed), its output in files.
Ended runWithInput(const std::vector<std::string>& args, int in, const TempDir& dir) {
    const int out = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Ended ended;
    {
        RunningProgram program(args, in, out, err);
        ended.status = program.exitStatus(10s);
    }
    ::close(out);
    ::close(err);
    ended.out = readFile(dir.file("out"));
    ended.err = readFile(dir.file("err"));
    return ended;
}

struct UnreadableCase {
    const char* name;
    // Makes what cannot be read in the directory; gives the --keys-file argument and opens
    // the program's standard input (-1: closed, -2: /dev/null).
    std::function<std::string(const TempDir&, int& in)> prepare;
    std::string reason;         // after "cannot read ": the file named, the system's reason
    bool unprivileged = false;  // a superuser could read anything: run as nobody
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

const std::vector<UnreadableCase>& unreadableCases() {
    static const std::vector<UnreadableCase> cases = {
        {"Missing", [](const TempDir& dir, int&) { return dir.file("missing"); },
         "the key file 'DIR/missing': No such file or directory"},
        {"Directory", [](const TempDir& dir, int&) { return dir.path(); },
         "the key file 'DIR': Is a directory"},
        {"NoRightToRead",
         [](const TempDir& dir, int&) {
             test::writeFile(dir.file("secret"), "\\r");
             chmod(dir.file("secret").c_str(), 0200);
             return dir.file("secret");
         },
         "the key file 'DIR/secret': Permission denied", true},
        // Opens, but its first read fails.
        {"ReadError", [](const TempDir&, int&) { return std::string("/proc/self/mem"); },
         "the key file '/proc/self/mem': Input/output error"},
        {"StandardInputADirectory",
         [](const TempDir& dir, int& in) {
             in = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
             return std::string("-");
         },
         "the keys on standard input: Is a directory"},
        {"StandardInputClosed",
         [](const TempDir&, int& in) {
             in = -1;
             return std::string("-");
         },
         "the keys on standard input: Bad file descriptor"},
    };
    return cases;
}

class UnreadableKeyFileTest : public ::testing::TestWithParam<UnreadableCase> {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
    TempDir dir_;
};

// One line on standard error, status 2, and not even the first screen written (--dump each
// would write it as soon as the dialogue starts).
TEST_P(UnreadableKeyFileTest, SaysSoInOneLineWithStatus2) {
    const UnreadableCase& c = GetParam();
    int in = -2;
    const std::string keysFile = c.prepare(dir_, in);
    if (in == -2) in = ::open("/dev/null", O_RDONLY);
    const std::vector<std::string> args{"--dump", "each", "--keys-file", keysFile};

    Ended ended;
    if (c.unprivileged && geteuid() == 0) {
        // A copy of the program that the user nobody may run, in a directory it may enter.
        const std::string program = dir_.file("trafoc");
        std::filesystem::copy_file(test::binaryPath(), program);
        chmod(program.c_str(), 0755);
        chmod(dir_.path().c_str(), 0755);
        const test::RunResult run = test::runProgramAs(program, 65534, 65534, args);
        ASSERT_NE(run.status, 126) << run.err;
        ended = {run.status, run.out, run.err};
    } else {
        TempDir outputs;
        ended = runWithInput(args, in, outputs);
    }
    if (in >= 0) ::close(in);

    std::string reason = c.reason;
    if (const auto at = reason.find("DIR"); at != std::string::npos)
        reason.replace(at, 3, dir_.path());
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "trafoc: cannot read " + reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableKeyFileTest, ::testing::ValuesIn(unreadableCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- read as a stream ----

class KeyStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
        ASSERT_EQ(pipe2(keys_, O_CLOEXEC), 0);
    }
    void TearDown() override {
        for (int fd : keys_)
            if (fd >= 0) ::close(fd);
    }
    void type(const std::string& text) {
        ASSERT_EQ(::write(keys_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void endKeys() {
        ::close(keys_[1]);
        keys_[1] = -1;
    }
    bool outputShows(const std::string& text) const {
        return test::waitFor(
            [&] { return readFile(dir_.file("out")).find(text) != std::string::npos; });
    }

    int keys_[2] = {-1, -1};
    TempDir dir_;
};

// A key typed into the pipe moves the dialogue on while the pipe is still open: the script is
// not read to its end before the dialogue starts. (The first screen waits for the first piece of
// the script: a key file that cannot be read is told before any screen.)
TEST_F(KeyStreamTest, KeysAreTakenAsTheyArrive) {
    const int out = ::open(dir_.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    RunningProgram program({"--dump", "each", "--keys-file", "-"}, keys_[0], out, 2);
    ::close(out);
    type("\\r");
    EXPECT_TRUE(outputShows("--- screen 2 ---")) << readFile(dir_.file("out"));
    type("a1\r");
    EXPECT_TRUE(outputShows("--- screen 3 ---")) << readFile(dir_.file("out"));
    EXPECT_TRUE(program.running());
    endKeys();
    EXPECT_EQ(program.exitStatus(5s), 0);
}

// A wrong escape further on is found when the dialogue reaches it: the screens before it stand,
// the error names its place, and the status is 2.
TEST_F(KeyStreamTest, AWrongEscapeEndsTheRunWhereItStands) {
    test::writeFile(dir_.file("keys"), "\\r\\q");
    const test::RunResult run =
        test::runBinary({"--dump", "each", "--keys-file", dir_.file("keys")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "trafoc: --keys-file: unknown escape \\q at character 3\n");
    EXPECT_NE(run.out.find("--- screen 2 ---"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace trafoc
