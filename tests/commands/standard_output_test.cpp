// Standard output that cannot take the text, through the built programs: a pipe nobody reads
// and a full device are one line on standard error and status 1, never a silent death by
// SIGPIPE or a success.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::RunningProgram;
using test::TempDir;

// The program (trafoc, or a helper beside it) with standard output `out`: its status and
// standard error.
std::pair<int, std::string> runInto(const std::string& program,
                                    const std::vector<std::string>& args, int out,
                                    const TempDir& dir) {
    // Kept so that the variable can be put back: it is pointed at the wanted program for one run,
    // because the runner is given arguments but no program name.
    const std::string trafoc = test::binaryPath();
    const std::string path =
        (std::filesystem::path(trafoc).parent_path() / std::filesystem::path(program)).string();
    ::setenv("TRAFOC_BINARY", path.c_str(), 1);
    // The same file serves every case; truncating it on opening keeps the previous case's message
    // from being counted again.
    const std::string errPath = dir.file("err");
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int status = -1;
    {
        // The inner block ends the runner's life before the descriptor is closed, the variable
        // restored and the file read, so the message is complete by then. A program gets 60
        // seconds to finish.
        RunningProgram running(args, -1, out, err);
        status = running.exitStatus(std::chrono::seconds(60));
    }
    ::close(err);
    ::setenv("TRAFOC_BINARY", trafoc.c_str(), 1);
    return {status, test::readFile(errPath)};
}

TEST(StandardOutput, AClosedPipeOrAFullDeviceIsOneLineAndStatus1) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    TempDir dir;
    test::writeFile(dir.file("report.prn"), "Hello\r\n\f");
    // Covers the different ways of writing: results, help, version, a report as text and as PDF,
    // and the helper program. Short texts can sit in a buffer until the last flush, so a failure
    // there has to be noticed as well.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"trafoc", {"calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2"}},
        {"trafoc", {"search", "--secondary", "12:1", "--cores", "9-11"}},
        {"trafoc", {"sweep", "--secondary", "12:1", "--core", "10", "--vary", "flux", "1:1.5:0.1"}},
        {"trafoc", {"calc", "--help"}},
        {"trafoc", {"search", "--help"}},
        {"trafoc", {"sweep", "--help"}},
        {"trafoc", {"--help"}},
        {"trafoc", {"--version"}},
        {"trafoc", {"render-report", dir.file("report.prn"), "-o", "-", "--format", "text"}},
        {"trafoc", {"render-report", dir.file("report.prn"), "-o", "-", "--format", "pdf"}},
        {"trafoc-render", {"--help"}},
        {"trafoc-render", {"--version"}},
    };
    for (const auto& [program, args] : cases) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE(program + " " + args.front() + " " + args.back() +
                         (full ? " > /dev/full" : " | closed"));
            int out = -1;
            if (full) {
                // This device opens normally but fails every write for lack of space.
                out = ::open("/dev/full", O_WRONLY);
            } else {
                // The read end is closed before the program starts, so the pipe has no reader from
                // the first write on and the outcome does not depend on timing.
                int ends[2];
                ASSERT_EQ(::pipe(ends), 0);
                ::close(ends[0]);
                out = ends[1];
            }
            ASSERT_GE(out, 0);
            // The descriptor stays with the test, which closes it after each run.
            const auto [status, err] = runInto(program, args, out, dir);
            ::close(out);
            EXPECT_EQ(status, 1) << err;
            EXPECT_EQ(test::splitLines(err).size(), 1u) << err;
        }
    }
}

}  // namespace
}  // namespace trafoc
