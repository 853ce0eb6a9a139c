/*
 * Hands cairo's output bytes to a caller's writer, and paints an in-memory image through a
 * callback before encoding it as PNG over that same stream.
 */
#include "render/cairo/cairo_output.h"

#include <span>

namespace trafoc {

cairo_status_t CairoStream::chunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<CairoStream*>(closure);
    // Once a write has failed the writer is not called again, so no bytes follow a gap.
    if (stream->failed || !(*stream->write)(std::span<const unsigned char>(data, length))) {
        stream->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool writeImagePng(int width, int height, const char* refusal,
                   const std::function<void(cairo_t*)>& paint, const ByteWriter& write) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A context made on a failed surface carries that failure, so this one check covers both
    // calls.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw RenderError(refusal);
    }
    paint(cr);
    cairo_destroy(cr);

    CairoStream stream{&write};
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface, &CairoStream::chunk, &stream);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS && !stream.failed;
}

}  // namespace trafoc
