/*
 * Paints a drawing into a cairo context and wraps that painting in two outputs, a PDF with a page
 * for each drawing and a PNG image. Both writers set a scale on the context and then call
 * paintDrawing, which works in the drawing's own units and so needs to know nothing of points or
 * pixels. Shapes are first cut by the clipping functions of render/drawing.h. Finished bytes leave
 * through the caller's ByteWriter, and a failed write shows up in the returned bool.
 */
#include "render/cairo/picture_drawing.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace trafoc {
namespace {

// SVG's pixel is 1/96 inch, PDF's point 1/72 inch.
constexpr double kPointsPerUnit = 72.0 / 96.0;

void setSource(cairo_t* cr, Ink ink) {
    const Rgb c = inkColour(ink);
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// Text is laid out by pango (shaping, kerning) as SVG renderers lay it out, so that a line
// ends where theirs does.
void paintText(cairo_t* cr, const Text& t, bool asText) {
    // The context and the layout made from it belong to this function and are released at its end.
    // Hinting and rounding of glyph positions are turned off so that a text's width does not
    // depend on the scale it is painted at.
    PangoContext* context = pango_cairo_create_context(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    const std::string family(kDrawingFontFamily);
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_weight(font, t.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is taken in the units of the cairo context, without pango's conversion from
    // points by a resolution. Pango counts in 1/PANGO_SCALE of a unit, hence the factor here and
    // the divisions below.
    pango_font_description_set_absolute_size(font, t.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, t.text.data(), static_cast<int>(t.text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    double x = t.at.x;
    // The anchor is applied by moving the left edge: a text 30 wide at x = 100 starts at 85 for
    // Middle and at 70 for End.
    if (t.anchor == Anchor::Middle) x -= width / 2;
    if (t.anchor == Anchor::End) x -= width;
    setSource(cr, t.ink);
    // Pango places a layout by its top left corner while `at.y` is the baseline, so the distance
    // from top to baseline is taken off.
    cairo_move_to(cr, x, t.at.y - baseline);
    if (asText) {
        pango_cairo_show_layout(cr, layout);
    } else {
        // On an image the glyphs are filled as outlines, as SVG renderers fill them.
        pango_cairo_layout_path(cr, layout);
        cairo_fill(cr);
    }
    // Showing a layout leaves the current point set; it is dropped so that nothing of this text
    // joins the next shape's path.
    cairo_new_path(cr);
    g_object_unref(layout);
    g_object_unref(context);
}

}  // namespace

void paintDrawing(cairo_t* cr, const Drawing& drawing, bool asText) {
    // Colour, line settings and font options changed below are undone by the restore at the end,
    // so the caller's context keeps its own.
    cairo_save(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    setSource(cr, Ink::Paper);
    cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Each shape clipped to the sheet before it is stroked: a shape reaching far beyond the
    // sheet costs only its part on it.
    for (const Shape& shape : drawing.shapes) {
        if (const auto* whole = std::get_if<Rect>(&shape)) {
            const auto r = visibleRect(*whole, drawing);
            if (!r) continue;
            cairo_rectangle(cr, r->x, r->y, r->width, r->height);
            if (r->fill) {
                setSource(cr, *r->fill);
                // The path is kept so that the same rectangle can be stroked on top of its fill.
                cairo_fill_preserve(cr);
            }
            if (r->stroke && r->strokeWidth > 0) {
                setSource(cr, *r->stroke);
                cairo_set_line_width(cr, r->strokeWidth);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_stroke_preserve(cr);
            }
            // Both calls above preserve the path, and a rectangle with neither fill nor stroke
            // never uses it. Without this it would be painted again with the next shape.
            cairo_new_path(cr);
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            if (l->width <= 0) continue;
            const auto part = visiblePart(l->from, l->to, l->width, drawing);
            if (!part) continue;
            cairo_move_to(cr, part->from.x, part->from.y);
            cairo_line_to(cr, part->to.x, part->to.y);
            setSource(cr, l->ink);
            cairo_set_line_width(cr, l->width);
            // 4 on and 3 off must add up to kDashPeriod in drawing.cpp, which counts the dashes in
            // advance.
            static constexpr double kDash[] = {4, 3};
            // The dashes stay where the whole line would have them.
            cairo_set_dash(cr, kDash, l->dashed ? 2 : 0, part->offset);
            cairo_stroke(cr);
            // The dash belongs to the context, not to the line; left on, it would break up the
            // outlines and polylines that follow.
            cairo_set_dash(cr, nullptr, 0, 0);
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            if (p->points.empty() || p->width <= 0) continue;
            setSource(cr, p->ink);
            cairo_set_line_width(cr, p->width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Each piece has at least two points, so front() is valid. The pieces are stroked
            // separately because the polyline leaves the sheet between them.
            for (const auto& piece : visiblePieces(*p, drawing)) {
                cairo_move_to(cr, piece.front().x, piece.front().y);
                for (std::size_t i = 1; i < piece.size(); ++i)
                    cairo_line_to(cr, piece[i].x, piece[i].y);
                cairo_stroke(cr);
            }
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            if (textMayShow(*t, drawing)) paintText(cr, *t, asText);
        }
    }
    cairo_restore(cr);
}

bool writeDrawingPdf(const Drawing& drawing, const ByteWriter& write) {
    return writeDrawingsPdf(std::span<const Drawing>(&drawing, 1), write);
}

bool writeDrawingsPdf(std::span<const Drawing> pages, const ByteWriter& write) {
    // The first page gives the surface its initial size, so an empty span is refused before
    // anything is written.
    if (pages.empty()) return false;
    // Cairo keeps the address of this object and writes through it until the surface is finished,
    // so it must outlive the surface.
    CairoStream stream{&write};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        &CairoStream::chunk, &stream, pages.front().width * kPointsPerUnit,
        pages.front().height * kPointsPerUnit);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "trafoc-render");
    cairo_t* cr = cairo_create(surface);
    for (const Drawing& page : pages) {
        // The size has to be set before anything is drawn on the page, and it holds for the
        // following pages until it is set again.
        cairo_pdf_surface_set_size(surface, page.width * kPointsPerUnit,
                                   page.height * kPointsPerUnit);
        // Saved and restored around each page, as otherwise the scales would multiply: 0.75 on the
        // first page, 0.5625 on the second.
        cairo_save(cr);
        cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
        paintDrawing(cr, page, true);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    // A cairo context keeps its first error, so one look after the last page covers them all. It
    // must come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes what is still outstanding of the document, so the surface's status and
    // `stream.failed` are final only after it.
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && finished && !stream.failed;
}

bool writeDrawingPng(const Drawing& drawing, double scale, const ByteWriter& write) {
    scale = std::clamp(scale, 0.05, kMostPictureScale);
    // At most some 40 million pixels (160 MB of image).
    constexpr double kMostPixels = 4e7;
    const double area = drawing.width * drawing.height * scale * scale;
    // The root spreads the reduction over both sides and keeps the proportions. A 4000 x 4000
    // drawing at scale 4 would have 256 million pixels; the scale drops to about 1.58 and the
    // image to 6325 x 6325.
    if (area > kMostPixels) scale *= std::sqrt(kMostPixels / area);
    // A very flat drawing at a small scale could round to 0 pixels, so each side has at least one.
    const int width = std::max(1, static_cast<int>(std::lround(drawing.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(drawing.height * scale)));
    return writeImagePng(
        width, height, "the picture cannot be made",
        [&](cairo_t* cr) {
            cairo_scale(cr, scale, scale);
            paintDrawing(cr, drawing, false);
        },
        write);
}

}  // namespace trafoc
