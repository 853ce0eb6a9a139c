#pragma once
// Runs the built program (TRAFOC_BINARY) as a child with given arguments and standard input,
// and collects its exit status and both output streams.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trafoc::test {

struct RunResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Polls the condition every 20 ms until it holds (true) or the time is up (false). The time is
// generous: on a loaded machine a screen may take seconds to appear.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(20));

// Whether process `pid` has a handler for `signal` installed (SigCgt), or ignores it (SigIgn).
bool catchesSignal(pid_t pid, int signal);
bool ignoresSignal(pid_t pid, int signal);

// Where in the kernel process `pid` sleeps (/proc/PID/wchan, e.g. "pipe_write"), "" when it
// runs or that cannot be known.
std::string waitChannel(pid_t pid);

// The bytes process `pid` has read so far by read() and its kin (from any descriptor), or -1
// when that cannot be known. A test that types keys waits for this count to grow by the keys,
// instead of sleeping, to know that the program took them.
long long bytesRead(pid_t pid);

// What a shell command line writes on its standard output (a poppler tool, tmux); "" when it
// cannot be started.
std::string outputOf(const std::string& command);

// A key script as --keys takes it: each RETURN written as \r, every other key as it is.
std::string keyScript(std::string_view keys);

// The path of the program under test; the test is skipped where CTest did not set it.
std::string binaryPath();

// `input` is written to a file that becomes the program's standard input (never a terminal);
// the program runs in `directory` when one is given.
RunResult runBinary(const std::vector<std::string>& args, const std::string& input = {},
                    const std::string& directory = {});

// The program at `program` (a copy of the one under test) with standard input /dev/null,
// running as the given user and group without supplementary groups (the caller must be the
// superuser). Status 126 when it cannot be started as that user (no right to change to it, or
// the program not executable for it).
RunResult runProgramAs(const std::string& program, uid_t user, gid_t group,
                       const std::vector<std::string>& args, const std::string& directory = {});

// The program under test running as a child with the given descriptors as its standard input,
// output and error (-1: closed), started as a shell starts a command in the foreground: the
// signals that end a program at their default action.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& args, int in, int out, int err);
    ~RunningProgram();  // a program still running is killed
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    bool running();  // not ended yet (reaps it when it has)
    // The exit status (128 + signal for a signal) once it ended within `limit`; -1 otherwise.
    int exitStatus(std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Splits a text into lines at '\n' (a last line without '\n' counts too).
std::vector<std::string> splitLines(const std::string& text);

// A fresh directory under the temporary directory, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

}  // namespace trafoc::test
