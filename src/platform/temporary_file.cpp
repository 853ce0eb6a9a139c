/*
 * Creates a uniquely named file and tracks its descriptor, path and removal-list slot. create()
 * starts with remove(), which unlinks and then ends in keep(), which itself starts with close().
 * Repeating any of these is harmless, since -1 or an empty path marks nothing held.
 */
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/signals.h"

namespace trafoc {

std::string TemporaryFile::temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int TemporaryFile::create(const std::string& folder, std::string_view prefix) {
    remove();
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += prefix;
    pattern += "XXXXXX";
    // An ending signal between making the file and listing it would leave the file behind: the
    // signals that end the program wait until it is listed.
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int made = errno;
    if (fd_ >= 0) {
        path_ = std::move(pattern);
        slot_ = noteTemporaryFile(path_.c_str());
    }
    // Restoring the saved mask, rather than unblocking, leaves blocked whatever the caller had
    // blocked; a signal held back meanwhile can arrive now.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return fd_ >= 0 ? 0 : made;
}

int TemporaryFile::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    // EINTR counts as closed: on Linux the descriptor is already released, and a retry could close
    // another thread's.
    return result == 0 || errno == EINTR ? 0 : errno;
}

void TemporaryFile::keep() {
    close();
    forgetTemporaryFile(slot_);
    slot_ = -1;
    path_.clear();
}

void TemporaryFile::remove() {
    close();
    // Unlinked while still listed, so a signal arriving before keep() still finds the entry.
    if (!path_.empty()) ::unlink(path_.c_str());
    keep();
}

}  // namespace trafoc
