#pragma once
// Printed pages drawn with cairo as PDF documents and PNG images. The characters are set in
// DejaVu Sans Mono (embedded in the PDF), each at its column and line of the paper; a
// double-width character is the glyph stretched to two columns, as the printer prints it. The
// PDF's text can be selected and searched.

#include <cairo.h>

#include "render/cairo/cairo_output.h"
#include "render/fx80_interpreter.h"
#include "render/paper.h"

namespace trafoc {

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
    ByteWriter write_;
    CairoStream stream_;  // what cairo's PDF surface writes goes through here
    PageLayout layout_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int pages_ = 0;
    bool finished_ = false;
};

inline constexpr int kDefaultDpi = 150;
inline constexpr int kMinDpi = 20;
inline constexpr int kMaxDpi = 600;

// One page as a PNG image of the whole sheet at `dpi` (kMinDpi to kMaxDpi) dots per inch, black
// on white. False when a write failed; throws RenderError when the image cannot be made.
bool writePagePng(const Page& page, Paper paper, int dpi, const ByteWriter& write);

}  // namespace trafoc
