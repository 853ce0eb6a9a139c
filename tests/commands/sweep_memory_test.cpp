// The memory of a sweep through the built program: each row is written as its design is
// evaluated, so a sweep of many values takes no more memory than one of few, as CSV and as JSON.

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

TEST(SweepMemory, ManyValuesTakeNoMoreThanFew) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own memory is not the program's";
#endif
    // 1,000 values against 100,000 (CSV) and 20,000 (JSON): rows kept in memory would add
    // some 6 MB and 40 MB; the peaks may differ by what the allocator rounds, well below 1 MiB.
    struct Case {
        const char* format;
        const char* fewStep;
        const char* manyStep;
    };
    for (const Case& c : {Case{"csv", "0.001", "0.00001"}, Case{"json", "0.001", "0.00005"}}) {
        SCOPED_TRACE(c.format);
        const auto peak = [&](const char* step) {
            return peakResidentKiB({"sweep", "--secondary", "12:1", "--core", "10", "--vary",
                                    "flux", std::string("0.700001:1.7:") + step, "--format",
                                    c.format});
        };
        const long few = peak(c.fewStep);
        const long many = peak(c.manyStep);
        ASSERT_GT(few, 0);
        ASSERT_GT(many, 0);
        EXPECT_LT(many - few, 1024) << few << " KiB for few values, " << many << " KiB for many";
    }
}

}  // namespace
}  // namespace trafoc
