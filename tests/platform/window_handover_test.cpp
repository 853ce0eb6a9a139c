// `trafoc --window` hands over to the trafoc-window helper with the same arguments but
// --window, and the helper reads the dialogue's command line, refusing what has no place in a
// window.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::readFile;
using test::TempDir;

struct ProgramRun {
    int status = -1;
    std::string err;
};

// A program run through /bin/sh with standard error kept.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const TempDir& dir, const std::string& environment = {}) {
    std::string command = environment + " '" + program + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " 2>'" + dir.file("stderr") + "' </dev/null >/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir.file("stderr"))};
}

class WindowHandoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
    std::string programIn(const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(test::binaryPath(), folder + "/trafoc");
        return folder + "/trafoc";
    }
    TempDir dir_;
};

TEST_F(WindowHandoverTest, HelperGetsTheArgumentsButWindow) {
    const std::string program = programIn(dir_.file("bin"));
    // A stand-in helper that notes its arguments, one a line.
    test::writeFile(dir_.file("bin/trafoc-window"),
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                        dir_.file("args") + "'\nexit 7\n");
    ::chmod(dir_.file("bin/trafoc-window").c_str(), 0755);
    const ProgramRun run = runProgram(program,
                                      {"--now", "1992-03-05 09:05:07", "--window", "--printer",
                                       "--window", "--printer-format=pdf"},
                                      dir_);
    EXPECT_EQ(run.status, 7);  // the helper's own status: it took over the process
    EXPECT_EQ(readFile(dir_.file("args")),
              "--now\n1992-03-05 09:05:07\n--printer\n--window\n--printer-format=pdf\n");
}

TEST_F(WindowHandoverTest, MissingHelperIsOneLineNamingIt) {
    const ProgramRun run = runProgram(programIn(dir_.file("alone")), {"--window"}, dir_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "trafoc: trafoc-window (the desktop window) is not installed beside trafoc or in "
              "../libexec/trafoc/; install the package trafoc-desktop, or build the helpers "
              "where SDL2 and cairo are installed (make run, make package)\n");
}

TEST_F(WindowHandoverTest, TheRealHelperWithoutADisplay) {
    const std::string helper =
        std::filesystem::path(test::binaryPath()).parent_path() / "trafoc-window";
    if (!std::filesystem::exists(helper)) GTEST_SKIP() << "trafoc-window is not built";
    const ProgramRun run =
        runProgram(test::binaryPath(), {"--window", "--now", "1992-03-05 09:05:07"}, dir_,
                   "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("trafoc-window: no display")) << run.err;
}

// The sanitizer build's leak check lists the suppressions it used (leaks inside the desktop's
// libraries) after the program's own line; the line is the program's, so the list is left out.
const std::string kQuietLeakCheck = " LSAN_OPTIONS=\"${LSAN_OPTIONS}:print_suppressions=0\"";

// A display that cannot be reached (no X server on it, a bogus name, a Wayland socket that is
// not there, a driver that draws into memory only) is refused in one line, never a window
// nobody sees. `timeout` ends a helper that would wait invisibly (status 124).
TEST_F(WindowHandoverTest, TheRealHelperWithAnUnreachableDisplay) {
    const std::string helper =
        std::filesystem::path(test::binaryPath()).parent_path() / "trafoc-window";
    if (!std::filesystem::exists(helper)) GTEST_SKIP() << "trafoc-window is not built";
    int unused = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    const std::string display = ":" + std::to_string(unused);
    const std::string runtime = "XDG_RUNTIME_DIR='" + dir_.path() + "'";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-u WAYLAND_DISPLAY DISPLAY=" + display, "DISPLAY='" + display + "'"},
        {"-u WAYLAND_DISPLAY DISPLAY=bogus", "DISPLAY='bogus'"},
        {"-u DISPLAY WAYLAND_DISPLAY=nowhere " + runtime, "WAYLAND_DISPLAY='nowhere'"},
        {"-u WAYLAND_DISPLAY DISPLAY=" + display + " SDL_VIDEODRIVER=dummy", "dummy"},
        {"-u WAYLAND_DISPLAY DISPLAY=" + display + " SDL_VIDEODRIVER=offscreen", "offscreen"},
    };
    for (const auto& [environment, named] : cases) {
        SCOPED_TRACE(environment);
        const ProgramRun run =
            runProgram(test::binaryPath(), {"--window", "--now", "1992-03-05 09:05:07"}, dir_,
                       "timeout 30 env " + environment + kQuietLeakCheck);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("trafoc-window: no display to open the window on"))
            << run.err;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    }
}

TEST_F(WindowHandoverTest, HelperRefusesScriptsAndDumpsInOneLine) {
    const std::string helper =
        std::filesystem::path(test::binaryPath()).parent_path() / "trafoc-window";
    if (!std::filesystem::exists(helper)) GTEST_SKIP() << "trafoc-window is not built";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--keys", "\\r"}, "--keys is for scripted runs"},
        {{"--keys-file=k"}, "--keys-file is for scripted runs"},
        {{"--dump", "each"}, "--dump is for scripted runs"},
        {{"--dump-format", "png"}, "--dump-format is for scripted runs"},
        {{"--dump-dir", "x"}, "--dump-dir is for scripted runs"},
        {{"--now", "yesterday"}, "--now needs a real date and time"},
        {{"render-report", "a.prn", "-o", "a.pdf"}, "the window runs the dialogue only"},
    };
    for (const auto& [args, message] : cases) {
        const ProgramRun run = runProgram(helper, args, dir_, "env -u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(run.status, 2) << args.front();
        EXPECT_TRUE(run.err.starts_with("trafoc-window: " + message)) << run.err;
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
    }
}

}  // namespace
}  // namespace trafoc
