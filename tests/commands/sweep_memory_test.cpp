// The memory of the longest sweep through the built program: a million values as CSV and as
// JSON, each row written as its design is evaluated, in steady memory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

// The largest resident set (in KiB) of the program under test run with `args`, its output
// thrown away; -1 when it did not end normally (0: some design fits, 3: none does).
long peakResidentKiB(const std::vector<std::string>& args) {
    std::vector<std::string> argvText{test::binaryPath()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) return -1;
    return usage.ru_maxrss;
}

TEST(SweepMemory, AMillionValuesStayUnder32MiB) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own memory is not the program's";
#endif
    // The documented maximum of a sweep: 1 000 000 values.
    const std::vector<std::string> sweep = {
        "sweep", "--secondary", "12:1", "--core", "10", "--vary", "flux", "0.700001:1.7:0.000001"};
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = sweep;
        args.insert(args.end(), {"--format", format});
        const long peak = peakResidentKiB(args);
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak, 32 * 1024);
    }
}

}  // namespace
}  // namespace trafoc
