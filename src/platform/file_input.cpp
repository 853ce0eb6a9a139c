#include "platform/file_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trafoc {

namespace {

std::optional<std::string> readAtMost(int fd, std::size_t most, std::string& text) {
    const std::size_t wanted = most + 1;
    text.clear();
    std::string block(64 * 1024, '\0');
    while (text.size() < wanted) {
        const std::size_t n = std::min(block.size(), wanted - text.size());
        const ssize_t got = ::read(fd, block.data(), n);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::string(std::strerror(errno));
        if (got == 0) break;
        text.append(block.data(), static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readFileAtMost(const std::string& path, std::size_t most,
                                          std::string& text) {
    if (path == "-") return readAtMost(STDIN_FILENO, most, text);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::string(std::strerror(errno));
    auto reason = readAtMost(fd, most, text);
    ::close(fd);
    return reason;
}

}  // namespace trafoc
