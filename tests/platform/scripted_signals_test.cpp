// Scripted runs and the ending signals, through the built program: whether it is busy with a long
// script, waits for keys that do not come, or waits for a reader of its screens that does not
// read, Ctrl-C, SIGTERM and SIGHUP end it at once with status 128 + N.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::RunningProgram;
using test::TempDir;

// The worked design to the main menu, then round after round of the winding prescription, the
// results and the menu: a script that keeps the dialogue busy and writing for many seconds.
std::string longScript() {
    std::string script = test::keyScript(test::workedKeys("\r\r"));
    for (int round = 0; round < 200'000; ++round) script += "1\\r\\r";
    return script;
}

struct Situation {
    const char* name;
    // Starts the program in the directory and returns once it is in the situation.
    std::function<std::unique_ptr<RunningProgram>(const TempDir&, int keys[2], int screens[2])>
        start;
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

int openOutput(const TempDir& dir) {
    return ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

const std::vector<Situation>& situations() {
    static const std::vector<Situation> cases = {
        // Busy with a long script, writing every screen to a file.
        {"LongScript",
         [](const TempDir& dir, int[2], int[2]) {
             test::writeFile(dir.file("keys"), longScript());
             const int out = openOutput(dir);
             auto program = std::make_unique<RunningProgram>(
                 std::vector<std::string>{"--dump", "each", "--keys-file", dir.file("keys")}, -1,
                 out, 2);
             ::close(out);
             // Well into the script: screens of the menu rounds are coming.
             EXPECT_TRUE(
                 test::waitFor([&] { return readFile(dir.file("out")).size() > 20'000; }, 20s));
             return program;
         }},
        // Keys without end (NUL keys), which the title screen ignores.
        {"EndlessKeyFile",
         [](const TempDir& dir, int[2], int[2]) {
             const int out = openOutput(dir);
             auto program = std::make_unique<RunningProgram>(
                 std::vector<std::string>{"--dump", "each", "--keys-file", "/dev/zero"}, -1, out,
                 2);
             ::close(out);
             // The first screen is out: the keys are being taken, and they never end.
             EXPECT_TRUE(test::waitFor([&] { return !readFile(dir.file("out")).empty(); }));
             return program;
         }},
        // Waiting for the next key on a pipe that stays open.
        {"WaitingForKeys",
         [](const TempDir& dir, int keys[2], int[2]) {
             const int out = openOutput(dir);
             auto program = std::make_unique<RunningProgram>(
                 std::vector<std::string>{"--dump", "each", "--keys-file", "-"}, keys[0], out, 2);
             ::close(out);
             EXPECT_EQ(::write(keys[1], "\r", 1), 1);
             EXPECT_TRUE(test::waitFor([&] {
                 return readFile(dir.file("out")).find("--- screen 2 ---") != std::string::npos;
             }));
             return program;
         }},
        // Writing screens into a pipe that nobody reads, once it is full.
        {"WritingToAFullPipe",
         [](const TempDir& dir, int[2], int screens[2]) {
             test::writeFile(dir.file("keys"), longScript());
             auto program = std::make_unique<RunningProgram>(
                 std::vector<std::string>{"--dump", "each", "--keys-file", dir.file("keys")}, -1,
                 screens[1], 2);
             // Full: the pipe holds what it can take, and the program waits to write more.
             auto held = [&] {
                 int bytes = 0;
                 return ioctl(screens[0], FIONREAD, &bytes) == 0 ? bytes : -1;
             };
             EXPECT_TRUE(test::waitFor([&] {
                 return held() > 16'000 &&
                        test::waitChannel(program->pid()).find("pipe_write") != std::string::npos;
             }));
             return program;
         }},
    };
    return cases;
}

class ScriptedSignalTest : public ::testing::TestWithParam<std::tuple<Situation, int>> {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
        ASSERT_EQ(pipe2(keys_, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(screens_, O_CLOEXEC), 0);
    }
    void TearDown() override {
        for (int fd : {keys_[0], keys_[1], screens_[0], screens_[1]})
            if (fd >= 0) ::close(fd);
    }
    int keys_[2] = {-1, -1};
    int screens_[2] = {-1, -1};
    TempDir dir_;
};

TEST_P(ScriptedSignalTest, EndsAtOnceWithItsStatus) {
    const auto& [situation, signal] = GetParam();
    auto program = situation.start(dir_, keys_, screens_);
    ASSERT_TRUE(program->running()) << "ended before the signal";
    kill(program->pid(), signal);
    EXPECT_EQ(program->exitStatus(3s), 128 + signal) << "still running after the signal";
}

INSTANTIATE_TEST_SUITE_P(Situations, ScriptedSignalTest,
                         ::testing::Combine(::testing::ValuesIn(situations()),
                                            ::testing::Values(SIGINT, SIGTERM, SIGHUP)),
                         [](const auto& test) {
                             const int signal = std::get<1>(test.param);
                             return std::string(std::get<0>(test.param).name) +
                                    (signal == SIGINT    ? "Sigint"
                                     : signal == SIGTERM ? "Sigterm"
                                                         : "Sighup");
                         });

}  // namespace
}  // namespace trafoc
