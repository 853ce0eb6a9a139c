// The one temporary file kind: where it is made, that it goes with its object unless kept, and
// that an ending signal removes it in a program that notes no signals.

#include "platform/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Checks the life of a temporary file on disk: its name and folder, its removal with the object or
// by a signal, and its survival once kept. Each test works in a fresh directory and looks there
// through this listing, which is unsorted because the tests expect at most one name. The signal
// test needs a process that may die, so it forks a child that makes the file, reports through a
// pipe and waits to be killed.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(TemporaryFile, MadeInTheFolderWithItsPrefixAndRemovedWithItsObject) {
    TempDir dir;
    std::string path;
    {
        // The inner block ends the object's life while the directory still exists, so the removal
        // can be seen from outside.
        TemporaryFile file;
        ASSERT_EQ(file.create(dir.path(), "trafoc-picture."), 0);
        path = file.path();
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir.path()));
        EXPECT_EQ(fs::path(path).filename().string().rfind("trafoc-picture.", 0), 0u) << path;
        // Six characters follow the prefix, as in a mkstemp template: 15 + 6 = 21 here.
        EXPECT_EQ(fs::path(path).filename().string().size(),
                  std::string("trafoc-picture.").size() + 6);
        EXPECT_GE(file.fd(), 0);
        EXPECT_EQ(::write(file.fd(), "abc", 3), 3);
        EXPECT_EQ(file.close(), 0);
        EXPECT_EQ(file.fd(), -1);
        EXPECT_EQ(test::readFile(path), "abc");  // closing keeps the file
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{});
}

TEST(TemporaryFile, KeptFileStaysAndAMissingFolderIsItsErrno) {
    TempDir dir;
    std::string path;
    {
        TemporaryFile file;
        ASSERT_EQ(file.create(dir.path() + "/", ".trafoc-"), 0);
        // Copied before keep(), after which the object no longer reports a path.
        path = file.path();
        EXPECT_EQ(path.find("//"), std::string::npos) << path;
        file.keep();
        EXPECT_EQ(file.path(), "");
    }
    EXPECT_TRUE(fs::exists(path));

    TemporaryFile missing;
    // The error number is the return value itself, and a failed create leaves no path and no
    // descriptor behind.
    EXPECT_EQ(missing.create(dir.file("no-such-folder"), "x."), ENOENT);
    EXPECT_EQ(missing.path(), "");
    EXPECT_EQ(missing.fd(), -1);
}

TEST(TemporaryFile, TheTemporaryFolderIsTmpdirOrTmp) {
    const char* const before = std::getenv("TMPDIR");
    // A copy is needed, since setenv may invalidate the text that getenv pointed to.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(TemporaryFile::temporaryFolder(), "/var/tmp");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(TemporaryFile::temporaryFolder(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TemporaryFile::temporaryFolder(), "/tmp");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (before != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
}

// In a program that notes no signals, SIGINT, SIGTERM and SIGHUP remove the file and end the
// program by the signal; in one that notes them, the program's ending removes it.
TEST(TemporaryFile, EndingSignalRemovesIt) {
    for (const bool noted : {false, true}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(noted ? "noted " : "") + std::to_string(signal));
            TempDir dir;
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Dispositions survive a fork, so a test run started with SIGHUP ignored, for
                // instance, would otherwise pass that on to the child.
                for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
                if (noted) {
                    installSignalHandlers();
                } else {
                    removeTemporaryFilesOnSignal();
                }
                TemporaryFile file;
                const bool made = file.create(dir.path(), "trafoc-render.") == 0;
                // Sent only after create, so the parent cannot signal before the file exists.
                [[maybe_unused]] const ssize_t told = ::write(ready[1], made ? "y" : "n", 1);
                while (pendingSignal() == 0) ::pause();
                // Reached only when the handlers note the signal; otherwise the signal kills the
                // child inside the loop.
                endBySignal(pendingSignal());
            }
            ::close(ready[1]);
            char told = 0;
            // Blocks until the child reports. With the parent's write end closed, a child that
            // died early gives 0 bytes here instead of a hang.
            ASSERT_EQ(::read(ready[0], &told, 1), 1);
            ::close(ready[0]);
            EXPECT_EQ(told, 'y');
            EXPECT_EQ(filesIn(dir.path()).size(), 1u);
            ::kill(child, signal);
            int status = 0;
            // Waiting first means that any removal by the child is over before the folder is
            // listed.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (noted) {
                // A noted signal becomes an ordinary exit, for example 128 + 15 = 143 for SIGTERM.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            }
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace trafoc
