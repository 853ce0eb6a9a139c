#pragma once
// The 16 colours of the screens, by their numbers, as RGB.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/colours.h"

namespace trafoc {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The standard 16-colour palette of the PC's colour display, by the console's colour numbers.
inline constexpr std::array<Rgb, 16> kScreenPalette = [] {
    std::array<Rgb, 16> palette{};
    auto set = [&palette](int number, Rgb rgb) { palette[static_cast<std::size_t>(number)] = rgb; };
    set(colour::kBlack, {0x00, 0x00, 0x00});
    set(colour::kBlue, {0x00, 0x00, 0xAA});
    set(colour::kGreen, {0x00, 0xAA, 0x00});
    set(colour::kCyan, {0x00, 0xAA, 0xAA});
    set(colour::kRed, {0xAA, 0x00, 0x00});
    set(colour::kMagenta, {0xAA, 0x00, 0xAA});
    set(colour::kBrown, {0xAA, 0x55, 0x00});
    set(colour::kLightGrey, {0xAA, 0xAA, 0xAA});
    set(colour::kDarkGrey, {0x55, 0x55, 0x55});
    set(colour::kLightBlue, {0x55, 0x55, 0xFF});
    set(colour::kLightGreen, {0x55, 0xFF, 0x55});
    set(colour::kLightCyan, {0x55, 0xFF, 0xFF});
    set(colour::kLightRed, {0xFF, 0x55, 0x55});
    set(colour::kLightMagenta, {0xFF, 0x55, 0xFF});
    set(colour::kYellow, {0xFF, 0xFF, 0x55});
    set(colour::kWhite, {0xFF, 0xFF, 0xFF});
    return palette;
}();

// The palette colour of a colour number (taken modulo 16).
constexpr Rgb paletteColour(int number) {
    return kScreenPalette[static_cast<std::size_t>(number & 15)];
}

}  // namespace trafoc
