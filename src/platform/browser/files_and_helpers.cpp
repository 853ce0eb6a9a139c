// The platform's files and helpers in the browser page (built only there): the page reads and
// writes no files (its files come and go through the script) and has no helper programs, so a
// picture goes to the output stream as SVG only.

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "platform/temporary_file.h"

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

std::string runHelper(const std::filesystem::path&, std::span<const std::string>) {
    return "the browser page runs no helpers";
}

FileReader::FileReader(const std::string&, Dash) : error_("the browser page reads no files") {}
FileReader::~FileReader() {
    if (owned_) ::close(fd_);
}
std::span<const unsigned char> FileReader::next() { return {}; }
bool FileReader::readAtMost(std::size_t, std::string& text) {
    text.clear();
    return false;
}

std::string TemporaryFile::temporaryFolder() { return "/tmp"; }
int TemporaryFile::create(const std::string&, std::string_view) { return ENOSYS; }
int TemporaryFile::close() {
    fd_ = -1;
    return 0;
}
void TemporaryFile::keep() {
    slot_ = -1;
    path_.clear();
}
void TemporaryFile::remove() { keep(); }

}  // namespace trafoc
