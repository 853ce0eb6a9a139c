#pragma once
// A drawing (render/drawing.h) painted with cairo: into any cairo context, as a PDF document
// of one sheet (1 unit of the drawing = 1/96 inch, as in its SVG) or as a PNG image.

#include <cairo.h>

#include <span>

#include "render/cairo/page_drawing.h"
#include "render/drawing.h"

namespace trafoc {

// Paints the sheet and every shape in order, in the drawing's units. Texts are set as text
// (selectable in a PDF) when `asText`, else filled as the outlines of their glyphs (an image).
void paintDrawing(cairo_t* cr, const Drawing& drawing, bool asText);

// The drawing as a PDF document of one page its size. False when a write failed or cairo
// reported an error.
bool writeDrawingPdf(const Drawing& drawing, const ByteWriter& write);
// Drawings as the pages of one PDF document, each page its drawing's size.
bool writeDrawingsPdf(std::span<const Drawing> pages, const ByteWriter& write);

inline constexpr double kMostPictureScale = 4;

// The drawing as a PNG image of width x height pixels times `scale` (up to kMostPictureScale).
// False when a write failed; throws RenderError when the image cannot be made.
bool writeDrawingPng(const Drawing& drawing, double scale, const ByteWriter& write);

}  // namespace trafoc
