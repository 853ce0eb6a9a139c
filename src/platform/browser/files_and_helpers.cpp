// The platform's file output and helper lookup in the browser page (built only there): the page
// writes no files (its downloads go through the script) and has no helper programs, so a
// picture goes to the output stream as SVG only.

#include <cerrno>
#include <cstring>

#include "platform/file_output.h"
#include "platform/helper_lookup.h"

namespace trafoc {

int writeAll(int, std::span<const unsigned char>) { return ENOSYS; }
int writeAll(int, std::string_view) { return ENOSYS; }

std::string writeWholeFile(const std::string&, std::span<const unsigned char>) {
    return "the browser page writes no files";
}
std::string writeWholeFile(const std::string&, std::string_view) {
    return "the browser page writes no files";
}

std::optional<std::filesystem::path> findHelper(std::string_view) { return std::nullopt; }

}  // namespace trafoc

// No pipes in the page: the render helper that would need one is never started.
extern "C" int pipe2(int*, int) {
    errno = ENOSYS;
    return -1;
}
