#pragma once
// One run of the whole dialogue on arbitrary bytes taken as keystrokes, from start-up, with a
// fixed clock and the printer in memory, checking after every key that the dialogue is sound.
// The keystroke fuzzer and the replay of its corpus share it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace trafoc::test {

// What went wrong, with the screen or the bytes that show it; nothing when the run was sound.
struct KeystrokeFinding {
    std::string what;
    std::string detail;
};

// Byte 0 is a key without a character, byte 0x7f the left cursor key, "i" and "I" are never
// given (so that "inf" on the screen can only come from a number, not from typed letters), and
// an input starting with "F" has a printer that reports a full disk.
std::optional<KeystrokeFinding> runKeystrokes(std::span<const std::uint8_t> bytes);

}  // namespace trafoc::test
