// A printed report through the built program: the worked 12 V, 1 A design is printed from the
// main menu in a scripted run, to the default target, a named file and a command.

#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::readFile;
using test::runBinary;
using test::RunResult;
using test::TempDir;

// Title RETURN, 220 V accepted, one secondary of 12 V and 1 A, core 10, 1.2 T, 3.2 A/mm2, wires
// shown, interleaving and reserve accepted, prescription and results, then menu choice 2 and
// the RETURN that starts the printer.
const std::string kPrintKeys = test::keyScript(test::workedKeys("\r\r2\r"));
const std::string kNow = "1992-03-05 09:05:07";

class PrintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
    RunResult print(std::vector<std::string> printerArgs) {
        std::vector<std::string> args{"--keys", kPrintKeys, "--now", kNow};
        args.insert(args.end(), printerArgs.begin(), printerArgs.end());
        return runBinary(args, {}, dir_.path());
    }
    TempDir dir_;
};

TEST_F(PrintingTest, DefaultTargetIsLpt1PrnAppendedInTheCurrentDirectory) {
    const RunResult first = print({});
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string report = readFile(dir_.file("LPT1.prn"));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.substr(0, 4), "\x1b@\r\n");
    // The title line carries the date and time --now gave.
    EXPECT_NE(report.find("\x0e 05-03-1992    Trafo C     09:05:07\r\n"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 4), "\x1b@\r\n");

    const RunResult second = print({});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(readFile(dir_.file("LPT1.prn")), report + report);
}

TEST_F(PrintingTest, NamedFileAndCommandGetTheSameBytes) {
    ASSERT_EQ(print({}).status, 0);
    const std::string report = readFile(dir_.file("LPT1.prn"));

    const std::string named = dir_.file("fx80.prn");
    EXPECT_EQ(print({"--printer", named}).status, 0);
    EXPECT_EQ(readFile(named), report);

    const std::string piped = dir_.file("piped");
    EXPECT_EQ(print({"--printer=|cat > '" + piped + "'"}).status, 0);
    EXPECT_EQ(readFile(piped), report);
}

TEST_F(PrintingTest, PrinterFaultKeepsTheProgramRunning) {
    // The dialogue reports the full device and goes on; the run ends with the keys as usual.
    const RunResult full = print({"--printer", "/dev/full"});
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(test::splitLines(full.out).size(), 25u);
    EXPECT_NE(full.out, print({"--printer", dir_.file("ok.prn")}).out);
}

}  // namespace
}  // namespace trafoc
