// The report as PDF and as plain text on the printer targets (--printer-format), through the
// built program, and the line on standard error that says where the reports of a run went.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
using test::writeFile;

// The worked design to the main menu; "2\r" then prints it, "\r" leaves a fault screen, "5"
// ends the dialogue.
const std::string kMenuKeys = test::keyScript(test::workedKeys("\r\r"));
const std::string kPrint = "2\\r";
const std::string kNow = "1992-03-05 09:05:07";

int pdfPages(const std::string& path) {
    const std::string info = outputOf("pdfinfo '" + path + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string helperBesideTheProgram() {
    return std::filesystem::path(test::binaryPath()).parent_path() / "trafoc-render";
}

class PrinterFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
    RunResult print(const std::string& keys, std::vector<std::string> more,
                    const std::string& program = {}) {
        std::vector<std::string> args{"--keys", keys, "--now", kNow};
        args.insert(args.end(), more.begin(), more.end());
        if (program.empty()) return runBinary(args, {}, dir_.path());
        // A copy of the program in a folder of its own, beside the helpers given there.
        std::string command = "cd '" + dir_.path() + "' && '" + program + "'";
        for (const auto& arg : args) command += " '" + arg + "'";
        RunResult result;
        result.out = outputOf(command + " 2>" + dir_.file("stderr"));
        result.err = readFile(dir_.file("stderr"));
        return result;
    }
    // The program copied into `folder`, where it looks for its helpers first.
    std::string programIn(const std::string& folder) {
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/trafoc";
        std::filesystem::copy_file(test::binaryPath(), program,
                                   std::filesystem::copy_options::overwrite_existing);
        return program;
    }
    TempDir dir_;
};

TEST_F(PrinterFormatTest, PdfFileHoldsEveryReportOfTheRunOneAPage) {
    const std::string pdf = dir_.file("report.pdf");
    const RunResult once =
        print(kMenuKeys + kPrint + "5", {"--printer-format", "pdf", "--printer", pdf});
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(once.err, "trafoc: 1 report written to " + pdf + "\n");
    EXPECT_EQ(pdfPages(pdf), 1);
    const std::string text = outputOf("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("05-03-1992"), std::string::npos) << text;
    EXPECT_NE(text.find("Rezerva v okenku"), std::string::npos) << text;

    // A new run rewrites the file with its own reports.
    const RunResult twice =
        print(kMenuKeys + kPrint + kPrint + "5", {"--printer-format", "pdf", "--printer", pdf});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(twice.err, "trafoc: 2 reports written to " + pdf + "\n");
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(count(outputOf("pdftotext '" + pdf + "' -"), "Rezerva v okenku"), 2u);
}

// The helper fails on its second run only: the second report is a fault, and the file still
// holds the first; the third report joins it.
TEST_F(PrinterFormatTest, PdfFileAfterAPrinterFaultHoldsTheEarlierGoodReports) {
    const std::string bin = dir_.file("bin");
    const std::string program = programIn(bin);
    writeFile(bin + "/trafoc-render", "#!/bin/sh\nn=$(cat '" + dir_.file("runs") +
                                          "' 2>/dev/null || echo 0)\n" +
                                          "n=$((n + 1)); echo $n > '" + dir_.file("runs") + "'\n" +
                                          "[ $n -eq 2 ] && { cat > /dev/null; exit 1; }\nexec '" +
                                          helperBesideTheProgram() + "' \"$@\"\n");
    ::chmod((bin + "/trafoc-render").c_str(), 0755);
    const std::string pdf = dir_.file("report.pdf");

    // The keys end on the fault screen of the second report.
    const RunResult faulted =
        print(kMenuKeys + kPrint + kPrint, {"--printer-format", "pdf", "--printer", pdf}, program);
    EXPECT_NE(faulted.out.find("Tiskovy prikaz selhal, tisk nebyl dokoncen !"), std::string::npos)
        << faulted.out;
    EXPECT_NE(faulted.out.find(pdf + ": trafoc-render: ended with status 1"), std::string::npos)
        << faulted.out;
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_NE(faulted.err.find("1 report written to " + pdf), std::string::npos) << faulted.err;

    std::filesystem::remove(dir_.file("runs"));
    const RunResult mended = print(kMenuKeys + kPrint + kPrint + "\\r" + kPrint + "5",
                                   {"--printer-format", "pdf", "--printer", pdf}, program);
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_NE(mended.err.find("2 reports written to " + pdf), std::string::npos) << mended.err;
}

// A PDF that finds no room on its target is the printer's "no room" fault, as a raw report is,
// in either language; a helper that finds no room for the PDF it renders for a printer command
// (its temporary file) is the same fault.
TEST_F(PrinterFormatTest, NoRoomForThePdfIsThePrintersNoRoomFault) {
    struct stat info {};
    if (::stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
    const RunResult czech =
        print(kMenuKeys + kPrint, {"--printer-format", "pdf", "--printer", "/dev/full"});
    EXPECT_NE(czech.out.find("Neni misto pro tisk, tisk nebyl dokoncen !"), std::string::npos)
        << czech.out;
    EXPECT_NE(czech.out.find("/dev/full: No space left on device"), std::string::npos) << czech.out;
    EXPECT_EQ(czech.out.find("Tiskovy prikaz selhal"), std::string::npos) << czech.out;
    const RunResult english =
        print("\\ry1\\r12\\r1\\r10\\r1.2\\r3.2\\r\\ryy\\r\\r" + kPrint,
              {"--language", "en", "--printer-format", "pdf", "--printer", "/dev/full"});
    EXPECT_NE(english.out.find("No room to print, print not finished !"), std::string::npos)
        << english.out;

    const std::string bin = dir_.file("bin");
    const std::string program = programIn(bin);
    writeFile(bin + "/trafoc-render", "#!/bin/sh\ncat > /dev/null; exit 4\n");
    ::chmod((bin + "/trafoc-render").c_str(), 0755);
    const RunResult piped = print(
        kMenuKeys + kPrint, {"--printer-format", "pdf", "--printer", "|cat > /dev/null"}, program);
    EXPECT_NE(piped.out.find("Neni misto pro tisk, tisk nebyl dokoncen !"), std::string::npos)
        << piped.out;
    EXPECT_NE(piped.out.find("for the PDF: No space"), std::string::npos) << piped.out;
}

TEST_F(PrinterFormatTest, MissingHelperIsTheFaultScreenNamingIt) {
    const std::string program = programIn(dir_.file("alone"));
    const RunResult run = print(kMenuKeys + kPrint, {"--printer-format", "pdf"}, program);
    EXPECT_NE(run.out.find("Tiskarnu nelze otevrit !"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("trafoc-render: helper not found"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("LPT1.pdf")));
    EXPECT_EQ(run.err, "");  // nothing was printed
}

TEST_F(PrinterFormatTest, PdfThroughACommand) {
    const std::string pdf = dir_.file("piped.pdf");
    const RunResult run = print(kMenuKeys + kPrint + "5",
                                {"--printer-format", "pdf", "--printer", "|cat > '" + pdf + "'"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_EQ(run.err, "trafoc: 1 report sent to |cat > '" + pdf + "'\n");
}

TEST_F(PrinterFormatTest, TextIsAppendedPageAfterPageAndPipedTheSame) {
    // Without --printer the text goes to LPT1.txt, never into the raw LPT1.prn.
    const RunResult first = print(kMenuKeys + kPrint + "5", {"--printer-format", "text"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "trafoc: 1 report appended to LPT1.txt\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("LPT1.prn")));
    const std::string page = readFile(dir_.file("LPT1.txt"));
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_EQ(page.find('\r'), std::string::npos);
    EXPECT_NE(page.find("  Vinuti         U [V]         I [A]        n [zav]        d [mm]\n"),
              std::string::npos)
        << page;

    ASSERT_EQ(print(kMenuKeys + kPrint + "5", {"--printer-format", "text"}).status, 0);
    EXPECT_EQ(readFile(dir_.file("LPT1.txt")), page + "\f" + page);

    const std::string piped = dir_.file("piped.txt");
    ASSERT_EQ(print(kMenuKeys + kPrint + "5",
                    {"--printer-format", "text", "--printer", "|cat > '" + piped + "'"})
                  .status,
              0);
    EXPECT_EQ(readFile(piped), page);
}

TEST_F(PrinterFormatTest, SummaryOfRawReportsAndNoneWhenNothingWasPrinted) {
    const RunResult two = print(kMenuKeys + kPrint + kPrint + "5", {});
    EXPECT_EQ(two.err, "trafoc: 2 reports appended to LPT1.prn\n");
    EXPECT_EQ(two.out, "");
    const RunResult none = print(kMenuKeys + "5", {});
    EXPECT_EQ(none.err, "");
    // A fault is not a report printed.
    const RunResult faulted = print(kMenuKeys + kPrint + "\\r5", {"--printer", "/dev/full"});
    EXPECT_EQ(faulted.err, "");
}

}  // namespace
}  // namespace trafoc
