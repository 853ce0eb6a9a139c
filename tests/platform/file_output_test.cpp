// Writing every byte to a descriptor, and whole files replaced atomically: what each kind of
// target becomes, the refusals, and that no temporary file is ever left behind.

#include "platform/file_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/signals.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Looks at the name itself and does not follow a symbolic link. The result holds the file type as
// well as the permissions, so callers mask it with 07777 or ask S_ISCHR and its like.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

mode_t usualMode() {
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // result is 0666 without 022, that is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666) & ~mask;
}

// Every temporary file the writer may have left in `folder` (and its subfolders).
std::vector<std::string> temporariesIn(const std::string& folder) {
    std::vector<std::string> found;
    // Subfolders count too, because a target reached through a link may lie in one, and its
    // temporary file could be there.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A match at position 0 is a test for the prefix.
        if (name.rfind(".trafoc-", 0) == 0) found.push_back(name);
    }
    return found;
}

// One kind of target. The test calls prepare in a fresh folder, writes to the path it returns,
// compares the reason with refusal, and then calls check, which may be null.
struct TargetCase {
    const char* name;
    // Prepares the folder and returns the path given to the writer.
    std::function<std::string(const TempDir&)> prepare;
    // Empty when the write must succeed, else a piece of the one-line reason.
    std::string refusal;
    // What must hold afterwards.
    std::function<void(const TempDir&, const std::string&)> check;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

constexpr std::string_view kContent = "the new content\n";

std::vector<TargetCase> targetCases() {
    return {
        {"Missing", [](const TempDir& d) { return d.file("new.json"); }, "",
         [](const TempDir&, const std::string& path) {
             EXPECT_EQ(readFile(path), kContent);
             // The mask drops the file type and leaves the permission bits, which for a new file
             // must be what the process's umask allows.
             EXPECT_EQ(modeOf(path) & 07777, usualMode());
         }},
        {"RegularKeepsItsMode",
         [](const TempDir& d) {
             writeFile(d.file("old.json"), "former");
             ::chmod(d.file("old.json").c_str(), 0600);
             return d.file("old.json");
         },
         "",
         [](const TempDir&, const std::string& path) {
             EXPECT_EQ(readFile(path), kContent);
             // Narrower than a new file gets under a common umask such as 022, so a replacement
             // that forgot to carry the mode over would show here.
             EXPECT_EQ(modeOf(path) & 07777, 0600u);
         }},
        {"SymbolicLinkChainFollowedToItsFile",
         [](const TempDir& d) {
             fs::create_directory(d.file("sub"));
             writeFile(d.file("sub/real.json"), "former");
             ::chmod(d.file("sub/real.json").c_str(), 0640);
             // Both links are relative: "first" leads to "second", which leads to "sub/real.json".
             // The real file is in another folder than the links, so the writer has to resolve the
             // whole chain before it replaces anything.
             fs::create_symlink("sub/real.json", d.file("second"));
             fs::create_symlink("second", d.file("first"));
             return d.file("first");
         },
         "",
         [](const TempDir& d, const std::string&) {
             // The links must still be links; a replacement under the name given would have turned
             // "first" into a plain file.
             EXPECT_TRUE(fs::is_symlink(d.file("first")));
             EXPECT_TRUE(fs::is_symlink(d.file("second")));
             EXPECT_EQ(readFile(d.file("sub/real.json")), kContent);
             EXPECT_EQ(modeOf(d.file("sub/real.json")) & 07777, 0640u);
         }},
        {"DanglingLinkMakesTheFileItNames",
         [](const TempDir& d) {
             fs::create_symlink("absent.json", d.file("link"));
             return d.file("link");
         },
         "",
         [](const TempDir& d, const std::string&) {
             EXPECT_TRUE(fs::is_symlink(d.file("link")));
             EXPECT_EQ(readFile(d.file("absent.json")), kContent);
         }},
        // Replaced under the name written; the other name keeps the former content.
        {"HardLinkedFileReplacedUnderThisNameOnly",
         [](const TempDir& d) {
             writeFile(d.file("a.json"), "former");
             fs::create_hard_link(d.file("a.json"), d.file("b.json"));
             return d.file("a.json");
         },
         "",
         [](const TempDir& d, const std::string&) {
             EXPECT_EQ(readFile(d.file("a.json")), kContent);
             // Both names shared one file, so writing in place would have changed this one too.
             // The former content shows that a.json became a new file.
             EXPECT_EQ(readFile(d.file("b.json")), "former");
         }},
        {"DevNullWrittenInPlace", [](const TempDir&) { return std::string("/dev/null"); }, "",
         [](const TempDir&, const std::string& path) { EXPECT_TRUE(S_ISCHR(modeOf(path))); }},
        {"LongestNameOfTheFolder", [](const TempDir& d) { return d.file(std::string(255, 'n')); },
         "", [](const TempDir&, const std::string& path) { EXPECT_EQ(readFile(path), kContent); }},
        {"FolderRefused",
         [](const TempDir& d) {
             fs::create_directory(d.file("folder"));
             return d.file("folder");
         },
         "a file name is needed",
         [](const TempDir& d, const std::string&) { EXPECT_TRUE(fs::is_empty(d.file("folder"))); }},
        {"TrailingSlashRefused", [](const TempDir& d) { return d.file("new.json/"); },
         "a file name is needed",
         [](const TempDir& d, const std::string&) {
             // Dropping the slash and writing new.json instead would be wrong, so the file must
             // not appear.
             EXPECT_FALSE(fs::exists(d.file("new.json")));
         }},
        {"MissingFolder", [](const TempDir& d) { return d.file("none/new.json"); },
         "No such file or directory",
         [](const TempDir& d, const std::string&) { EXPECT_FALSE(fs::exists(d.file("none"))); }},
        {"FullDeviceTellsWhy", [](const TempDir&) { return std::string("/dev/full"); },
         "No space left on device", nullptr},
        {"SocketRefused",
         [](const TempDir& d) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = d.file("socket");
             // The address was zeroed and one byte is held back, so the name stays terminated. A
             // path longer than the field would be cut, and the socket would then be bound under
             // another name than the one returned.
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             // Binding creates the socket's name in the folder, and that name stays after the
             // descriptor is closed, which is what the writer then meets.
             EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
             return path;
         },
         "not a regular file",
         [](const TempDir&, const std::string& path) { EXPECT_TRUE(S_ISSOCK(modeOf(path))); }},
    };
}

class WholeFileTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(WholeFileTarget, BecomesWhatItsKindAllows) {
    const TargetCase& c = GetParam();
    TempDir dir;
    const std::string path = c.prepare(dir);
    // Not every system has each of these devices, so a missing one skips its case.
    if (path.rfind("/dev/", 0) == 0 && !fs::exists(path)) GTEST_SKIP() << "no " << path;
    const std::string reason = writeWholeFile(path, kContent);
    if (c.refusal.empty()) {
        EXPECT_EQ(reason, "");
    } else {
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        // The reason is to fit on one line of an error message.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
    if (c.check) c.check(dir, path);
    // Holds for refusals as much as for successes.
    EXPECT_EQ(temporariesIn(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Targets, WholeFileTarget, ::testing::ValuesIn(targetCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WholeFile, FifoIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.file("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs its
    // own thread. It stops reading when the writer closes its end.
    std::thread reader([&] { received = readFile(path); });
    EXPECT_EQ(writeWholeFile(path, kContent), "");
    // The string belongs to the reader thread until it has been joined.
    reader.join();
    EXPECT_EQ(received, kContent);
    EXPECT_TRUE(S_ISFIFO(modeOf(path)));
}

// A write that fails once the temporary file exists (the file size limit): the former file
// stays, and the temporary file is gone.
TEST(WholeFile, FailedWriteKeepsTheFormerFileAndRemovesTheTemporary) {
    TempDir dir;
    const std::string path = dir.file("design.json");
    writeFile(path, "former");
    rlimit former{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &former), 0);
    // The default action of this signal would end the test program when the limit is passed.
    // Ignored, it lets the write fail with EFBIG instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = former;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again. Four bytes still allow an empty temporary file to be made, and the 4096 bytes written
    // below must fail.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the ignored signal hold for the whole process, so both are restored before the
    // expectations, whose messages may themselves go to a file.
    const std::string reason = writeWholeFile(path, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &former);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(readFile(path), "former");
    EXPECT_EQ(temporariesIn(dir.path()), std::vector<std::string>{});
}

TEST(WholeFile, UncommittedFileLeavesTheTargetAsItWas) {
    TempDir dir;
    const std::string path = dir.file("design.json");
    writeFile(path, "former");
    {
        // The scope ends without a commit, so the destructor has to discard the temporary file.
        AtomicFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half of it"));
        // Shows that there was a temporary file at all, without which its absence after the scope
        // would prove nothing.
        EXPECT_EQ(temporariesIn(dir.path()).size(), 1u);
    }
    EXPECT_EQ(readFile(path), "former");
    EXPECT_EQ(temporariesIn(dir.path()), std::vector<std::string>{});
}

// A program that notes no signals (the helpers) stopped by SIGINT, SIGTERM or SIGHUP while its
// temporary file exists: the file is removed, the target untouched, and the program ends by
// the signal.
TEST(WholeFile, EndingSignalRemovesTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const std::string path = dir.file("report.pdf");
        writeFile(path, "former");
        // The child reports through this pipe that its temporary file exists. Without that the
        // signal could arrive too early and the test would pass for no reason.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Signal settings are inherited over a fork, so the child first returns to the defaults; a
        // test run started with SIGHUP ignored, for example, would otherwise pass that on.
        if (child == 0) {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGHUP, SIG_DFL);
            removeTemporaryFilesOnSignal();
            AtomicFile file(path);
            const bool opened = file.open() && file.write("half of it");
            [[maybe_unused]] const ssize_t told = ::write(ready[1], opened ? "y" : "n", 1);
            // The child must never leave this block, or it would go on to run the remaining tests
            // as a second process.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char told = 0;
        // The parent has closed its own writing end, so if the child dies early this read returns
        // 0 and fails instead of waiting for ever.
        ASSERT_EQ(::read(ready[0], &told, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(told, 'y');
        EXPECT_EQ(temporariesIn(dir.path()).size(), 1u);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Ended by the signal itself, not by an ordinary exit after cleaning up, so that whoever
        // started the program can see why it stopped.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(temporariesIn(dir.path()), std::vector<std::string>{}) << signal;
        EXPECT_EQ(readFile(path), "former");
    }
}

TEST(WriteAll, EveryByteThroughAPipeThatTakesThemInPieces) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // One mebibyte is more than a pipe holds by default, so the write cannot finish unless the
    // reader drains it meanwhile.
    std::string bytes(1 << 20, '\0');
    // The pattern repeats every 251 bytes, which does not divide the reader's 4096 (the remainder
    // is 80), so a lost or doubled piece of that size would shift it and be seen.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(writeAll(ends[1], bytes), 0);
    ::close(ends[1]);
    // The reader sees the end of the data only once the writing end is closed, so a join before
    // that close would never return.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, bytes);
}

TEST(WriteAll, FailureGivesItsErrno) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // Writing to a pipe without a reader raises SIGPIPE, which ends the process by default.
    // Ignored, it leaves the EPIPE that the test wants.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(writeAll(ends[1], std::string_view("x")), EPIPE);
    std::signal(SIGPIPE, previous);
    ::close(ends[1]);
    EXPECT_EQ(writeAll(-1, std::string_view("x")), EBADF);
}

}  // namespace
}  // namespace trafoc
