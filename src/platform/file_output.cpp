/*
 * Puts a whole file in place by filling a temporary one and renaming it over the target, while a
 * device or a FIFO is written directly. open() settles the target and fd_, write() sends bytes
 * through writeAll(), and commit() closes and renames, so they are called in that order. Failing
 * system calls end in fail(), which keeps the first reason and drops the unfinished output.
 */
#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/signals.h"

namespace trafoc {
namespace {

constexpr int kMostLinksFollowed = 40;  // as the kernel follows, then ELOOP
constexpr std::string_view kTemporaryPrefix = ".trafoc-";
constexpr const char* kFileNameNeeded = "a file name is needed, not a folder";

// The text before the last slash: "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// `path` with every symbolic link at its end followed; a dangling link gives the name it points
// to. 0, or the errno of the failed look-up.
int followLinks(std::string& path) {
    // The count ends a circle of links. The extra pass looks at what the fortieth link names; a
    // forty-first link gives ELOOP.
    for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n < 0) return errno;
        // readlink() cuts a long target without reporting it, so a full buffer counts as cut.
        if (static_cast<std::size_t>(n) >= sizeof link) return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(n));
        if (next.empty()) return ENOENT;
        if (next.front() != '/') {
            const std::string folder = folderOf(path);
            // A relative link starts from the folder that holds it: /a/b pointing to c gives /a/c,
            // and /b pointing to c gives /c.
            next = (folder == "/" ? folder : folder + "/") + next;
        }
        path = std::move(next);
    }
    return ELOOP;
}

}  // namespace

int writeAll(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR || pendingSignal() != 0) {
            return errno;
        }
    }
    return 0;
}

int writeAll(int fd, std::string_view bytes) {
    return writeAll(fd, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(int errorNumber) {
    // Tested before the other fail() sets reason_, so that noRoom_ describes the first failure and
    // a later one cannot change it.
    if (reason_.empty()) noRoom_ = errorNumber == ENOSPC || errorNumber == EDQUOT;
    return fail(std::strerror(errorNumber));
}

bool AtomicFile::fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
    discard();
    return false;
}

void AtomicFile::discard() {
    // Only an in-place descriptor is closed here; otherwise fd_ is borrowed from temporary_, which
    // looks after its own.
    if (inPlace_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temporary_.remove();
}

bool AtomicFile::open() {
    if (path_.empty()) return fail(ENOENT);
    if (path_.back() == '/') return fail(kFileNameNeeded);
    target_ = path_;
    if (const int error = followLinks(target_); error != 0) return fail(error);

    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return fail(errno);
    if (exists && S_ISDIR(info.st_mode)) return fail(kFileNameNeeded);
    if (exists && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        inPlace_ = true;
        do {
            // Opening a FIFO waits for a reader, and a signal can interrupt that wait. O_NOCTTY
            // keeps a terminal from becoming the controlling one.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR && pendingSignal() == 0);
        return fd_ >= 0 || fail(errno);
    }
    if (exists && !S_ISREG(info.st_mode)) return fail("not a regular file, a device or a FIFO");

    // The target's own folder is used because rename() cannot move a file to another file system.
    if (const int error = temporary_.create(folderOf(target_), kTemporaryPrefix); error != 0)
        return fail(error);
    fd_ = temporary_.fd();

    mode_t mode = 0;
    if (exists) {
        // The owner first: changing it clears the set-user-ID and set-group-ID bits.
        if (::fchown(fd_, info.st_uid, info.st_gid) != 0) {
            // A process that may not give the file away may still set its group; -1 leaves the
            // owner unchanged, and a refusal here is accepted.
            [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
        }
        mode = info.st_mode & 07777;
    } else {
        // A new file carries the usual permissions: 0666 less the umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A umask of 022 gives 0644.
        mode = static_cast<mode_t>(0666) & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) return fail(errno);
    return true;
}

bool AtomicFile::write(std::span<const unsigned char> bytes) {
    if (fd_ < 0 || !reason_.empty()) return false;
    const int error = writeAll(fd_, bytes);
    return error == 0 || fail(error);
}

bool AtomicFile::commit() {
    if (fd_ < 0 || !reason_.empty()) return false;
    const int fd = fd_;
    // Cleared first, so that a later write() or commit() is refused and discard() cannot close the
    // descriptor again.
    fd_ = -1;
    if (inPlace_) return ::close(fd) == 0 || errno == EINTR || fail(errno);
    // Synced before the rename, so that a crash does not leave the target's name on content that
    // never reached the disk. The close follows even a failed sync, whose error is then the one
    // reported.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (const int closed = temporary_.close(); closed != 0 && error == 0) error = closed;
    if (error != 0) return fail(error);
    if (::rename(temporary_.path().c_str(), target_.c_str()) != 0) return fail(errno);
    // The temporary name no longer exists after the rename, so temporary_ gives it up before the
    // destructor calls discard().
    temporary_.keep();
    return true;
}

std::string writeWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
    AtomicFile file(path);
    // Empty `bytes` count as written, so the target becomes an empty file.
    if (file.open() && file.write(bytes) && file.commit()) return "";
    return file.reason();
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
    return writeWholeFile(path,
                          {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

}  // namespace trafoc
