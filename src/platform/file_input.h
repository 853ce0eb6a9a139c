#pragma once
// Reading bytes in: the one reader of the files and of the standard input that trafoc's programs
// read (design files, table files, key files, printer streams).

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace trafoc {

// Where a reader reads: the file named, or standard input for a name of "-" where a command
// takes "-" so (design files, key files, printer streams; a table file named "-" is a file).
enum class Dash { IsStandardInput, IsAFile };

class FileReader {
  public:
    // Opens `path` for reading (standard input is left open at the end). A FIFO waits here for
    // its writer; an ending signal noted meanwhile (signals.h) throws Terminated.
    explicit FileReader(const std::string& path, Dash dash = Dash::IsStandardInput);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Why the input cannot be read ("No such file or directory"); empty while it can.
    const std::string& error() const { return error_; }

    // The next bytes: empty at the end of the input and after an error. An interrupted read is
    // read again, unless an ending signal was noted (Terminated then); standard input that its
    // starter left non-blocking is waited for.
    std::span<const unsigned char> next();

    // The rest of the input into `text`, but never more than `most` + 1 bytes, so that a caller
    // can tell an input larger than `most`. False on an error.
    bool readAtMost(std::size_t most, std::string& text);

  private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    int fd_ = -1;
    bool owned_ = false;
    std::string error_;
    std::unique_ptr<unsigned char[]> block_;
    // In the browser page: the text of the page's file read, and how much of it is read.
    const std::string* given_ = nullptr;
    std::size_t taken_ = 0;
};

}  // namespace trafoc
