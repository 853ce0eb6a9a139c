// Printer faults through the built program: the worked 12 V, 1 A design reaches the main menu,
// choice 2 and RETURN print it to a target that fails. The fault stands on a screen of its own
// and says the report was not printed, RETURN brings the menu back with the design as it was,
// and the program ends normally. In a real terminal the operator then mends the printer and the
// next report comes out whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/printer_stream.h"
#include "platform/tmux_session.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::RunResult;
using test::splitLines;
using test::TempDir;
using test::waitFor;
using test::writeFile;

// Title RETURN, 220 V accepted, one secondary of 12 V and 1 A, core 10, 1.2 T, 3.2 A/mm2, wires
// shown, interleaving and reserve accepted, prescription and results: the main menu.
const std::string kMenuKeys = test::workedKeys("\r\r");
const std::string kNow = "1992-03-05 09:05:07";
// A stuck printer is given up after half a second here, not after the usual ten.
const std::string kShortTimeout = "0.5";

// The screen of a printer fault as the scripted run writes it: the message in the middle of
// row 10, the target and the reason in the middle of row 12 (cut to 78 characters) and the
// RETURN prompt on row 23 of the text screen, nothing else.
std::string_view faultMessage(PrinterFault fault) {
    switch (fault) {
        case PrinterFault::CannotOpen:
            return " Tiskarnu nelze otevrit ! ";
        case PrinterFault::DiskFull:
            return " Neni misto pro tisk, tisk nebyl dokoncen ! ";
        case PrinterFault::Timeout:
            return " Tiskarna neodpovida, tisk nebyl dokoncen ! ";
        case PrinterFault::CommandFailed:
            return " Tiskovy prikaz selhal, tisk nebyl dokoncen ! ";
        default:
            return " Chyba tiskarny, tisk nebyl dokoncen ! ";
    }
}

std::string faultScreen(PrinterFault fault, const std::string& detail) {
    const std::string_view text = faultMessage(fault);
    std::vector<std::string> rows(25);
    rows[9] = std::string((80 - text.size()) / 2, ' ') +
              std::string(text.substr(0, text.find_last_not_of(' ') + 1));
    const std::string shown = detail.substr(0, 78);
    rows[11] = std::string((80 - shown.size()) / 2, ' ') + shown;
    while (!rows[11].empty() && rows[11].back() == ' ') rows[11].pop_back();
    rows[22] = std::string(25, ' ') + " Dale klavesou <RETURN>";
    std::string screen;
    for (const auto& row : rows) screen += row + "\n";
    return screen;
}

RunResult runDesign(const std::string& keys, const std::string& printer, const std::string& dir) {
    return test::runBinary({"--keys", test::keyScript(keys), "--now", kNow, "--printer", printer,
                            "--printer-timeout", kShortTimeout},
                           {}, dir);
}

// The bytes a good printer receives for the worked design at kNow.
std::string goodReport() {
    TempDir dir;
    const RunResult printed = runDesign(kMenuKeys + "2\r", dir.file("good.prn"), dir.path());
    EXPECT_EQ(printed.status, 0) << printed.err;
    return readFile(dir.file("good.prn"));
}

// ---- scripted runs ----

struct FaultCase {
    const char* name;
    // Makes the faulty printer in the directory and gives the --printer target.
    std::function<std::string(const TempDir&)> target;
    PrinterFault fault;
    const char* reason;  // after the target on the fault screen
    // Looks at what the target holds afterwards (given the good report's bytes).
    std::function<void(const TempDir&, const std::string&)> check = nullptr;
    bool unprivileged = false;  // a superuser could write anything: run as nobody
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string readOnlyFile(const TempDir& dir) {
    const std::string path = dir.file("read-only.prn");
    writeFile(path, "kept\r\n");
    chmod(path.c_str(), 0444);
    return path;
}

const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        {"FullDevice", [](const TempDir&) { return std::string("/dev/full"); },
         PrinterFault::DiskFull, "No space left on device"},
        {"Directory", [](const TempDir& dir) { return dir.path(); }, PrinterFault::CannotOpen,
         "Is a directory"},
        {"MissingDirectory", [](const TempDir& dir) { return dir.file("no/such/dir/LPT1.prn"); },
         PrinterFault::CannotOpen, "No such file or directory"},
        {"ReadOnlyFile", readOnlyFile, PrinterFault::CannotOpen, "Permission denied",
         [](const TempDir& dir, const std::string&) {
             EXPECT_EQ(readFile(dir.file("read-only.prn")), "kept\r\n");
         },
         true},
        {"DeviceWithoutReader",
         [](const TempDir& dir) {
             const std::string path = dir.file("fifo");
             mkfifo(path.c_str(), 0600);
             return path;
         },
         PrinterFault::CannotOpen, "No such device or address"},
        {"CommandThatFails", [](const TempDir&) { return std::string("|exit 3"); },
         PrinterFault::CommandFailed, "ended with status 3"},
        {"CommandNotFound", [](const TempDir&) { return std::string("|/nonexistent/lpr"); },
         PrinterFault::CommandFailed, "ended with status 127"},
        // Ends well but takes nothing: nothing was printed.
        {"CommandThatReadsNothing", [](const TempDir&) { return std::string("|true"); },
         PrinterFault::WriteFailed, "ended before it took the whole report"},
        // Takes the first 100 bytes: a report cut short is not a printed report.
        {"CommandThatReadsPart",
         [](const TempDir& dir) { return "|head -c 100 > '" + dir.file("part") + "'"; },
         PrinterFault::WriteFailed, "ended before it took the whole report",
         [](const TempDir& dir, const std::string& good) {
             EXPECT_EQ(readFile(dir.file("part")), good.substr(0, 100));
         }},
        {"CommandThatNeverReads", [](const TempDir&) { return std::string("|sleep 30"); },
         PrinterFault::Timeout, "did not take the report and end within 0.5 s"},
        {"CommandThatNeverEnds",
         [](const TempDir& dir) { return "|cat > '" + dir.file("taken") + "'; exec sleep 30"; },
         PrinterFault::Timeout, "did not take the report and end within 0.5 s",
         [](const TempDir& dir, const std::string& good) {
             EXPECT_EQ(readFile(dir.file("taken")), good);  // every byte, but never finished
         }},
    };
    return cases;
}

class PrinterFaultTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }

    RunResult run(const FaultCase& c, const std::string& keys, const std::string& target) {
        if (!c.unprivileged || geteuid() != 0) return runDesign(keys, target, dir_.path());
        // The program under test may lie where nobody else may go: a copy in the case's own
        // directory, open to all, runs as the user nobody.
        const std::string program = dir_.file("trafoc");
        std::error_code copied;
        std::filesystem::copy_file(test::binaryPath(), program,
                                   std::filesystem::copy_options::overwrite_existing, copied);
        if (copied) ADD_FAILURE() << "cannot copy the program: " << copied.message();
        chmod(program.c_str(), 0755);
        chmod(dir_.path().c_str(), 0755);
        const RunResult result =
            test::runProgramAs(program, 65534, 65534,
                               {"--keys", test::keyScript(keys), "--now", kNow, "--printer", target,
                                "--printer-timeout", kShortTimeout},
                               dir_.path());
        if (result.status == 126)
            ADD_FAILURE() << "the program cannot run as an unprivileged user: " << result.err;
        return result;
    }

    TempDir dir_;
};

TEST_P(PrinterFaultTest, FaultStandsOnTheScreenAndTheMenuComesBack) {
    const FaultCase& c = GetParam();
    const std::string target = c.target(dir_);
    const std::string menu = test::scriptedScreen(kMenuKeys);

    // The keys run out at the fault's RETURN prompt: the screen written is the fault's.
    const auto start = std::chrono::steady_clock::now();
    const RunResult failed = run(c, kMenuKeys + "2\r", target);
    EXPECT_EQ(failed.status, 0) << failed.err;
    EXPECT_EQ(failed.out, faultScreen(c.fault, target + ": " + c.reason));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // the short time-out, not 10 s

    // RETURN: the menu, the same as before printing.
    const RunResult back = run(c, kMenuKeys + "2\r\r", target);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, menu);

    if (c.check) c.check(dir_, goodReport());
}

INSTANTIATE_TEST_SUITE_P(Targets, PrinterFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Printing again from the menu after a fault gives the whole report when the printer works, the
// same bytes as a first print: the fault left the design as it was. The command fails on its
// first run only.
TEST(PrinterFaultThenGoodPrint, SecondReportFromTheMenuIsWhole) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    const std::string good = goodReport();
    ASSERT_FALSE(good.empty());
    for (const char* firstRun : {"exit 3", "true", "head -c 100 > /dev/null", "sleep 30"}) {
        TempDir dir;
        const std::string command = "|if [ -e tried ]; then cat > second.prn; else : > tried; " +
                                    std::string(firstRun) + "; fi";
        const RunResult run = runDesign(kMenuKeys + "2\r\r2\r", command, dir.path());
        EXPECT_EQ(run.status, 0) << firstRun << ": " << run.err;
        EXPECT_EQ(run.out, test::scriptedScreen(kMenuKeys)) << firstRun;
        EXPECT_EQ(readFile(dir.file("second.prn")), good) << firstRun;
    }
}

// A PDF to a printer command is a report to that command: a command that takes part of it or
// fails is the fault a raw report would show, never "1 report sent".
TEST(PdfToACommand, ACommandThatDoesNotTakeItAllIsAPrinterFault) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    const struct {
        std::string target;
        PrinterFault fault;
        const char* reason;
    } cases[] = {
        {"|head -c 100 > cut.pdf", PrinterFault::WriteFailed,
         "ended before it took the whole report"},
        {"|true", PrinterFault::WriteFailed, "ended before it took the whole report"},
        {"|cat > /dev/null; exit 3", PrinterFault::CommandFailed, "ended with status 3"},
        {"|sleep 30", PrinterFault::Timeout, "did not take the report and end within 3.0 s"},
    };
    // Long enough for the helper to render the PDF also on a loaded machine under the
    // sanitizers, which the time-out of the other printer tests is not.
    const std::string helperTimeout = "3";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        TempDir dir;
        const RunResult run = test::runBinary(
            {"--keys", test::keyScript(kMenuKeys + "2\r"), "--now", kNow, "--printer", c.target,
             "--printer-format", "pdf", "--printer-timeout", helperTimeout},
            {}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, faultScreen(c.fault, c.target + ": " + c.reason));
        EXPECT_EQ(run.err.find("report sent"), std::string::npos) << run.err;
    }
    // The whole PDF to a command that takes it is one report sent.
    TempDir dir;
    const RunResult run =
        test::runBinary({"--keys", test::keyScript(kMenuKeys + "2\r"), "--now", kNow, "--printer",
                         "|cat > whole.pdf", "--printer-format", "pdf"},
                        {}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("whole.pdf")).substr(0, 5), "%PDF-");
    EXPECT_NE(run.err.find("1 report sent to |cat > whole.pdf"), std::string::npos) << run.err;
}

// A time-out is told to its last millisecond.
TEST(PrinterTimeout, IsShownAsGiven) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    for (const std::string seconds : {"0.001", "0.25", "0.5"}) {
        TempDir dir;
        const RunResult run =
            test::runBinary({"--keys", test::keyScript(kMenuKeys + "2\r"), "--now", kNow,
                             "--printer", "|sleep 30", "--printer-timeout", seconds},
                            {}, dir.path());
        EXPECT_EQ(run.out, faultScreen(PrinterFault::Timeout,
                                       "|sleep 30: did not take the report and end within " +
                                           seconds + " s"));
    }
}

// ---- in the terminal: the operator mends the printer between two reports ----

struct MendCase {
    const char* name;
    const char* target;  // as it stands in the program's arguments
    std::function<void(const std::string& dir)> breakPrinter;
    std::function<void(const std::string& dir)> mendPrinter;
    PrinterFault fault;
    const char* detail;   // the fault screen's second line
    const char* summary;  // the line at the end, for the one good report
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

// The command printer.sh in the run's directory, which the printer command "|sh printer.sh" runs.
void writeCommand(const std::string& dir, const std::string& text) {
    writeFile(dir + "/printer.sh", text + "\n");
}

const std::vector<MendCase>& mendCases() {
    static const std::vector<MendCase> cases = {
        {"Directory", "printer.prn",
         [](const std::string& dir) { mkdir((dir + "/printer.prn").c_str(), 0755); },
         [](const std::string& dir) { rmdir((dir + "/printer.prn").c_str()); },
         PrinterFault::CannotOpen, "printer.prn: Is a directory",
         "trafoc: 1 report appended to printer.prn"},
        {"FullDevice", "printer.prn",
         [](const std::string& dir) { symlink("/dev/full", (dir + "/printer.prn").c_str()); },
         [](const std::string& dir) { unlink((dir + "/printer.prn").c_str()); },
         PrinterFault::DiskFull, "printer.prn: No space left on device",
         "trafoc: 1 report appended to printer.prn"},
        {"CommandThatFails", "\"|sh printer.sh\"",
         [](const std::string& dir) { writeCommand(dir, "exit 3"); },
         [](const std::string& dir) { writeCommand(dir, "cat > printer.prn"); },
         PrinterFault::CommandFailed, "|sh printer.sh: ended with status 3",
         "trafoc: 1 report sent to |sh printer.sh"},
        {"CommandThatReadsNothing", "\"|sh printer.sh\"",
         [](const std::string& dir) { writeCommand(dir, "true"); },
         [](const std::string& dir) { writeCommand(dir, "cat > printer.prn"); },
         PrinterFault::WriteFailed, "|sh printer.sh: ended before it took the whole report",
         "trafoc: 1 report sent to |sh printer.sh"},
        {"CommandThatNeverReads", "\"|sh printer.sh\"",
         [](const std::string& dir) { writeCommand(dir, "sleep 30"); },
         [](const std::string& dir) { writeCommand(dir, "cat > printer.prn"); },
         PrinterFault::Timeout, "|sh printer.sh: did not take the report and end within 0.5 s",
         "trafoc: 1 report sent to |sh printer.sh"},
    };
    return cases;
}

class PrinterMendedTest : public test::TmuxFixture,
                          public ::testing::WithParamInterface<MendCase> {};

TEST_P(PrinterMendedTest, FaultShowsThenTheNextReportIsWhole) {
    const MendCase& c = GetParam();
    const std::string good = goodReport();
    const std::string menu = test::scriptedScreen(kMenuKeys);
    c.breakPrinter(dir_.path());
    start(80, 30, "xterm-256color",
          "--now \"" + kNow + "\" --printer " + c.target + " --printer-timeout " + kShortTimeout);
    ASSERT_TRUE(waitFor([&] { return titleShown(); })) << paneText();

    typeText(kMenuKeys);
    ASSERT_TRUE(waitFor([&] { return paneShows(menu); })) << paneText();
    typeText("2\r");
    ASSERT_TRUE(waitFor([&] { return paneShows(faultScreen(c.fault, c.detail)); })) << paneText();

    c.mendPrinter(dir_.path());
    typeText("\r");
    ASSERT_TRUE(waitFor([&] { return paneShows(menu); })) << paneText();
    typeText("2\r");
    ASSERT_TRUE(waitFor([&] { return readFile(dir_.file("printer.prn")) == good; }))
        << readFile(dir_.file("printer.prn")).size() << " bytes printed";
    ASSERT_TRUE(waitFor([&] { return paneShows(menu); })) << paneText();

    typeText("5");
    EXPECT_EQ(exitStatus(), "0");
    expectTerminalGivenBack({c.summary});
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterMendedTest, ::testing::ValuesIn(mendCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc
