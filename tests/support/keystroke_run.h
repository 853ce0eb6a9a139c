#pragma once
// One run of the whole dialogue on arbitrary bytes taken as keystrokes, from start-up, with the
// clock and the printer chosen by the input, checking after every key that the dialogue is sound
// and that every screen it waits on comes out whole in the terminal's characters, the colour
// text dump and the pixels. The keystroke fuzzer and the replay of its corpus share it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/printer_stream.h"

namespace trafoc::test {

// What went wrong, with the screen or the bytes that show it; nothing when the run was sound.
struct KeystrokeFinding {
    std::string what;
    std::string detail;
};

// An input comes in one of two forms.
//
// With the device header (the first byte kDeviceHeaderMark, or kEnglishHeaderMark for the same
// header and the dialogue in English instead of Czech), bytes 1 to 10 choose the printer
// and the clock, and the keys start at byte 11 (a shorter input counts the missing header bytes
// as 0):
//   byte 1      the printer, byte % 7: 0 works, 1 cannot be opened, 2 fails to write, 3 reports
//               a full disk, 4 times out, 5 its command fails, 6 takes only part of the report
//               (every write accepted, the closing reports the loss)
//   byte 2      for 2 to 5, the write of each print (0 the first) at which the fault comes; 255
//               brings it at the closing instead
//   bytes 3-4   the year, 1 + (big-endian number % 9999)
//   byte 5      the month, 1 + byte % 12
//   byte 6      the day, 1 + byte % (days of that month), leap days included
//   bytes 7-10  the time of day in milliseconds, big-endian number % 86,400,000 (23:59:59.5 is
//               86,399,500)
// and the keys are given as the terminal gives them: byte 0 is a key without a character, 0x7f
// Backspace (as the terminal reads DEL), "I" the left cursor key, "i" a key without a character.
//
// Any other input keeps the form of the committed seeds: every byte is a key, byte 0 is a key
// without a character, byte 0x7f the left cursor key, "i" and "I" keys without a character, the
// clock reads 5 March 1992 09:05:07, and an input starting with "F" has a printer that reports a
// full disk at every write (the golden records of those inputs take them the same way).
//
// In both forms "i" never reaches the dialogue and "n" never reaches a number entry, so "inf" or
// "nan" on a screen can only come from a number, not from typed letters.
inline constexpr std::uint8_t kDeviceHeaderMark = 0xDE;
inline constexpr std::uint8_t kEnglishHeaderMark = 0xDF;
inline constexpr std::size_t kDeviceHeaderSize = 11;

// What a run reached, for the tests that show the device header does its work.
struct KeystrokeReach {
    // The outcome of every print (PrinterFault::None for one that went through), in order.
    std::vector<PrinterFault> prints;
    // The results screen's date and time line after "Navrh ukoncen dne  " (in English after
    // "Design finished on "), each time shown.
    std::vector<std::string> resultDates;
};

std::optional<KeystrokeFinding> runKeystrokes(std::span<const std::uint8_t> bytes,
                                              KeystrokeReach* reach = nullptr);

}  // namespace trafoc::test
