// What --export makes of each kind of target, and what an ending signal leaves of a PDF being
// written, through the built program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::readFile;
using test::runBinary;
using test::RunResult;
using test::TempDir;

// The worked design up to its results screen, which exports it.
const std::string kResultsKeys = test::keyScript(test::workedKeys("\r"));

// The match is on the exact spacing, one space after the colon, so the placeholder text "old" that
// some cases write first can never pass for an export.
bool isDesignFile(const std::string& text) {
    return text.find("\"format\": \"trafoc-design/1\"") != std::string::npos;
}

TEST(ExportTargets, EachKindBecomesWhatItAllows) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    // For each case `make` prepares the folder and returns the export argument, then `check` looks
    // at the same folder after the program has ended.
    const struct {
        const char* name;
        std::function<std::string(const TempDir&)> make;  // the --export argument
        std::function<void(const TempDir&)> check;
    } cases[] = {
        {"a file of mode 0600 keeps its mode",
         [](const TempDir& dir) {
             test::writeFile(dir.file("mine.json"), "old");
             ::chmod(dir.file("mine.json").c_str(), 0600);
             return dir.file("mine.json");
         },
         [](const TempDir& dir) {
             struct stat status {};
             ASSERT_EQ(::stat(dir.file("mine.json").c_str(), &status), 0);
             // The mask drops the file type bits and keeps the permission, set-id and sticky bits:
             // a regular file's 0100600 becomes 0600.
             EXPECT_EQ(status.st_mode & 07777, 0600u);
             EXPECT_TRUE(isDesignFile(readFile(dir.file("mine.json"))));
         }},
        {"a symbolic link is followed and stays a link",
         [](const TempDir& dir) {
             // The link's text is relative, so it resolves from the link's own folder, whatever
             // directory the program runs in.
             test::writeFile(dir.file("target.json"), "old");
             ::symlink("target.json", dir.file("link.json").c_str());
             return dir.file("link.json");
         },
         [](const TempDir& dir) {
             // is_symlink looks at the link itself; a new file renamed over the link would fail
             // here and leave "old" in the target.
             EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.json")));
             EXPECT_TRUE(isDesignFile(readFile(dir.file("target.json"))));
         }},
        {"a name of 250 bytes", [](const TempDir& dir) { return dir.file(std::string(250, 'd')); },
         [](const TempDir& dir) {
             // Linux file systems commonly allow 255 bytes in one name, so a temporary name built
             // by adding more than five bytes to this one could not be created.
             EXPECT_TRUE(isDesignFile(readFile(dir.file(std::string(250, 'd')))));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const RunResult run = runBinary({"--keys", kResultsKeys, "--export", c.make(dir)});
        EXPECT_EQ(run.status, 0) << run.err;
        // A failed ASSERT inside `check` returns from that lambda only, so the folder scan and the
        // later cases still run.
        c.check(dir);
        // Nothing but what the case made is left in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST(ExportTargets, AFifoIsWrittenInPlaceAndAFolderIsRefused) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string taken;
    // Opening a FIFO to read blocks until a writer opens it, and the reverse, so the reader needs
    // its own thread, started before runBinary waits for the program.
    std::thread reader([&] { taken = readFile(fifo); });
    const RunResult run = runBinary({"--keys", kResultsKeys, "--export", fifo});
    // The thread fills `taken` without a lock; only after the join may it be read.
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(isDesignFile(taken)) << taken;
    struct stat status {};
    // A file renamed over the FIFO would show here as a regular file.
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    const RunResult folder = runBinary({"--keys", kResultsKeys, "--export", dir.path() + "/"});
    EXPECT_EQ(folder.status, 1) << folder.err;
    EXPECT_NE(folder.err.find("a file name is needed"), std::string::npos) << folder.err;
    EXPECT_EQ(test::splitLines(folder.err).size(), 1u) << folder.err;
}

// SIGINT, SIGTERM or SIGHUP while the PDF of a long stream is being written: the program ends
// by the signal and leaves no temporary file beside the target.
TEST(ExportTargets, AnEndingSignalLeavesNoTemporaryPdf) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    TempDir source;
    // The keys go on from the results screen to print the report, which lands as LPT1.prn in the
    // folder given as the third argument.
    ASSERT_EQ(runBinary({"--keys", kResultsKeys + "\\r2\\r", "--now", "1992-03-05 09:05:07"}, {},
                        source.path())
                  .status,
              0);
    const std::string report = readFile(source.file("LPT1.prn"));
    ASSERT_FALSE(report.empty());
    std::string big;
    // Three hundred copies of the report lengthen the rendering, so that the signal can come in
    // the middle of it.
    for (int i = 0; i < 300; ++i) big += report;
    test::writeFile(source.file("big.prn"), big);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const int null = ::open("/dev/null", O_RDWR);
        test::RunningProgram program(
            {"render-report", source.file("big.prn"), "-o", dir.file("big.pdf")}, null, null, null);
        ::close(null);
        // Waits until a temporary file stands beside the target (or the program ended).
        auto temporaryExists = [&] {
            // The iterator leaves out "." and "..", and big.pdf has no leading dot, so a hit is a
            // temporary file.
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                if (entry.path().filename().string().front() == '.') return true;
            return false;
        };
        // The wait ends on a temporary file, on the program's end or after 60 s; it yields instead
        // of sleeping, so as not to miss a short-lived file.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!temporaryExists() && program.running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (!program.running()) GTEST_SKIP() << "the PDF was written before the signal";
        ::kill(program.pid(), signal);
        const int status = program.exitStatus(std::chrono::seconds(60));
        // The program may still finish between the check above and the signal, hence 0 is
        // accepted; otherwise SIGINT gives 130, SIGTERM 143 and SIGHUP 129.
        EXPECT_TRUE(status == 128 + signal || status == 0) << status;
        EXPECT_FALSE(temporaryExists());
        // With status 0 the finished PDF may stand at the target; after an end by signal nothing
        // may.
        if (status != 0) {
            EXPECT_FALSE(std::filesystem::exists(dir.file("big.pdf")));
        }
    }
}

}  // namespace
}  // namespace trafoc
