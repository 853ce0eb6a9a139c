#pragma once
// Finding trafoc's helper executables (trafoc-render, ...): they stand beside `trafoc` in the
// build tree, and in <prefix>/libexec/trafoc/ when installed to <prefix>/bin/. Starting them:
// helper_runner.h.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trafoc {

inline constexpr std::string_view kRenderHelperName = "trafoc-render";
inline constexpr std::string_view kWindowHelperName = "trafoc-window";

// trafoc-render's status when its output's device has no room left (a full disk or quota), so
// that a printer whose PDF it renders can say so instead of naming a failed command.
inline constexpr int kRenderStatusNoRoom = 4;

// The helper `name` for a program in `executableDir`: that folder first, then
// `executableDir`/../libexec/trafoc/. Only an executable regular file counts; nothing when
// neither folder holds one.
std::optional<std::filesystem::path> findHelperBeside(const std::filesystem::path& executableDir,
                                                      std::string_view name);

// The same for the running program, from the folder of /proc/self/exe.
std::optional<std::filesystem::path> findHelper(std::string_view name);

// `word` quoted for /bin/sh so that it stays one word whatever it holds.
std::string shellQuote(std::string_view word);

// The words quoted and joined by blanks: a command line for /bin/sh -c that runs exactly these
// words, for instance a printer command that pipes the report into the helper.
std::string shellCommandLine(std::span<const std::string> words);

}  // namespace trafoc
