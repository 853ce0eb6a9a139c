#pragma once
// Screen images as PNG files (8-bit RGB).

#include <optional>
#include <string>
#include <vector>

#include "render/screen_render.h"

namespace trafoc {

// The PNG bytes of an image; nothing when the image cannot be encoded (`error` then holds why).
std::optional<std::vector<unsigned char>> encodePng(const ScreenImage& image, std::string& error);

// Writes the image as a PNG file at `path`: into a temporary file in the same folder, then
// renamed over `path`, so that a failure never leaves a partial file under that name. Returns
// nothing on success, else a one-line message that names the file and the reason.
std::optional<std::string> writePngFile(const ScreenImage& image, const std::string& path);

// The screen as the operator sees it (blinking characters shown) into a PNG file.
std::optional<std::string> writeScreenPng(const ScreenModel& model, const std::string& path);

}  // namespace trafoc
