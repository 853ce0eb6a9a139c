#include "helpers/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trafoc {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(const std::string& what, int errorNumber) {
    if (error_.empty()) {
        error_ = path_ == "-" ? "standard output" : what;
        error_ += ": ";
        error_ += std::strerror(errorNumber);
    }
    return false;
}

void OutputFile::discard() {
    if (!direct_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::open() {
    if (path_ == "-") {
        direct_ = true;
        fd_ = STDOUT_FILENO;
        return true;
    }
    if (path_.empty()) return fail(path_, ENOENT);
    target_ = path_;
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code error;
        const auto resolved = std::filesystem::canonical(path_, error);
        if (error) return fail(path_, error.value());
        target_ = resolved.string();
    }
    mode_t mode = 0;
    bool exists = false;
    if (::stat(target_.c_str(), &info) == 0) {
        exists = true;
        if (!S_ISREG(info.st_mode)) {
            if (S_ISDIR(info.st_mode)) return fail(path_, EISDIR);
            direct_ = true;
            fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
            return fd_ >= 0 || fail(path_, errno);
        }
        mode = info.st_mode & 07777;
    }
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const std::filesystem::path target(target_);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return fail(path_, errno);
    temporary_ = pattern;
    if (::fchmod(fd_, mode) != 0) {
        const int error = errno;
        discard();
        return fail(path_, error);
    }
    return true;
}

bool OutputFile::write(std::span<const unsigned char> bytes) {
    if (fd_ < 0 || !error_.empty()) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(path_, errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputFile::commit() {
    if (fd_ < 0 || !error_.empty()) return false;
    if (direct_) {
        const int fd = fd_;
        fd_ = -1;
        if (fd == STDOUT_FILENO) return true;
        return ::close(fd) == 0 || fail(path_, errno);
    }
    const bool synced = ::fsync(fd_) == 0;
    int error = synced ? 0 : errno;
    const bool closed = ::close(fd_) == 0;
    if (!closed && synced) error = errno;
    fd_ = -1;
    if (!synced || !closed) {
        discard();
        return fail(path_, error);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
        discard();
        return fail(path_, error);
    }
    temporary_.clear();
    return true;
}

}  // namespace trafoc
