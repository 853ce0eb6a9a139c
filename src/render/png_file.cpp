/*
 * Encodes an RGB screen image as PNG bytes in memory through libpng's simplified API. Failures
 * come back as an empty optional with the reason in the error string.
 */
#include "render/png_file.h"

#include <png.h>

namespace trafoc {
std::optional<std::vector<unsigned char>> encodePng(const ScreenImage& image, std::string& error) {
    // The signs are tested first, so the casts never wrap a negative size. libpng gets no buffer
    // length and would read past a short one: 640 x 400 needs exactly 768000 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
        error = "the image has no pixels";
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png.flags = PNG_IMAGE_FLAG_FAST;  // a dump of every screen must not hold up the run
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    // The second call sets size to the bytes really written, so the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

}  // namespace trafoc
