#include "platform/printer_sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/signals.h"

extern char** environ;

namespace trafoc {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

int millisecondsUntil(Steady::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Steady::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Writes every byte to `fd`, which may be non-blocking. Returns 0, the errno of a failed write,
// or ETIMEDOUT when the descriptor took nothing before the deadline. With a `stall` time the
// deadline moves on whenever bytes are taken. A wait cut short by a signal that ends the program
// ends it here too (Terminated); any other signal (a resized terminal) only restarts the wait.
int writeAll(int fd, std::span<const unsigned char> bytes, Steady::time_point deadline,
             milliseconds stall) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            if (stall.count() > 0) deadline = Steady::now() + stall;
            continue;
        }
        if (n == 0) return EIO;
        if (errno == EINTR) {
            throwIfTerminated();
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, millisecondsUntil(deadline));
        if (ready == 0) return ETIMEDOUT;
        if (ready < 0 && errno == EINTR) {
            throwIfTerminated();
        } else if (ready < 0) {
            return errno;
        }
        // Ready, or an error or hang-up that the next write reports.
    }
    return 0;
}

PrinterFault writeFault(int error) {
    switch (error) {
        case 0:
            return PrinterFault::None;
        case ENOSPC:
        case EDQUOT:
            return PrinterFault::DiskFull;
        case ETIMEDOUT:
            return PrinterFault::Timeout;
        default:
            return PrinterFault::WriteFailed;
    }
}

}  // namespace

// ---- FileSink ----

FileSink::FileSink(std::string path, milliseconds stallTimeout)
    : path_(std::move(path)), stallTimeout_(stallTimeout) {}

FileSink::~FileSink() {
    if (fd_ >= 0) ::close(fd_);
}

PrinterFault FileSink::failed(int error) {
    const PrinterFault fault = writeFault(error);
    if (fault == PrinterFault::None) return fault;
    detail_ = path_ + ": " +
              (error == ETIMEDOUT ? std::string("took no byte in time") : std::strerror(error));
    return fault;
}

PrinterFault FileSink::open() {
    ignoreBrokenPipe();
    if (fd_ >= 0) close();
    detail_.clear();
    // Non-blocking: a FIFO without a reader or a printer port that is not ready must not hold
    // the dialogue; writes wait in poll with a time-out instead. On a regular file the flag has
    // no effect.
    do {
        fd_ = ::open(path_.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ >= 0) return PrinterFault::None;
    detail_ = path_ + ": " + std::strerror(errno);
    return PrinterFault::CannotOpen;
}

PrinterFault FileSink::write(std::span<const unsigned char> bytes) {
    if (fd_ < 0) return PrinterFault::WriteFailed;
    return failed(writeAll(fd_, bytes, Steady::now() + stallTimeout_, stallTimeout_));
}

PrinterFault FileSink::close() {
    if (fd_ < 0) return PrinterFault::None;
    const int result = ::close(fd_);
    fd_ = -1;
    // A file system that reports a failed write only at close (NFS) reports it here.
    if (result != 0 && errno != EINTR) return failed(errno);
    return PrinterFault::None;
}

// ---- CommandSink ----

namespace {

// How often a write that waits for a full pipe looks whether the command has ended meanwhile.
constexpr milliseconds kExitCheckInterval{10};

// How long a command that is ended gets after SIGTERM before SIGKILL ends what is left of it.
constexpr int kCommandGraceMilliseconds = 2000;

// Whether a process of the group `group` still runs (a process that has ended but is not
// reaped yet does not count).
bool groupStillRuns(pid_t group) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid pgrp ...: the command's name may hold blanks and brackets.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' &&
            state != 'X')
            return true;
    }
    return false;
}

}  // namespace

CommandSink::CommandSink(std::string command, milliseconds timeout, bool quietErrors,
                         std::string label)
    : command_(std::move(command)),
      timeout_(timeout),
      quietErrors_(quietErrors),
      label_(label.empty() ? "|" + command_ : std::move(label)) {}

namespace {

// A time-out in seconds to its last millisecond, at least one decimal: 2.0, 0.5, 0.001.
std::string secondsText(std::chrono::milliseconds timeout) {
    const long long ms = timeout.count();
    std::string decimals = std::to_string(1000 + ms % 1000).substr(1);
    while (decimals.size() > 1 && decimals.back() == '0') decimals.pop_back();
    return std::to_string(ms / 1000) + "." + decimals;
}

}  // namespace

std::string CommandSink::faultDetail() const {
    switch (fault_) {
        case PrinterFault::None:
            break;
        case PrinterFault::Timeout:
            return label_ + ": did not take the report and end within " + secondsText(timeout_) +
                   " s";
        case PrinterFault::CommandFailed:
            if (reaped_ && WIFEXITED(status_))
                return label_ + ": ended with status " + std::to_string(WEXITSTATUS(status_));
            if (reaped_ && WIFSIGNALED(status_))
                return label_ + ": ended by signal " + std::to_string(WTERMSIG(status_));
            return label_ + ": failed";
        default:
            if (error_ != 0) return label_ + ": " + std::strerror(error_);
            return label_ + ": ended before it took the whole report";
    }
    return error_ != 0 ? label_ + ": " + std::strerror(error_) : std::string();
}

CommandSink::~CommandSink() {
    closePipe();
    killCommand();
    closeReadEnd();
}

void CommandSink::closePipe() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void CommandSink::closeReadEnd() {
    if (readEnd_ >= 0) ::close(readEnd_);
    readEnd_ = -1;
}

PrinterFault CommandSink::open() {
    ignoreBrokenPipe();
    killCommand();
    closePipe();
    closeReadEnd();
    child_ = -1;
    reaped_ = false;
    status_ = 0;
    error_ = 0;
    fault_ = PrinterFault::None;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error_ = errno;
        return PrinterFault::CannotOpen;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quietErrors_)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The command starts with the usual signal dispositions (this program ignores SIGPIPE and
    // notes the ending signals) and in a process group of its own, so that a time-out ends
    // everything it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noMask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string shell = "/bin/sh";
    std::string flag = "-c";
    char* argv[] = {shell.data(), flag.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error_ = spawned;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return PrinterFault::CannotOpen;
    }
    child_ = pid;
    fd_ = pipeEnds[1];
    // The command's end stays open here too (close-on-exec, so nothing else inherits it): what
    // the command leaves in the pipe when it ends can still be counted, and a command that ends
    // early gives no EPIPE; its end is noticed by looking at it while the pipe is full.
    readEnd_ = pipeEnds[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    deadline_ = Steady::now() + timeout_;
    return PrinterFault::None;
}

PrinterFault CommandSink::write(std::span<const unsigned char> bytes) {
    if (fault_ != PrinterFault::None) return fault_;
    if (fd_ < 0) return PrinterFault::WriteFailed;
    std::size_t done = 0;
    while (done < bytes.size() && fault_ == PrinterFault::None) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            throwIfTerminated();
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            const int error = n == 0 ? EIO : errno;
            if (error != EPIPE) error_ = error;
            // EPIPE: the command's end was closed after all; what it ended with says more.
            fault_ = error == EPIPE && waitForExit() ? endedEarlyFault() : writeFault(error);
            break;
        }
        // The pipe is full: the command is slow, stuck, or has ended without reading on.
        if (reapIfEnded()) {
            fault_ = endedEarlyFault();
            break;
        }
        const int left = millisecondsUntil(deadline_);
        if (left == 0) {
            fault_ = PrinterFault::Timeout;
            break;
        }
        pollfd waiting{fd_, POLLOUT, 0};
        const int wait = std::min(left, static_cast<int>(kExitCheckInterval.count()));
        if (::poll(&waiting, 1, wait) < 0 && errno == EINTR) throwIfTerminated();
    }
    if (fault_ == PrinterFault::None) return fault_;
    closePipe();
    if (fault_ == PrinterFault::Timeout) killCommand();
    return fault_;
}

PrinterFault CommandSink::close() {
    closePipe();  // end of file for the command
    if (child_ <= 0) return fault_;
    if (!reaped_ && !waitForExit()) {
        killCommand();
        if (fault_ == PrinterFault::None) fault_ = PrinterFault::Timeout;
    }
    if (fault_ == PrinterFault::None) {
        fault_ = exitFault();
        // Ended with status 0, but part of the report still lies unread in the pipe.
        int unread = 0;
        if (fault_ == PrinterFault::None && readEnd_ >= 0 &&
            ::ioctl(readEnd_, FIONREAD, &unread) == 0 && unread > 0)
            fault_ = PrinterFault::WriteFailed;
    }
    closeReadEnd();
    return fault_;
}

bool CommandSink::reapIfEnded() {
    if (reaped_) return true;
    pid_t result = -1;
    do {
        result = ::waitpid(child_, &status_, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == child_) {
        reaped_ = true;
    } else if (result < 0) {  // not ours any more: count it as a failed command
        status_ = -1;
        reaped_ = true;
    }
    return reaped_;
}

bool CommandSink::waitForExit() {
    while (!reapIfEnded()) {
        throwIfTerminated();
        const int left = millisecondsUntil(deadline_);
        if (left == 0) return false;
        if (::poll(nullptr, 0, std::min(left, 5)) < 0 && errno == EINTR) throwIfTerminated();
    }
    return true;
}

std::optional<int> CommandSink::exitStatus() const {
    if (!reaped_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

PrinterFault CommandSink::exitFault() const {
    return reaped_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0 ? PrinterFault::None
                                                                      : PrinterFault::CommandFailed;
}

PrinterFault CommandSink::endedEarlyFault() const {
    // A command that failed says so; one that ended well without taking the report did not
    // print it either.
    const PrinterFault ended = exitFault();
    return ended != PrinterFault::None ? ended : PrinterFault::WriteFailed;
}

void CommandSink::killCommand() {
    if (child_ <= 0 || reaped_) return;
    // SIGTERM first, so that a helper in the command (trafoc-render) removes the temporary file
    // it writes; SIGKILL for whatever of the group still runs after the grace. The command is
    // reaped only then, so that its group cannot have gone to another process meanwhile.
    ::kill(-child_, SIGTERM);
    const Steady::time_point graceEnds = Steady::now() + milliseconds(kCommandGraceMilliseconds);
    while (Steady::now() < graceEnds && groupStillRuns(child_)) ::poll(nullptr, 0, 5);
    ::kill(-child_, SIGKILL);
    while (::waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

// ---- choice of sink ----

std::unique_ptr<ByteSink> makePrinterSink(std::string_view target, bool quietErrors,
                                          milliseconds timeout) {
    if (!target.empty() && target.front() == '|')
        return std::make_unique<CommandSink>(std::string(target.substr(1)), timeout, quietErrors);
    return std::make_unique<FileSink>(std::string(target), timeout);
}

}  // namespace trafoc
