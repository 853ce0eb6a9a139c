// `trafoc render-report`: a saved printer stream as PDF, PNG pages or text, through the built
// program, and the same page as the PDF the dialogue prints with --printer-format pdf.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::outputOf;
using test::readFile;
using test::runBinary;
using test::RunResult;
using test::TempDir;

const std::string kPrintKeys = test::keyScript(test::workedKeys("\r\r2\r5"));
const std::string kNow = "1992-03-05 09:05:07";

class RenderReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
        // The worked design's raw report in LPT1.prn.
        const RunResult printed = runBinary({"--keys", kPrintKeys, "--now", kNow}, {}, dir_.path());
        ASSERT_EQ(printed.status, 0) << printed.err;
        raw_ = readFile(dir_.file("LPT1.prn"));
        ASSERT_FALSE(raw_.empty());
    }
    RunResult render(const std::vector<std::string>& args, const std::string& input = {}) {
        std::vector<std::string> all{"render-report"};
        all.insert(all.end(), args.begin(), args.end());
        return runBinary(all, input, dir_.path());
    }
    TempDir dir_;
    std::string raw_;
};

// The page of the saved stream is the page the dialogue printed as PDF: the same text at the
// same places, and the same picture.
TEST_F(RenderReportTest, PdfIsThePagePrintedAsPdf) {
    const RunResult rendered = render({"LPT1.prn", "-o", "report.pdf"});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(rendered.out, "");
    const RunResult printed = runBinary({"--keys", kPrintKeys, "--now", kNow, "--printer-format",
                                         "pdf", "--printer", "printed.pdf"},
                                        {}, dir_.path());
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string d = "'" + dir_.path() + "/";
    const std::string fromFile = outputOf("pdftotext -layout " + d + "report.pdf' -");
    EXPECT_NE(fromFile.find("Trafo C"), std::string::npos) << fromFile;
    EXPECT_EQ(fromFile, outputOf("pdftotext -layout " + d + "printed.pdf' -"));
    outputOf("pdftoppm -png -r 40 " + d + "report.pdf' " + d + "a' && pdftoppm -png -r 40 " + d +
             "printed.pdf' " + d + "b'");
    const std::string pageA = readFile(dir_.file("a-1.png"));
    ASSERT_FALSE(pageA.empty());
    EXPECT_EQ(pageA, readFile(dir_.file("b-1.png")));
}

TEST_F(RenderReportTest, TextToAFileAndToStandardOutput) {
    const RunResult toFile = render({"LPT1.prn", "-o", "report.txt"});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    const std::string text = readFile(dir_.file("report.txt"));
    EXPECT_NE(text.find("  Typ jadra C                 12 005\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);

    const RunResult toOutput = render({"-", "-o", "-", "--format", "text"}, raw_);
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, text);
    // The text of the dialogue's --printer-format text is the same.
    ASSERT_EQ(runBinary({"--keys", kPrintKeys, "--now", kNow, "--printer-format", "text"}, {},
                        dir_.path())
                  .status,
              0);
    EXPECT_EQ(readFile(dir_.file("LPT1.txt")), text);
}

// A shorter stream after a longer one into the same pages: the pages of the earlier run are
// left as they were, and the line says which pages this run wrote.
TEST_F(RenderReportTest, PngPagesOfAShorterRunSayHowManyWereWritten) {
    test::writeFile(dir_.file("three.prn"), raw_ + raw_ + raw_);
    const RunResult three = render({"three.prn", "-o", "page.png", "--dpi", "30"});
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.err, "");
    const std::string second = readFile(dir_.file("page-002.png"));
    test::writeFile(dir_.file("blank.prn"), "\f");
    const RunResult one = render({"blank.prn", "-o", "page.png", "--dpi", "30"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err,
              "trafoc-render: 1 page written (page-001.png); page-002.png and any after it are "
              "from an earlier run\n");
    EXPECT_NE(readFile(dir_.file("page-001.png")), second);
    EXPECT_EQ(readFile(dir_.file("page-002.png")), second);
    EXPECT_TRUE(std::filesystem::exists(dir_.file("page-003.png")));
}

TEST_F(RenderReportTest, PngPagesAndThePageLimit) {
    test::writeFile(dir_.file("three.prn"), raw_ + raw_ + raw_);
    const RunResult pages = render({"three.prn", "-o", "page.png", "--dpi", "30"});
    ASSERT_EQ(pages.status, 0) << pages.err;
    for (const char* name : {"page-001.png", "page-002.png", "page-003.png"})
        EXPECT_EQ(readFile(dir_.file(name)).substr(1, 3), "PNG") << name;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("page-004.png")));

    // More pages than allowed: the pages up to the limit, one line, status 3.
    for (const char* out : {"limited.txt", "limited.pdf"}) {
        const RunResult limited = render({"three.prn", "-o", out, "--max-pages", "2"});
        EXPECT_EQ(limited.status, 3) << out;
        EXPECT_EQ(test::splitLines(limited.err).size(), 1u) << limited.err;
        EXPECT_NE(limited.err.find("more than 2 pages"), std::string::npos) << limited.err;
    }
    // One page: "page", not "1 pages", from the program and from its helper alike.
    for (const char* out : {"one.txt", "one.pdf"}) {
        const RunResult one = render({"three.prn", "-o", out, "--max-pages", "1"});
        EXPECT_EQ(one.status, 3) << out;
        EXPECT_NE(one.err.find(": more than 1 page, stopped after page 1 (--max-pages)\n"),
                  std::string::npos)
            << one.err;
    }
    const RunResult help = test::runBinary({"render-report", "--help"});
    EXPECT_EQ(test::splitLines(help.out).front(), "Usage: trafoc render-report [OPTIONS] IN");
    EXPECT_EQ(readFile(dir_.file("limited.txt")).find('\f'),
              readFile(dir_.file("limited.txt")).rfind('\f'));
    EXPECT_NE(outputOf("pdfinfo '" + dir_.file("limited.pdf") + "'").find("Pages:           2"),
              std::string::npos);
}

TEST_F(RenderReportTest, FailuresAreOneLineAndLeaveNoFile) {
    const RunResult missing = render({"missing.prn", "-o", "x.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "trafoc: missing.prn: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("x.txt")));

    const RunResult folder = render({"LPT1.prn", "-o", "no/such/x.txt"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(test::splitLines(folder.err).size(), 1u) << folder.err;

    // A former output stays as it was when the new one cannot be made.
    test::writeFile(dir_.file("old.txt"), "former");
    EXPECT_EQ(render({"missing.prn", "-o", "old.txt"}).status, 1);
    EXPECT_EQ(readFile(dir_.file("old.txt")), "former");
}

// An output file on a device without room is told apart from other failures (status 4), in
// every format, as the printer's "no room" fault needs it; a full standard output is status 1,
// as for every command.
TEST_F(RenderReportTest, NoRoomForTheOutputIsStatus4) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* format : {"text", "pdf"}) {
        SCOPED_TRACE(format);
        const RunResult full = render({"LPT1.prn", "-o", "/dev/full", "--format", format});
        EXPECT_EQ(full.status, 4);
        EXPECT_EQ(full.err.substr(full.err.find(": ") + 2), "/dev/full: No space left on device\n");
    }
}

// Without the helper beside it, PDF and PNG are one line naming the helper, status 2; text
// needs no helper.
TEST_F(RenderReportTest, MissingHelperIsNamed) {
    const std::string alone = dir_.file("alone");
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(test::binaryPath(), alone + "/trafoc");
    const std::string cd = "cd '" + dir_.path() + "' && ";
    const std::string pdf =
        outputOf(cd + "alone/trafoc render-report LPT1.prn -o r.pdf 2>&1; echo $?");
    EXPECT_EQ(test::splitLines(pdf).size(), 2u) << pdf;
    EXPECT_NE(pdf.find("trafoc-render"), std::string::npos) << pdf;
    EXPECT_TRUE(pdf.ends_with("\n2\n")) << pdf;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("r.pdf")));
    EXPECT_EQ(outputOf(cd + "alone/trafoc render-report LPT1.prn -o r.txt 2>&1; echo $?"), "0\n");
}

}  // namespace
}  // namespace trafoc
