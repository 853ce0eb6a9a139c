#pragma once
// The one kind of temporary file of trafoc's programs: a file with a name of its own, made in a
// given folder or in the temporary folder, listed for removal from the moment it exists, so that
// an ending signal or a crash removes it (signals.h), and removed when the object goes unless it
// was kept (renamed into place by its maker).

#include <string>
#include <string_view>

namespace trafoc {

class TemporaryFile {
  public:
    TemporaryFile() = default;
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The folder of the temporary files: $TMPDIR where it is set and not empty, else /tmp.
    static std::string temporaryFolder();

    // Makes `folder`/`prefix`XXXXXX (the X replaced to give a new name), open for writing and
    // closed on exec, listed for removal. A file made before is removed first. 0, or the errno.
    int create(const std::string& folder, std::string_view prefix);
    // The same in the temporary folder.
    int create(std::string_view prefix) { return create(temporaryFolder(), prefix); }

    // The file's name; empty while there is none.
    const std::string& path() const { return path_; }
    // The open descriptor, -1 once closed.
    int fd() const { return fd_; }
    // Closes the descriptor; the file stays. 0, or the errno of a failed close.
    int close();
    // The file was renamed into place by its maker: it is no longer removed (and closed).
    void keep();
    // Closes and removes the file now.
    void remove();

  private:
    std::string path_;
    int fd_ = -1;
    int slot_ = -1;  // the entry in the list of files an ending signal removes
};

}  // namespace trafoc
