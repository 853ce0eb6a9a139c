#pragma once
// An output of trafoc-render that appears whole or not at all: written to a temporary file in the
// target's folder and renamed over the target only when complete, so that a failed or stopped
// run leaves the former file as it was. A target that exists and is not a regular file (a
// device, a FIFO) is written directly, as is standard output ("-").

#include <span>
#include <string>

namespace trafoc {

class OutputFile {
  public:
    explicit OutputFile(std::string path);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open();
    bool write(std::span<const unsigned char> bytes);
    // Makes the written bytes the target's content.
    bool commit();

    // "PATH: reason" of the first failure.
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what, int errorNumber);
    void discard();

    std::string path_;    // as given
    std::string target_;  // the file finally written (a symbolic link followed)
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    bool direct_ = false;  // written in place: standard output, a device, a FIFO
};

}  // namespace trafoc
