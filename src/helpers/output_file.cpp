/*
 * Sends bytes to standard output or through an AtomicFile and keeps the first failure. open() must
 * come first, because write() takes a missing `file_` for standard output.
 */
#include "helpers/output_file.h"

#include <unistd.h>

#include <cstring>

namespace trafoc {

// Always false, so callers can end with `|| failed()`; an error already recorded is kept.
bool OutputFile::failed() {
    if (error_.empty() && file_) {
        error_ = path_ + ": " + file_->reason();
        noRoom_ = file_->noRoom();
    }
    return false;
}

bool OutputFile::open() {
    if (path_ == "-") return true;
    file_ = std::make_unique<AtomicFile>(path_);
    return file_->open() || failed();
}

bool OutputFile::write(std::span<const unsigned char> bytes) {
    if (!error_.empty()) return false;
    if (file_) return file_->write(bytes) || failed();
    const int error = writeAll(STDOUT_FILENO, bytes);
    if (error == 0) return true;
    error_ = std::string("standard output: ") + std::strerror(error);
    return false;
}

bool OutputFile::commit() {
    if (!error_.empty()) return false;
    return !file_ || file_->commit() || failed();
}

}  // namespace trafoc
