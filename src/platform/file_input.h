#pragma once
// Reading a file the command line names (a design file, a table file) whole, within the limit
// of what such a file may hold.

#include <cstddef>
#include <optional>
#include <string>

namespace trafoc {

// The bytes of the file at `path` ("-": standard input) into `text`: at most `most` bytes and
// one beyond, so that a file, a pipe or a device of any length costs no more memory than such a
// file may hold (a caller tells a longer file by the extra byte). The system's reason when it
// cannot be opened or read.
std::optional<std::string> readFileAtMost(const std::string& path, std::size_t most,
                                          std::string& text);

}  // namespace trafoc
