#include "platform/helper_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/message_text.h"
#include "platform/signals.h"

extern char** environ;

namespace trafoc {
namespace {

constexpr std::size_t kMostMessageBytes = 65536;

// The command line's words as execv() takes them: the helper first.
class Words {
  public:
    Words(const std::filesystem::path& helper, std::span<const std::string> arguments) {
        words_.push_back(helper.string());
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        for (std::string& word : words_) argv_.push_back(word.data());
        argv_.push_back(nullptr);
    }
    char* const* argv() { return argv_.data(); }
    const char* program() const { return words_.front().c_str(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

// The helper's messages, one line, without its trailing end of line.
std::string firstLine(const std::string& text) {
    return withoutControls(text.substr(0, text.find('\n')));
}

// The signals that end the program, blocked while a helper is started and listed, so that none
// comes between the start and the note that ends the helper with the program.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// Ends the helper (and any other this program waits for) after an ending signal this program
// noted, as the signal's ending would, then unwinds.
[[noreturn]] void endHelperAndUnwind() {
    endHelperProcesses();
    throwIfTerminated();
    throw Terminated(SIGTERM);  // not reached: a signal was noted
}

}  // namespace

std::string runHelper(const std::filesystem::path& helper, std::span<const std::string> arguments) {
    Words words(helper, arguments);
    const std::string name = helper.filename().string();
    int messages[2];
    if (::pipe2(messages, O_CLOEXEC) != 0) return std::string("a pipe: ") + std::strerror(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
    // The helper starts with no signal blocked and SIGPIPE as usual (this program may ignore
    // it for its own writes); a signal this program was started ignoring stays ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noMask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = -1;
    int slot = -1;
    int spawned = 0;
    {
        const EndingSignalsHeld held;
        spawned =
            ::posix_spawn(&child, words.program(), &actions, &attributes, words.argv(), environ);
        if (spawned == 0) slot = noteHelperProcess(child);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(messages[1]);
    if (spawned != 0) {
        ::close(messages[0]);
        return helper.string() + ": " + std::strerror(spawned);
    }

    // The helper's messages until it closes its end, then its ending. Signals are held while
    // this program looks whether one that ends it was noted, and let in only while it waits
    // (ppoll), so that none can come between the look and the wait and go unseen.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::string told;
    char buffer[4096];
    for (;;) {
        if (pendingSignal() != 0) break;
        pollfd readable{messages[0], POLLIN, 0};
        if (::ppoll(&readable, 1, nullptr, &before) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t got = ::read(messages[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (told.size() < kMostMessageBytes) told.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(messages[0]);
    int status = 0;
    int waitError = 0;
    bool ended = false;
    while (!ended && waitError == 0 && pendingSignal() == 0) {
        const pid_t result = ::waitpid(child, &status, WNOHANG);
        if (result == child) {
            ended = true;
        } else if (result < 0 && errno != EINTR) {
            waitError = errno;
        } else {
            const timespec pause{0, 10'000'000};
            ::ppoll(nullptr, 0, &pause, &before);
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (waitError != 0) {
        forgetHelperProcess(slot);
        return helper.string() + ": " + std::strerror(waitError);
    }
    if (!ended) endHelperAndUnwind();
    forgetHelperProcess(slot);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (!told.empty()) return firstLine(told);
    if (WIFSIGNALED(status)) return name + " ended by signal " + std::to_string(WTERMSIG(status));
    return name + " failed with status " + std::to_string(WEXITSTATUS(status));
}

std::string execHelper(const std::filesystem::path& helper,
                       std::span<const std::string> arguments) {
    Words words(helper, arguments);
    ::execv(words.program(), words.argv());
    return helper.string() + ": " + std::strerror(errno);
}

}  // namespace trafoc
