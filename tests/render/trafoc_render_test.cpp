// The trafoc-render helper run as a program (TRAFOC_BINARY points at it).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/page_text.h"
#include "render/stream_fixtures.h"
#include "support/run_binary.h"

namespace trafoc::test {
namespace {

// Judges the program from outside, by its exit status, its standard output and error, and the
// files it leaves in a folder. The expected text comes from renderText called in the test's own
// process, so the program is held to the same result as the code called directly. The statuses
// kept apart are 0 for success, 1 for a file that cannot be opened or read, 2 for a wrong command
// line, 3 for the page limit and 4 for a full device. GoogleTest builds a new fixture for each
// test, so files carry over between the steps of one test but not between tests.
class TrafocRender : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a missing program gives
        // skipped tests and not failed ones.
        if (binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    }

    // The one line of a message on standard error, and nothing else.
    static void expectOneLine(const RunResult& result, std::string_view part) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // rfind from position 0 can match only at the very start, which makes this a prefix check.
        EXPECT_EQ(result.err.rfind("trafoc-render: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    }

    static std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives entries in no set order; the exact comparisons in the tests
        // need a sorted list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
};

TEST_F(TrafocRender, PrinterCommandTakesTheStreamOnStandardInput) {
    const std::string report = workedReport();
    const RunResult toFile = runBinary({"--format", "pdf", "-o", dir_.file("report.pdf")}, report);
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(readFile(dir_.file("report.pdf")).substr(0, 5), "%PDF-");
    // The whole folder is compared, so a temporary file left beside the report would fail here
    // too.
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"report.pdf"});

    // The name "-" has no ending to tell the format from, so --format has to be given.
    const RunResult toOutput = runBinary({"--format", "pdf", "-o", "-"}, report);
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out.substr(0, 5), "%PDF-");

    const RunResult text = runBinary({"-", "--format", "text", "-o", "-"}, report + report);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, renderText(bytesOf(report + report)));
}

TEST_F(TrafocRender, SavedStreamGivesThePagesAndFormatFollowsTheName) {
    const std::string report = workedReport();
    writeFile(dir_.file("LPT1.prn"), report + report);
    // No --format here: the ending .png chooses it. Two reports make two pages, so page.png
    // becomes page-001.png and page-002.png, and no file bears the plain name.
    const RunResult png = runBinary({dir_.file("LPT1.prn"), "-o", dir_.file("page.png")});
    EXPECT_EQ(png.status, 0) << png.err;
    const RunResult text = runBinary({dir_.file("LPT1.prn"), "-o", dir_.file("report.txt")});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(filesIn(dir_.path()),
              (std::vector<std::string>{"LPT1.prn", "page-001.png", "page-002.png", "report.txt"}));
    // A PNG file begins with a byte that is not text; the letters follow it, hence the start at 1.
    EXPECT_EQ(readFile(dir_.file("page-002.png")).substr(1, 3), "PNG");
    EXPECT_EQ(readFile(dir_.file("report.txt")), renderText(bytesOf(report + report)));
}

TEST_F(TrafocRender, RunawayStreamStopsAtTheLimitWithStatus3) {
    const std::string report = workedReport();
    const RunResult limited =
        runBinary({"--format", "text", "-o", dir_.file("r.txt"), "--max-pages", "2"},
                  report + report + report);
    // Three pages against a limit of 2 is a failure, yet the pages before the limit are still
    // written and kept.
    EXPECT_EQ(limited.status, 3);
    expectOneLine(limited, "more than 2 pages");
    const std::string text = readFile(dir_.file("r.txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);  // the two pages that fit

    // The limit itself is allowed: three pages with --max-pages 3 succeed, and the same r.txt is
    // written over.
    const RunResult fits =
        runBinary({"--format", "text", "-o", dir_.file("r.txt"), "--max-pages", "3"},
                  report + report + report);
    EXPECT_EQ(fits.status, 0) << fits.err;

    // A stream of nothing but line feeds runs past the default 1000 pages.
    const RunResult feeds = runBinary({"--format", "pdf", "-o", dir_.file("feeds.pdf")},
                                      std::string(1001 * 66 + 1, '\n') + "x");
    // The input holds 1001 * 66 + 1 = 66067 line feeds; at 66 lines a page the "x" falls well
    // after page 1000.
    EXPECT_EQ(feeds.status, 3);
    expectOneLine(feeds, "more than 1000 pages");
}

TEST_F(TrafocRender, WrongCommandLineIsOneLineAndStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string_view message;
    };
    // Each message is only a part to be found in the line, enough to show which option or name was
    // refused.
    const std::vector<Case> cases = {
        {{}, "--output is required"},
        {{"-o", "report"}, "give --format"},
        {{"-o", "-"}, "give --format"},
        {{"--format", "png", "-o", "-"}, "PNG pages need a file name"},
        {{"--format", "tiff", "-o", "x"}, "--format"},
        {{"--paper", "a3", "-o", "x.pdf"}, "--paper"},
        {{"--dpi", "5", "-o", "x.png"}, "--dpi"},
        {{"--dpi", "150", "-o", "x.pdf"}, "--dpi is for --format png"},
        {{"--paper", "letter", "-o", "x.txt"}, "--paper is for"},
        {{"--max-pages", "0", "-o", "x.pdf"}, "--max-pages"},
        {{"--max-pages", "many", "-o", "x.pdf"}, "--max-pages"},
        {{"--colour", "-o", "x.pdf"}, "--colour"},
        {{"a.prn", "b.prn", "-o", "x.pdf"}, "b.prn"},
    };
    for (const Case& c : cases) {
        // The cases use relative names such as x.pdf, so the run is given the test's folder, where
        // the check after the loop looks for them.
        const RunResult result = runBinary(c.args, "", dir_.path());
        // Status 2 even where a.prn does not exist: the command line is judged before a missing
        // input could give status 1.
        EXPECT_EQ(result.status, 2) << testing::PrintToString(c.args) << result.err;
        expectOneLine(result, c.message);
    }
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{});
}

TEST_F(TrafocRender, HelpAndVersion) {
    const RunResult help = runBinary({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--output", "--format", "--paper", "--dpi", "--max-pages"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
    }
    const RunResult version = runBinary({"--version"});
    EXPECT_EQ(version.status, 0);
    // Compared whole, so nothing but the version and a line end may be printed.
    EXPECT_EQ(version.out, std::string(TRAFOC_VERSION) + "\n");
}

TEST_F(TrafocRender, FailureLeavesTheFormerOutputAsItWas) {
    // Known contents stand in both outputs beforehand, so emptying or replacing either by a failed
    // run would show.
    writeFile(dir_.file("report.pdf"), "the former report");
    writeFile(dir_.file("report.txt"), "the former text");
    std::filesystem::create_directory(dir_.file("folder"));

    const RunResult missing = runBinary({dir_.file("none.prn"), "-o", dir_.file("report.pdf")});
    EXPECT_EQ(missing.status, 1);
    expectOneLine(missing, "none.prn: No such file or directory");

    // A folder cannot be read as a stream: the output started is thrown away.
    const RunResult unreadable = runBinary({dir_.file("folder"), "-o", dir_.file("report.txt")});
    EXPECT_EQ(unreadable.status, 1);
    expectOneLine(unreadable, "folder: Is a directory");

    const RunResult noFolder = runBinary({"-o", dir_.file("none/report.pdf")}, workedReport());
    EXPECT_EQ(noFolder.status, 1);
    expectOneLine(noFolder, "none/report.pdf: No such file or directory");

    EXPECT_EQ(readFile(dir_.file("report.pdf")), "the former report");
    EXPECT_EQ(readFile(dir_.file("report.txt")), "the former text");
    // Also shows that the missing folder "none" was not created and no partial output stayed
    // behind.
    EXPECT_EQ(filesIn(dir_.path()),
              (std::vector<std::string>{"folder", "report.pdf", "report.txt"}));
}

TEST_F(TrafocRender, DeviceIsWrittenInPlaceAndItsFaultTold) {
    struct stat info {};
    if (::stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
    const RunResult full = runBinary({"--format", "pdf", "-o", "/dev/full"}, workedReport());
    EXPECT_EQ(full.status, 4);  // no room, told apart from other failures
    expectOneLine(full, "/dev/full: No space left on device");
    // ASSERT, because after a failed stat info would still hold the first reading and the next
    // check would pass on it.
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));  // still the device, not a file put in its place
}

TEST_F(TrafocRender, ReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    writeFile(dir_.file("old.txt"), "x");
    ::chmod(dir_.file("old.txt").c_str(), 0640);
    EXPECT_EQ(runBinary({"-o", dir_.file("old.txt")}, workedReport()).status, 0);
    struct stat info {};
    ASSERT_EQ(::stat(dir_.file("old.txt").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. Under a umask of 022 a new
    // file would have 0644, so 0640 shows the old mode was kept.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    EXPECT_EQ(runBinary({"-o", dir_.file("new.txt")}, workedReport()).status, 0);
    ASSERT_EQ(::stat(dir_.file("new.txt").c_str(), &info), 0);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With 022 the
    // expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

}  // namespace
}  // namespace trafoc::test
