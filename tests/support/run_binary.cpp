/*
 * Starts a program as a child in three ways, collects how it ended, and lets a test watch it
 * through /proc while it runs. runBinary and runProgramAs block until the child ends; its output
 * goes to files in a TempDir and is read back afterwards, so a large output cannot fill a pipe and
 * stall it. RunningProgram returns once the child is started and leaves the test to poll. All
 * three report the end alike and hand the test's own environment on.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace trafoc::test {

std::string outputOf(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

std::string keyScript(std::string_view keys) {
    std::string script;
    for (const char key : keys) {
        if (key == '\r')
            script += "\\r";
        else
            script += key;
    }
    return script;
}

std::string binaryPath() {
    const char* path = std::getenv("TRAFOC_BINARY");
    // A std::string must not be built from a null pointer, so an unset variable becomes the empty
    // path.
    return path != nullptr ? path : "";
}

RunResult runBinary(const std::vector<std::string>& args, const std::string& input,
                    const std::string& directory) {
    TempDir dir;
    const std::string inPath = dir.file("in");
    const std::string outPath = dir.file("out");
    const std::string errPath = dir.file("err");
    writeFile(inPath, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added: the streams are opened first, so
    // their paths are still resolved from the caller's directory, and only then does the directory
    // change.
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::string program = binaryPath();
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv only borrows the characters of argvText, which must stay alive and unchanged until the
    // child is started.
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report through a -1 result.
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    // A signal arriving in the test can interrupt the wait, which then has to be repeated.
    while (waitpid(pid, &status, 0) < 0) {
    }
    RunResult result;
    // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

RunResult runProgramAs(const std::string& program, uid_t user, gid_t group,
                       const std::vector<std::string>& args, const std::string& directory) {
    TempDir dir;
    const std::string outPath = dir.file("out");
    const std::string errPath = dir.file("err");
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The streams are opened before the rights are given up, as a shell's redirections are.
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the streams");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    // The child leaves only through execve or _exit, which skips the exit handlers and does not
    // flush stdio buffers copied from the parent.
    if (pid == 0) {
        if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        // A descriptor that already had its number keeps its close-on-exec flag through dup2.
        for (int fd = 0; fd <= 2; ++fd) fcntl(fd, F_SETFD, 0);
        // The directory is entered with the caller's rights, so the new user needs no right to
        // reach it.
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        // The user goes last: once superuser rights are gone, the groups can no longer be changed.
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0) _exit(126);
        execve(program.c_str(), argv.data(), environ);
        _exit(126);
    }
    ::close(in);
    ::close(out);
    ::close(err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

RunningProgram::RunningProgram(const std::vector<std::string>& args, int in, int out, int err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[3] = {in, out, err};
    for (int target = 0; target < 3; ++target) {
        if (fds[target] < 0) {
            posix_spawn_file_actions_addclose(&actions, target);
        } else {
            posix_spawn_file_actions_adddup2(&actions, fds[target], target);
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals and the signal mask survive an exec, so a test that ignores SIGPIPE, say,
    // would otherwise pass that on to the program.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal);
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noMask);
    // Without these flags the two sets above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string program = binaryPath();
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
}

RunningProgram::~RunningProgram() {
    // running() also reaps a child that has just ended, so the kill cannot hit a process that
    // later got the same number. The wait after it leaves no zombie.
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool RunningProgram::running() {
    // A status of 0 or more means the child was already reaped, and its pid must not be waited for
    // again.
    if (status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

// Polls every 10 ms, looking at the child before the clock, so even a limit of 0 finds one that
// has ended. After -1 the program still runs and the call can be repeated.
int RunningProgram::exitStatus(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running()) {
        if (std::chrono::steady_clock::now() > until) return -1;
        usleep(10'000);
    }
    return status_;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The time is checked only between calls of the condition, so a slow condition can overrun
        // the limit.
        if (std::chrono::steady_clock::now() > until) return false;
        usleep(20'000);
    }
    return true;
}

namespace {

// The signal mask of /proc/PID/status's line `field` ("SigCgt:"), 0 when unknown.
unsigned long long signalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The mask is hexadecimal, and stoull skips the blank between the field name and the
        // digits.
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()), nullptr, 16);
    }
    return 0;
}

}  // namespace

bool catchesSignal(pid_t pid, int signal) {
    // Signal n is bit n - 1: for SIGINT (2), a mask of 0x4002 shifted right by 1 is 0x2001, whose
    // lowest bit is set. An unknown mask of 0 gives false.
    return (signalMask(pid, "SigCgt:") >> (signal - 1) & 1) != 0;
}

bool ignoresSignal(pid_t pid, int signal) {
    return (signalMask(pid, "SigIgn:") >> (signal - 1) & 1) != 0;
}

std::string waitChannel(pid_t pid) {
    std::string channel = readFile("/proc/" + std::to_string(pid) + "/wchan");
    // The kernel writes "0" for a process that is not sleeping.
    return channel == "0" ? "" : channel;
}

long long bytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    long long value = -1;
    // Each line is a name with its colon and a number, so the file reads as pairs.
    while (io >> field >> value) {
        if (field == "rchar:") return value;
    }
    return -1;
}

// "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a", and an empty text no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trafoc-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so the pattern must be writable.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Emptying a directory needs the owner's rights on it, so they are restored first. Errors go
    // into a code because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Reads up to the end without asking for the size, which suits /proc files as well. A file that
// cannot be opened gives "".
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

}  // namespace trafoc::test
