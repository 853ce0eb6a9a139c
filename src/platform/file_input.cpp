/*
 * Reads a descriptor block by block into one buffer that the reader owns, so a span from next()
 * holds only until the following call. A failed open or read is kept as text in error_, and from
 * then on next() gives nothing. readAtMost() gathers those blocks and tells the end of the input
 * from a failure by that text.
 */
#include "platform/file_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signals.h"

namespace trafoc {

FileReader::FileReader(const std::string& path, Dash dash) : block_(new unsigned char[kBlockSize]) {
    if (path == "-" && dash == Dash::IsStandardInput) {
        fd_ = STDIN_FILENO;
        return;
    }
    for (;;) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ >= 0 || errno != EINTR) break;
        throwIfTerminated();
    }
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    owned_ = true;
}

FileReader::~FileReader() {
    if (owned_) ::close(fd_);
}

std::span<const unsigned char> FileReader::next() {
    while (error_.empty()) {
        const ssize_t n = ::read(fd_, block_.get(), kBlockSize);
        if (n >= 0) return {block_.get(), static_cast<std::size_t>(n)};
        const int error = errno;
        if (error == EINTR) {
            throwIfTerminated();
        } else if (error == EAGAIN || error == EWOULDBLOCK) {
            // Waits without a time limit before the loop reads again, which would otherwise spin
            // on an empty non-blocking descriptor.
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, -1) < 0 && errno == EINTR) throwIfTerminated();
        } else {
            error_ = std::strerror(error);
        }
    }
    return {};
}

bool FileReader::readAtMost(std::size_t most, std::string& text) {
    text.clear();
    while (text.size() <= most) {
        const std::span<const unsigned char> bytes = next();
        if (bytes.empty()) break;
        // With `most` 10 and 8 bytes held, a block of 64 gives 3 more, and the 11 bytes end the
        // loop.
        const std::size_t taken = std::min(bytes.size(), most + 1 - text.size());
        text.append(reinterpret_cast<const char*>(bytes.data()), taken);
    }
    return error_.empty();
}

}  // namespace trafoc
