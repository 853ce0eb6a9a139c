// The platform's files and helpers in the browser page (built only there): the files a command
// reads are those the page handed over, the files it writes are kept for the page (its
// downloads go through the script), and there are no helper programs, so a picture is SVG only.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/memory_files.h"
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "platform/temporary_file.h"

namespace trafoc {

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

std::string runHelper(const std::filesystem::path&, std::span<const std::string>) {
    return "the browser page runs no helpers";
}

// A file the page handed over, by its name; standard input is none (the page hands a design
// file to the command as its input stream instead).
FileReader::FileReader(const std::string& path, Dash dash) {
    const auto file = givenMemoryFiles().find(path);
    if (path == "-" && dash == Dash::IsStandardInput)
        error_ = "the browser page has no standard input";
    else if (file == givenMemoryFiles().end())
        error_ = std::strerror(ENOENT);
    else
        given_ = &file->second;
}
FileReader::~FileReader() {
    if (owned_) ::close(fd_);
}
std::span<const unsigned char> FileReader::next() {
    if (given_ == nullptr) return {};
    const std::size_t from = taken_;
    taken_ = given_->size();
    return {reinterpret_cast<const unsigned char*>(given_->data()) + from, taken_ - from};
}
bool FileReader::readAtMost(std::size_t most, std::string& text) {
    text.clear();
    if (!error_.empty()) return false;
    const auto bytes = next();
    text.assign(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), most + 1));
    return true;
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
