#pragma once
// An output of trafoc-render: standard output for "-", else a file written whole or not at all
// (platform/file_output.h), so that a failed or stopped run leaves the former file as it was.

#include <memory>
#include <span>
#include <string>

#include "platform/file_output.h"

namespace trafoc {

class OutputFile {
  public:
    explicit OutputFile(std::string path) : path_(std::move(path)) {}

    bool open();
    bool write(std::span<const unsigned char> bytes);
    // Makes the written bytes the target's content.
    bool commit();

    // "PATH: reason" of the first failure.
    const std::string& error() const { return error_; }
    // The first failure was a file or device with no room left (a full disk, a quota); a full
    // standard output is an output failure as for every other command.
    bool noRoom() const { return noRoom_; }

  private:
    bool failed();

    std::string path_;
    std::unique_ptr<AtomicFile> file_;  // none for standard output
    std::string error_;
    bool noRoom_ = false;
};

}  // namespace trafoc
