// The printer targets: a file appended to as paper would be, devices that refuse bytes, and a
// command the report is piped to. Time-outs are kept short here through the constructors.

#include "platform/printer_sinks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::TempDir;
using test::writeFile;

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// One report: open, the texts one write each, close; the first fault met, as the printer
// stream keeps it.
PrinterFault printThrough(ByteSink& sink, const std::vector<std::string>& writes) {
    PrinterFault fault = sink.open();
    if (fault != PrinterFault::None) return fault;
    for (const auto& text : writes) {
        const PrinterFault written = sink.write(bytesOf(text));
        if (fault == PrinterFault::None) fault = written;
    }
    const PrinterFault closed = sink.close();
    return fault != PrinterFault::None ? fault : closed;
}

TEST(FileSink, AppendsEveryReportToTheFile) {
    TempDir dir;
    const std::string path = dir.file("LPT1.prn");
    FileSink sink(path);
    EXPECT_EQ(printThrough(sink, {std::string("\x1b@\r\n", 4), "first\r\n"}), PrinterFault::None);
    EXPECT_EQ(printThrough(sink, {"second\r\n"}), PrinterFault::None);
    EXPECT_EQ(readFile(path), std::string("\x1b@\r\nfirst\r\nsecond\r\n", 19));
}

TEST(FileSink, KeepsWhatTheFileHeldBefore) {
    TempDir dir;
    const std::string path = dir.file("paper");
    writeFile(path, "old report\r\n");
    FileSink sink(path);
    EXPECT_EQ(printThrough(sink, {"new\r\n"}), PrinterFault::None);
    EXPECT_EQ(readFile(path), "old report\r\nnew\r\n");
}

TEST(FileSink, CreatesTheFileWithTheUmaskApplied) {
    TempDir dir;
    const std::string path = dir.file("new.prn");
    const mode_t previous = umask(027);
    FileSink sink(path);
    const PrinterFault fault = printThrough(sink, {"x"});
    umask(previous);
    EXPECT_EQ(fault, PrinterFault::None);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileSink, FullDeviceIsDiskFull) {
    FileSink sink("/dev/full");
    ASSERT_EQ(sink.open(), PrinterFault::None);
    EXPECT_EQ(sink.write(bytesOf("report\r\n")), PrinterFault::DiskFull);
    sink.close();
}

TEST(FileSink, DirectoryOrMissingDirectoryCannotBeOpened) {
    TempDir dir;
    FileSink directory(dir.path());
    EXPECT_EQ(directory.open(), PrinterFault::CannotOpen);
    FileSink missing(dir.file("no/such/dir/LPT1.prn"));
    EXPECT_EQ(missing.open(), PrinterFault::CannotOpen);
    // A sink that could not open takes no bytes.
    EXPECT_EQ(missing.write(bytesOf("x")), PrinterFault::WriteFailed);
}

TEST(FileSink, ReadOnlyFileCannotBeOpened) {
    TempDir dir;
    const std::string path = dir.file("read-only.prn");
    writeFile(path, "kept\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (geteuid() != 0) {
        FileSink sink(path);
        EXPECT_EQ(sink.open(), PrinterFault::CannotOpen);
    } else {
        // The superuser may write any file: the check runs in a child that gives up the right.
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
            FileSink sink(path);
            _exit(static_cast<int>(sink.open()));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100) << "cannot give up the superuser's rights";
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(PrinterFault::CannotOpen));
    }
    EXPECT_EQ(readFile(path), "kept\r\n");
}

TEST(FileSink, PrinterThatStopsTakingBytesTimesOut) {
    TempDir dir;
    const std::string path = dir.file("printer");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A reader that holds the device open and never reads: the pipe fills up and stays full.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileSink sink(path, 100ms);
    ASSERT_EQ(sink.open(), PrinterFault::None);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sink.write(bytesOf(std::string(1 << 20, 'x'))), PrinterFault::Timeout);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 100ms);
    EXPECT_LT(took, 2s);
    sink.close();
    ::close(reader);
}

TEST(FileSink, DeviceWithoutReaderCannotBeOpenedAndDoesNotHang) {
    TempDir dir;
    const std::string path = dir.file("printer");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    FileSink sink(path, 100ms);
    EXPECT_EQ(sink.open(), PrinterFault::CannotOpen);
}

TEST(FileSink, ReaderThatGoesAwayIsAWriteFailure) {
    TempDir dir;
    const std::string path = dir.file("printer");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileSink sink(path, 1s);
    ASSERT_EQ(sink.open(), PrinterFault::None);
    ::close(reader);
    // EPIPE, not the end of the program (SIGPIPE is ignored).
    EXPECT_EQ(sink.write(bytesOf("report\r\n")), PrinterFault::WriteFailed);
    sink.close();
}

TEST(CommandSink, CommandReceivesEveryByte) {
    TempDir dir;
    const std::string out = dir.file("received");
    CommandSink sink("cat > '" + out + "'", 5s);
    std::string report;
    for (int b = 0; b < 256; ++b) report += static_cast<char>(b);
    const std::string large(200000, 'y');  // more than a pipe holds: the writes must wait
    EXPECT_EQ(printThrough(sink, {report, large, "\r\n"}), PrinterFault::None);
    EXPECT_EQ(readFile(out), report + large + "\r\n");
}

TEST(CommandSink, EachReportRunsTheCommandAgain) {
    TempDir dir;
    const std::string out = dir.file("received");
    CommandSink sink("cat >> '" + out + "'", 5s);
    EXPECT_EQ(printThrough(sink, {"one\r\n"}), PrinterFault::None);
    EXPECT_EQ(printThrough(sink, {"two\r\n"}), PrinterFault::None);
    EXPECT_EQ(readFile(out), "one\r\ntwo\r\n");
}

TEST(CommandSink, CommandThatFailsAtOnceIsCommandFailed) {
    CommandSink sink("exit 3", 5s);
    // However far the writes got before the command ended, the report failed with it.
    EXPECT_EQ(printThrough(sink, {"report\r\n", std::string(200000, 'z')}),
              PrinterFault::CommandFailed);
}

TEST(CommandSink, CommandThatReadsEverythingAndFailsIsCommandFailed) {
    CommandSink sink("cat > /dev/null; exit 1", 5s);
    EXPECT_EQ(printThrough(sink, {"report\r\n"}), PrinterFault::CommandFailed);
}

TEST(CommandSink, CommandKilledBySignalIsCommandFailed) {
    CommandSink sink("kill -9 $$", 5s);
    EXPECT_EQ(printThrough(sink, {"report\r\n"}), PrinterFault::CommandFailed);
}

// A command that ends with status 0 but leaves the report, or part of it, unread has not printed
// it. Whether it ends before or after the writes reach the pipe is a matter of timing, so every
// case runs several times: the answer must not depend on it.
TEST(CommandSink, CommandThatEndsWellWithoutTakingTheReportHasNotPrinted) {
    TempDir dir;
    const std::string part = dir.file("part");
    struct Case {
        std::string command;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"true", {"report\r\n"}},
        {"exec 0<&-", {"report\r\n", "more\r\n"}},
        {"head -c 3 > '" + part + "'", {"report\r\n", "more\r\n"}},
        // More than the pipe holds: the writes find the command gone instead of waiting for
        // the time-out.
        {"true", {std::string(200000, 'r')}},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 5; ++run) {
            CommandSink sink(c.command, 5s);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(printThrough(sink, c.writes), PrinterFault::WriteFailed) << c.command;
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.command;
        }
    }
    EXPECT_EQ(readFile(part), "rep");
}

TEST(CommandSink, CommandThatTakesEverythingAndEndsWellHasPrinted) {
    // However the command's reads and its end fall against the writes.
    for (int run = 0; run < 10; ++run) {
        CommandSink sink("cat > /dev/null", 5s);
        EXPECT_EQ(printThrough(sink, {"report\r\n", std::string(5000, 'x'), "\r\n"}),
                  PrinterFault::None);
    }
}

// True when the process is gone or only waits to be reaped by its new parent.
bool processEnded(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return true;
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST(CommandSink, CommandThatNeverReadsTimesOutAndIsKilledWithWhatItStarted) {
    TempDir dir;
    const std::string pidFile = dir.file("pid");
    CommandSink sink("sleep 30 & echo $! > '" + pidFile + "'; wait", 200ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printThrough(sink, {"report\r\n"}), PrinterFault::Timeout);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 3s);
    const pid_t started = std::stoi(readFile(pidFile));
    EXPECT_TRUE(test::waitFor([&] { return processEnded(started); }))
        << "the command's own child still runs";
}

TEST(CommandSink, LargeReportToCommandThatNeverReadsTimesOutWhileWriting) {
    CommandSink sink("sleep 30", 200ms);
    ASSERT_EQ(sink.open(), PrinterFault::None);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sink.write(bytesOf(std::string(1 << 20, 'x'))), PrinterFault::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(sink.write(bytesOf("more")), PrinterFault::Timeout);  // the fault stays
    EXPECT_EQ(sink.close(), PrinterFault::Timeout);
}

TEST(CommandSink, CommandThatCannotBeFoundIsCommandFailed) {
    CommandSink sink("/nonexistent/lpr", 5s, true);
    EXPECT_EQ(printThrough(sink, {"report\r\n"}), PrinterFault::CommandFailed);
}

TEST(MakePrinterSink, BarTargetIsACommandOtherwiseAFile) {
    TempDir dir;
    const std::string out = dir.file("piped");
    auto piped = makePrinterSink("|cat > '" + out + "'", false);
    EXPECT_EQ(printThrough(*piped, {"via command"}), PrinterFault::None);
    EXPECT_EQ(readFile(out), "via command");

    const std::string file = dir.file("plain.prn");
    auto plain = makePrinterSink(file, false);
    EXPECT_EQ(printThrough(*plain, {"to file"}), PrinterFault::None);
    EXPECT_EQ(readFile(file), "to file");
}

}  // namespace
}  // namespace trafoc
