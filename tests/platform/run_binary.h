#pragma once
// Runs the built program (TRAFOC_BINARY) as a child with given arguments and standard input,
// and collects its exit status and both output streams.

#include <sys/types.h>

#include <string>
#include <vector>

namespace trafoc::test {

struct RunResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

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
