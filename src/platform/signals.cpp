#include "platform/signals.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_output.h"

namespace trafoc {
namespace {

volatile std::sig_atomic_t noted = 0;
pid_t ownPid = 0;
bool installed = false;
bool ignoredAtStart[NSIG] = {};

// Signals whose default action ends the process and that leave the program time to give the
// terminal back: noted, then acted on where the program waits.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                  SIGXFSZ, SIGPIPE, SIGPOLL,   SIGPWR,  SIGSTKFLT};

// Crashes: the program cannot go on, not even to unwind.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

extern "C" void noteSignal(int signal, siginfo_t* info, void*) {
    // The program's own write to a pipe without a reader: the write fails with EPIPE.
    if (signal == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == ownPid)
        return;
    if (noted == 0) noted = signal;
}

bool isIgnored(int signal) {
    struct sigaction old {};
    return sigaction(signal, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 &&
           old.sa_handler == SIG_IGN;
}

void note(int signal) {
    if (signal <= 0 || signal >= NSIG) return;
    ignoredAtStart[signal] = isIgnored(signal);
    if (ignoredAtStart[signal]) return;
    struct sigaction action {};
    action.sa_sigaction = noteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking wait returns with EINTR and sees the note.
    action.sa_flags = SA_SIGINFO;
    sigaction(signal, &action, nullptr);
}

// ---- crashes while the terminal shows the dialogue ----

constexpr std::size_t kLongestReset = 1024;
volatile std::sig_atomic_t crashArmed = 0;
int crashFd = -1;
int crashOutputFd = -1;
termios crashSettings{};
char crashReset[kLongestReset];
std::size_t crashResetLength = 0;
struct sigaction previousCrashAction[NSIG];
bool crashHandled[NSIG] = {};

// ---- temporary files ----

constexpr int kTemporarySlots = 16;
struct TemporarySlot {
    std::atomic<bool> listed{false};
    std::atomic<bool> taken{false};
    char path[PATH_MAX + 1] = {};
};
TemporarySlot temporaries[kTemporarySlots];
static_assert(std::atomic<bool>::is_always_lock_free);

void removeListedFiles() {
    for (TemporarySlot& slot : temporaries) {
        if (slot.listed.load(std::memory_order_acquire)) ::unlink(slot.path);
    }
}

// ---- helper processes ----

constexpr int kHelperSlots = 8;
std::atomic<pid_t> helpers[kHelperSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);
constexpr int kHelperGraceMilliseconds = 2000;

// SIGTERM to every listed helper (a helper removes its own temporary files then), and with
// `wait` each waited for: SIGKILL to one still running after the grace. Async-signal-safe.
void endListedHelpers(bool wait) {
    for (std::atomic<pid_t>& slot : helpers) {
        const pid_t pid = slot.load(std::memory_order_acquire);
        if (pid > 0) ::kill(pid, SIGTERM);
    }
    if (!wait) return;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const auto waitedMilliseconds = [&start] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
    };
    for (std::atomic<pid_t>& slot : helpers) {
        const pid_t pid = slot.load(std::memory_order_acquire);
        if (pid <= 0) continue;
        bool ended = false;
        while (!ended && waitedMilliseconds() < kHelperGraceMilliseconds) {
            const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
            ended = result == pid || (result < 0 && errno != EINTR);
            if (!ended) {
                const timespec pause{0, 5'000'000};
                ::nanosleep(&pause, nullptr);
            }
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        slot.store(0, std::memory_order_release);
    }
}

extern "C" void removeTemporariesAndEnd(int signal) {
    const int savedErrno = errno;
    endListedHelpers(true);
    removeListedFiles();
    errno = savedErrno;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);  // blocked until this handler returns, then the default action ends the process
}

extern "C" void restoreAndCrash(int signal) {
    if (crashArmed != 0) {
        crashArmed = 0;
        tcsetattr(crashFd, TCSANOW, &crashSettings);
        writeAll(crashOutputFd, std::string_view(crashReset, crashResetLength));
    }
    endListedHelpers(false);
    removeListedFiles();
    // SA_RESETHAND has put the default action back. A fault happens again when the handler
    // returns; a crash signal sent by kill() is raised once more (it stays blocked until then).
    raise(signal);
}

}  // namespace

void installSignalHandlers() {
    if (installed) return;
    installed = true;
    ownPid = getpid();
    for (int signal : kEndingSignals) note(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) note(signal);
}

void ignoreBrokenPipe() {
    struct sigaction old {};
    if (sigaction(SIGPIPE, nullptr, &old) != 0) return;
    if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

int pendingSignal() { return noted; }

void throwIfTerminated() {
    if (const int signal = noted; signal != 0) throw Terminated(signal);
}

void endBySignal(int signal) {
    endListedHelpers(true);
    removeListedFiles();
    std::fflush(nullptr);
    // Ctrl-C, SIGTERM and SIGHUP are the program's own way to end: the exit status tells, and
    // the shell prints nothing over the terminal just given back.
    const bool ownWay = signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
    if (!ownWay && signal > 0 && signal < NSIG && !ignoredAtStart[signal]) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    }
    std::exit(128 + signal);
}

void armCrashRestore(int fd, const termios& settings, int outputFd,
                     std::string_view resetSequence) {
    crashArmed = 0;
    crashFd = fd;
    crashOutputFd = outputFd;
    crashSettings = settings;
    crashResetLength = std::min(resetSequence.size(), kLongestReset);
    std::memcpy(crashReset, resetSequence.data(), crashResetLength);
    for (int signal : kCrashSignals) {
        if (crashHandled[signal]) continue;
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = restoreAndCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        if (sigaction(signal, &action, &previousCrashAction[signal]) == 0)
            crashHandled[signal] = true;
    }
    crashArmed = 1;
}

void disarmCrashRestore() {
    crashArmed = 0;
    for (int signal : kCrashSignals) {
        if (!crashHandled[signal]) continue;
        sigaction(signal, &previousCrashAction[signal], nullptr);
        crashHandled[signal] = false;
    }
}

}  // namespace trafoc

namespace trafoc {

int noteTemporaryFile(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length > PATH_MAX) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        TemporarySlot& slot = temporaries[i];
        if (slot.taken.exchange(true)) continue;
        std::memcpy(slot.path, path, length + 1);
        slot.listed.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void forgetTemporaryFile(int slot) {
    if (slot < 0 || slot >= kTemporarySlots) return;
    temporaries[slot].listed.store(false, std::memory_order_release);
    temporaries[slot].taken.store(false, std::memory_order_release);
}

void removeTemporaryFiles() { removeListedFiles(); }

int noteHelperProcess(pid_t pid) {
    for (int i = 0; i < kHelperSlots; ++i) {
        pid_t empty = 0;
        if (helpers[i].compare_exchange_strong(empty, pid)) return i;
    }
    return -1;
}

void forgetHelperProcess(int slot) {
    if (slot < 0 || slot >= kHelperSlots) return;
    helpers[slot].store(0, std::memory_order_release);
}

void endHelperProcesses() { endListedHelpers(true); }

void removeTemporaryFilesOnSignal() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndEnd;
        // One ending at a time: another ending signal waits until this one has ended the program.
        sigemptyset(&action.sa_mask);
        for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace trafoc
