#pragma once
// Reading PNG files back for comparisons (tests only).

#include <optional>
#include <string>

#include "render/screen_render.h"

namespace trafoc::test {

// The pixels of a PNG file as 8-bit RGB; nothing when it cannot be read.
std::optional<ScreenImage> readPng(const std::string& path);

// The first pixel where two images differ, as "x,y: (r,g,b) vs (r,g,b)", or the sizes when
// they differ; empty when they are equal.
std::string firstDifference(const ScreenImage& a, const ScreenImage& b);

}  // namespace trafoc::test
