/*
 * Decodes PNG files into 8-bit RGB pixels through libpng's simplified API and finds the first
 * place where two images disagree.
 */
#include "support/png_read.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace trafoc::test {

std::optional<ScreenImage> readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // The format must be set between the two read calls: libpng converts to it, and PNG_IMAGE_SIZE
    // counts with it, so a 2x3 image takes 2*3*3 = 18 bytes.
    png.format = PNG_FORMAT_RGB;
    ScreenImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::string firstDifference(const ScreenImage& a, const ScreenImage& b) {
    char text[160];
    if (a.width != b.width || a.height != b.height) {
        std::snprintf(text, sizeof text, "sizes %dx%d vs %dx%d", a.width, a.height, b.width,
                      b.height);
        return text;
    }
    // Rows are scanned from the top, each from the left, so differences at 5,0 and 0,1 report 5,0.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = a.at(x, y);
            const Rgb q = b.at(x, y);
            if (p == q) continue;
            std::snprintf(text, sizeof text, "%d,%d: (%d,%d,%d) vs (%d,%d,%d)", x, y, p.red,
                          p.green, p.blue, q.red, q.green, q.blue);
            return text;
        }
    return {};
}

}  // namespace trafoc::test
