// The platform's files and helper lookup in the browser page (built only there): the files a
// command reads are those the page handed over, the files it writes are kept for the page (its
// downloads go through the script), and there are no helper programs, so a picture is SVG only.

#include <cerrno>
#include <cstring>

#include "console/memory_files.h"
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"

namespace trafoc {

std::optional<std::string> readFileAtMost(const std::string& path, std::size_t most,
                                          std::string& text) {
    if (path == "-") return std::string("the browser page has no standard input");
    const auto file = givenMemoryFiles().find(path);
    if (file == givenMemoryFiles().end()) return std::string(std::strerror(ENOENT));
    text.assign(file->second, 0, most + 1);
    return std::nullopt;
}

int writeAll(int, std::span<const unsigned char>) { return ENOSYS; }
int writeAll(int, std::string_view) { return ENOSYS; }

std::string writeWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
    writtenMemoryFiles()[path].assign(bytes.begin(), bytes.end());
    return "";
}
std::string writeWholeFile(const std::string& path, std::string_view bytes) {
    writtenMemoryFiles()[path] = std::string(bytes);
    return "";
}

std::optional<std::filesystem::path> findHelper(std::string_view) { return std::nullopt; }

}  // namespace trafoc

// No pipes in the page: the render helper that would need one is never started.
extern "C" int pipe2(int*, int) {
    errno = ENOSYS;
    return -1;
}
