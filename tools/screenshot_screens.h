#pragma once
// The README's screenshots: the screens of the worked design (220 V primary, one secondary of
// 12 V and 1 A, core 10, 1.2 T, 3.2 A/mm2, interleaved windings), each reached by the keys
// typed from the start of the program (each byte one key, '\r' RETURN), at a fixed date.

#include "console/devices.h"

namespace trafoc {

struct Screenshot {
    const char* file;
    const char* keys;
};

inline constexpr Screenshot kScreenshots[] = {
    {"title.png", ""},
    {"core-table.png", "\ra1\r12\r1\r"},
    {"winding-prescription.png", "\ra1\r12\r1\r10\r1.2\r3.2\r\raa"},
    {"results.png", "\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r"},
};

// 5 March 1992, 09:05:07.
inline constexpr ClockReading kScreenshotTime{1992, 3, 5, 9 * 3600 + 5 * 60 + 7.0};

}  // namespace trafoc
