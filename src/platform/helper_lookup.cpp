/*
 * Finds helper programs in fixed places relative to the running executable, without searching
 * PATH, and builds command lines for the shell. findHelper() supplies the folder in which
 * findHelperBeside() tests its candidates. shellCommandLine() leaves each word to shellQuote().
 */
#include "platform/helper_lookup.h"

#include <unistd.h>

#include <system_error>

namespace trafoc {
namespace {

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    // With an error code passed, a missing path gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> findHelperBeside(const std::filesystem::path& executableDir,
                                                      std::string_view name) {
    // A slash could lead the name out of the two folders.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path candidates[] = {
        executableDir / name,
        executableDir / ".." / "libexec" / "trafoc" / name,
    };
    for (const auto& candidate : candidates) {
        // Shortens the path as text: /opt/bin/../libexec becomes /opt/libexec.
        if (isExecutableFile(candidate)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> findHelper(std::string_view name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::nullopt;
    return findHelperBeside(self.parent_path(), name);
}

std::string shellQuote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            // A single quote cannot stand inside single quotes, so they are closed, an escaped
            // quote is added and they open again: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string shellCommandLine(std::span<const std::string> words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        line += shellQuote(word);
    }
    return line;
}

}  // namespace trafoc
