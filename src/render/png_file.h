#pragma once
// Screen images as PNG bytes (8-bit RGB); platform/screen_png_dump.h writes them to files.

#include <optional>
#include <string>
#include <vector>

#include "render/screen_render.h"

namespace trafoc {

// The PNG bytes of an image; nothing when the image cannot be encoded (`error` then holds why).
std::optional<std::vector<unsigned char>> encodePng(const ScreenImage& image, std::string& error);

}  // namespace trafoc
