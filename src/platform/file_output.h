#pragma once
// Writing bytes out: every byte to a descriptor, and files that the program writes whole
// (design files, exports, report pages, PDF pages, PNG dumps) replaced atomically.
//
// A whole file is written to a temporary file beside its target (".trafoc-XXXXXX", short, so
// that a target name of any valid length still works) and renamed over the target once every
// byte is written and synced: a failed or stopped run leaves the former file as it was, and the
// temporary file is removed on every error path and by SIGINT, SIGTERM and SIGHUP. The target:
// - missing, or a regular file: replaced; a replaced file keeps its permission bits and, where
//   the process may set them, its owner and group. A file with further hard links is replaced
//   under this name only: the other names keep the former content, as with any editor that
//   saves by renaming.
// - a symbolic link: followed to its last target (a dangling link: the file it names is made),
//   and that file replaced; the link stays a link.
// - a character device (/dev/null, /dev/stdout, a terminal) or a FIFO: written in place.
// - a folder, or a name ending in "/": refused, a file name is needed. A block device or a
//   socket: refused.

#include <span>
#include <string>
#include <string_view>

#include "platform/temporary_file.h"

namespace trafoc {

// Writes every byte to `fd`, retrying short and interrupted writes. Returns 0, or the errno of
// the write that failed (EIO for a write that took nothing). An interrupted write is not retried
// when a signal that ends the program has been noted: EINTR then, so that the program ends.
int writeAll(int fd, std::span<const unsigned char> bytes);
int writeAll(int fd, std::string_view bytes);

// One whole file: open(), write() as often as needed, commit(). Destroyed uncommitted, it leaves
// the target as it was.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(std::span<const unsigned char> bytes);
    bool write(std::string_view bytes) {
        return write({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    }
    // Makes the written bytes the target's content.
    bool commit();

    // Why the first failure happened, one line without the file's name ("No space left on
    // device", "a file name is needed, not a folder"); empty while nothing failed.
    const std::string& reason() const { return reason_; }
    // The first failure was a device or a quota with no room left (ENOSPC, EDQUOT).
    bool noRoom() const { return noRoom_; }

  private:
    bool fail(int errorNumber);
    bool fail(std::string reason);
    void discard();

    std::string path_;         // as given
    std::string target_;       // the file finally replaced or written (symbolic links followed)
    TemporaryFile temporary_;  // beside the target, renamed over it by commit()
    std::string reason_;
    int fd_ = -1;           // the temporary file's, or the device's or FIFO's
    bool inPlace_ = false;  // a device or a FIFO, written directly
    bool noRoom_ = false;
};

// The bytes as the whole content of `path`, as AtomicFile does. Empty when done, else the reason.
std::string writeWholeFile(const std::string& path, std::span<const unsigned char> bytes);
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace trafoc
