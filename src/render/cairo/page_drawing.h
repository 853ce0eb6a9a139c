#pragma once
// Printed pages drawn with cairo as PDF documents and PNG images. The characters are set in
// DejaVu Sans Mono (embedded in the PDF), each at its column and line of the paper; a
// double-width character is the glyph stretched to two columns, as the printer prints it. The
// PDF's text can be selected and searched.

#include <cairo.h>

#include <functional>
#include <span>
#include <stdexcept>

#include "render/fx80_interpreter.h"
#include "render/paper.h"

namespace trafoc {

// The rendering cannot be made at all (the font is missing, cairo refused the surface).
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Takes the next bytes of an output; false when they could not be written.
using ByteWriter = std::function<bool(std::span<const unsigned char>)>;

// A PDF document written as its pages come: one sheet of `paper` for each page. Throws
// RenderError when the font cannot be loaded.
class PdfDocument {
  public:
    PdfDocument(ByteWriter write, Paper paper);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void addPage(const Page& page);
    // Ends the document (a document without pages gets one blank sheet, so that it is still a
    // valid PDF). False when a write failed or cairo reported an error.
    bool finish();

    int pages() const { return pages_; }

  private:
    static cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length);

    ByteWriter write_;
    PageLayout layout_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int pages_ = 0;
    bool writeFailed_ = false;
    bool finished_ = false;
};

inline constexpr int kDefaultDpi = 150;
inline constexpr int kMinDpi = 20;
inline constexpr int kMaxDpi = 600;

// One page as a PNG image of the whole sheet at `dpi` (kMinDpi to kMaxDpi) dots per inch, black
// on white. False when a write failed; throws RenderError when the image cannot be made.
bool writePagePng(const Page& page, Paper paper, int dpi, const ByteWriter& write);

}  // namespace trafoc
