#pragma once
// One rendering of arbitrary bytes taken as a printer stream, into text and a PDF in memory,
// checking every page on the way. The report fuzzer and the replay of its corpus share it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace trafoc::test {

// The page limit of a checked run: enough for every seed, small enough that no input can make
// a run slow.
inline constexpr int kCheckedMaxPages = 12;

// What went wrong; nothing when the pages were sound: every character printable, inside the 80
// columns of its line and the 66 lines of its page, the strikes of a line bounded, the pages
// numbered in order and never more than the limit, the text the same whichever way the stream
// was cut into pieces, each text line at most 80 characters, and the PDF made.
std::optional<std::string> renderChecked(std::span<const std::uint8_t> bytes);

}  // namespace trafoc::test
