#include "commands/document_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>

namespace trafoc {

namespace {

// At most one byte beyond `largest` from `fd`, so that a file, a pipe or a device of any
// length costs no more memory than the document may hold. The system's reason when a read
// fails (a folder: "Is a directory").
std::optional<std::string> readAtMost(int fd, std::string& text,
                                      std::size_t largest = kLargestDesignFile) {
    const std::size_t kMost = largest + 1;
    text.clear();
    std::string block(64 * 1024, '\0');
    while (text.size() < kMost) {
        const std::size_t wanted = std::min(block.size(), kMost - text.size());
        const ssize_t n = ::read(fd, block.data(), wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::string(std::strerror(errno));
        if (n == 0) break;
        text.append(block.data(), static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

}  // namespace

Read<DesignEntries> loadDesignFile(const std::string& path, std::istream* input,
                                   const TableSource& given) {
    std::string text;
    if (path == "-" && input) {
        // At most one byte beyond the largest design file, as from a descriptor.
        std::array<char, 64 * 1024> block;
        while (text.size() <= kLargestDesignFile && input->read(block.data(), block.size()))
            text.append(block.data(), block.size());
        text.append(block.data(), static_cast<std::size_t>(input->gcount()));
        if (input->bad()) return std::string("cannot read the design file from standard input");
    } else if (path == "-") {
        if (auto reason = readAtMost(STDIN_FILENO, text))
            return "cannot read the design file from standard input: " + *reason;
    } else {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return "cannot read the design file " + quotedText(path) + ": " + std::strerror(errno);
        auto reason = readAtMost(fd, text);
        ::close(fd);
        if (reason) return "cannot read the design file " + quotedText(path) + ": " + *reason;
    }
    return readDesignFile(text, given);
}

std::optional<std::string> loadTableFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return "cannot read " + quotedText(path) + ": " + std::strerror(errno);
    auto reason = readAtMost(fd, text, kLargestTableFile);
    ::close(fd);
    if (reason) return "cannot read " + quotedText(path) + ": " + *reason;
    if (text.size() > kLargestTableFile) return quotedText(path) + ": larger than 1 MiB";
    return std::nullopt;
}

}  // namespace trafoc
