#pragma once
// The one way trafoc starts its helper executables (trafoc-render, trafoc-window): the words of
// the command line, the start, the helper's messages through a pipe, and the one message for a
// helper that is not installed. A helper that this program waits for ends with it: an ending
// signal ends the helper too and waits for it (signals.h), so nothing the helper writes appears
// after this program has ended.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace trafoc {

// Said after a helper that is not found: where it comes from.
inline constexpr std::string_view kMissingHelperHint =
    "; install the package trafoc-desktop, or build the helpers where SDL2 and cairo are "
    "installed (make run, make package)";

// "trafoc-render (needed for PDF and PNG) is not installed beside trafoc or in
// ../libexec/trafoc/; install ...": `neededFor` says what the helper does ("needed for PDF and
// PNG", "the desktop window").
inline std::string missingHelperMessage(std::string_view name, std::string_view neededFor) {
    return std::string(name) + " (" + std::string(neededFor) +
           ") is not installed beside trafoc or in ../libexec/trafoc/" +
           std::string(kMissingHelperHint);
}

// Runs `helper` with `arguments`, standard input and output on /dev/null, and waits for it.
// "" when it ended with status 0; else one line: the first line of what it said on standard
// error (control characters as '?'), or how it ended. While it runs, an ending signal that
// this program notes (signals.h) ends the helper and then throws Terminated here.
std::string runHelper(const std::filesystem::path& helper, std::span<const std::string> arguments);

// `helper` with `arguments` takes over this process, so that its messages and exit status are
// the program's. Returns only when it could not: "HELPER: reason".
std::string execHelper(const std::filesystem::path& helper, std::span<const std::string> arguments);

}  // namespace trafoc
