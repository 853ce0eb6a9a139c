// Every kind of writer ended by Ctrl-C, SIGTERM or SIGHUP while its temporary file exists and
// its helper is at work, through the built program: no temporary file is left, the helper has
// ended by the time the program has, and so no file appears after the program's end.
//
// The helpers beside a copy of the program stand in for trafoc-render and take their time, so
// that the signal comes while they work; each removes its own temporary file on SIGTERM, as
// trafoc-render does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The worked design to the main menu, then "2\r" prints its report.
const std::string kPrintKeys = "\\ra1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\raa\\r\\r2\\r";

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Whether process `pid` runs: it exists and has not ended (one that has ended may wait a
// moment for the process that reaps it).
bool stillRuns(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' &&
           stat[close + 2] != 'X';
}

// A stand-in for trafoc-render: notes its process number in `started`, makes a temporary file
// beside its output (the last argument) that it removes on SIGTERM, takes 30 s, and then
// writes its output.
std::string slowHelper(const std::string& started) {
    return "#!/bin/sh\n"
           "for a in \"$@\"; do out=$a; done\n"
           "tmp=$(mktemp \"$(dirname \"$out\")/.trafoc-XXXXXX\") || exit 1\n"
           "trap 'rm -f \"$tmp\"; exit 143' TERM\n"
           "cat > \"$tmp\"\n"
           "echo $$ > '" +
           started + ".new' && mv '" + started + ".new' '" + started +
           "'\n"
           "sleep 30 & wait $!\n"
           "mv \"$tmp\" \"$out\"\n";
}

struct WriterCase {
    const char* name;
    // The command line, given the test's folder.
    std::function<std::vector<std::string>(const TempDir&)> args;
    int signal = SIGTERM;
    // The helper's output: where nothing may appear.
    const char* output = "out";
    // The signal comes once the printer command has begun instead of the helper.
    bool waitsForTheCommand = false;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> calcPicture(const TempDir& dir, const char* format) {
    return {"calc", "--secondary", "12:1", "--core", "10",           "--flux",
            "1.2",  "--format",    format, "-o",     dir.file("out")};
}

const std::vector<WriterCase>& writerCases() {
    static const std::vector<WriterCase> cases = {
        {"CalcPng", [](const TempDir& d) { return calcPicture(d, "png"); }},
        {"CalcPdfCtrlC", [](const TempDir& d) { return calcPicture(d, "pdf"); }, SIGINT},
        {"CalcPngHangUp", [](const TempDir& d) { return calcPicture(d, "png"); }, SIGHUP},
        {"SweepPdf",
         [](const TempDir& d) {
             return std::vector<std::string>{"sweep",    "--secondary", "12:1", "--core",
                                             "10",       "--vary",      "flux", "1:1.2:0.1",
                                             "--format", "pdf",         "-o",   d.file("out")};
         }},
        // The dialogue's printer: a PDF file rendered by the helper beside its target.
        {"DialoguePdfPrinterFile",
         [](const TempDir& d) {
             return std::vector<std::string>{"--keys", kPrintKeys,  "--printer-format",
                                             "pdf",    "--printer", d.file("out")};
         }},
        // A PDF to a printer command: the program's own temporary file holds the PDF while the
        // command takes its time.
        {"DialoguePdfPrinterCommand",
         [](const TempDir& d) {
             return std::vector<std::string>{
                 "--keys",
                 kPrintKeys,
                 "--printer-format",
                 "pdf",
                 "--printer",
                 "|echo $$ > '" + d.file("started") + "'; sleep 30; cat > '" + d.file("out") + "'"};
         },
         SIGTERM, "out", true},
    };
    return cases;
}

class EndingSignalFiles : public ::testing::TestWithParam<WriterCase> {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
        fs::create_directories(dir_.file("tmp"));
        fs::create_directories(dir_.file("bin"));
        ::setenv("TMPDIR", dir_.file("tmp").c_str(), 1);
        // A copy of the program, which finds its helpers beside it.
        const std::string program = dir_.file("bin/trafoc");
        fs::copy_file(test::binaryPath(), program);
        const std::string real =
            (fs::path(test::binaryPath()).parent_path() / "trafoc-render").string();
        const std::string helper = dir_.file("bin/trafoc-render");
        if (GetParam().waitsForTheCommand) {
            // The real helper renders the PDF that the command then takes.
            writeFile(helper, "#!/bin/sh\nexec '" + real + "' \"$@\"\n");
        } else {
            writeFile(helper, slowHelper(dir_.file("started")));
        }
        ::chmod(helper.c_str(), 0755);
        ::setenv("TRAFOC_BINARY", program.c_str(), 1);
    }

    TempDir dir_;
};

TEST_P(EndingSignalFiles, NoTemporaryFileAndNothingAfterTheEnd) {
    const WriterCase& c = GetParam();
    const int null = ::open("/dev/null", O_RDWR);
    test::RunningProgram program(c.args(dir_), null, null, null);
    ::close(null);
    const std::string started = dir_.file("started");
    ASSERT_TRUE(test::waitFor([&] { return fs::exists(started) && !readFile(started).empty(); }))
        << "the helper or the command never started";
    const pid_t worker = std::stoi(readFile(started));
    ::kill(program.pid(), c.signal);
    EXPECT_EQ(program.exitStatus(20s), 128 + c.signal);
    // The helper (or the printer command) has ended with the program: nothing it would write
    // can appear any more.
    EXPECT_FALSE(stillRuns(worker));
    EXPECT_FALSE(fs::exists(dir_.file(c.output)));
    EXPECT_EQ(filesIn(dir_.file("tmp")), std::vector<std::string>{});
    std::vector<std::string> left;
    for (const std::string& name : filesIn(dir_.path()))
        if (name.rfind(".trafoc-", 0) == 0) left.push_back(name);
    EXPECT_EQ(left, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Writers, EndingSignalFiles, ::testing::ValuesIn(writerCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
