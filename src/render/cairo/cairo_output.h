#pragma once
// What the cairo writers of pages and pictures share: their error, the writer of their bytes,
// the stream that hands cairo's bytes to it, and an image made, painted and written as PNG.

#include <cairo.h>

#include <functional>
#include <span>
#include <stdexcept>

namespace trafoc {

// The rendering cannot be made at all (the font is missing, cairo refused the surface).
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Takes the next bytes of an output; false when they could not be written.
using ByteWriter = std::function<bool(std::span<const unsigned char>)>;

// cairo's bytes handed on to a writer; after the first failed write every later one fails too.
struct CairoStream {
    const ByteWriter* write;
    bool failed = false;
    // The write function of cairo's stream surfaces, `closure` being the CairoStream.
    static cairo_status_t chunk(void* closure, const unsigned char* data, unsigned int length);
};

// A width x height image (RGB24) painted by `paint`, written as PNG. False when a write failed;
// throws RenderError(`refusal`) when cairo cannot make the image.
bool writeImagePng(int width, int height, const char* refusal,
                   const std::function<void(cairo_t*)>& paint, const ByteWriter& write);

}  // namespace trafoc
