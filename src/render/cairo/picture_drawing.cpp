#include "render/cairo/picture_drawing.h"

#include <cairo-pdf.h>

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

void paintText(cairo_t* cr, const Text& t) {
    const std::string family(kDrawingFontFamily);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, t.text.c_str(), &extents);
    double x = t.at.x;
    if (t.anchor == Anchor::Middle) x -= extents.x_advance / 2;
    if (t.anchor == Anchor::End) x -= extents.x_advance;
    setSource(cr, t.ink);
    cairo_move_to(cr, x, t.at.y);
    cairo_show_text(cr, t.text.c_str());
    cairo_new_path(cr);
}

}  // namespace

void paintDrawing(cairo_t* cr, const Drawing& drawing) {
    cairo_save(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    setSource(cr, Ink::Paper);
    cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const Shape& shape : drawing.shapes) {
        if (const auto* r = std::get_if<Rect>(&shape)) {
            cairo_rectangle(cr, r->x, r->y, r->width, r->height);
            if (r->fill) {
                setSource(cr, *r->fill);
                cairo_fill_preserve(cr);
            }
            if (r->stroke && r->strokeWidth > 0) {
                setSource(cr, *r->stroke);
                cairo_set_line_width(cr, r->strokeWidth);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_stroke_preserve(cr);
            }
            cairo_new_path(cr);
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            if (l->width <= 0) continue;
            cairo_move_to(cr, l->from.x, l->from.y);
            cairo_line_to(cr, l->to.x, l->to.y);
            setSource(cr, l->ink);
            cairo_set_line_width(cr, l->width);
            static constexpr double kDash[] = {4, 3};
            cairo_set_dash(cr, kDash, l->dashed ? 2 : 0, 0);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            if (p->points.empty() || p->width <= 0) continue;
            cairo_move_to(cr, p->points.front().x, p->points.front().y);
            for (std::size_t i = 1; i < p->points.size(); ++i)
                cairo_line_to(cr, p->points[i].x, p->points[i].y);
            setSource(cr, p->ink);
            cairo_set_line_width(cr, p->width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            paintText(cr, *t);
        }
    }
    cairo_restore(cr);
}

bool writeDrawingPdf(const Drawing& drawing, const ByteWriter& write) {
    struct Closure {
        const ByteWriter* write;
        bool failed = false;
    } closure{&write};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* data, const unsigned char* bytes, unsigned int length) -> cairo_status_t {
            auto* c = static_cast<Closure*>(data);
            if (c->failed || !(*c->write)(std::span<const unsigned char>(bytes, length))) {
                c->failed = true;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            return CAIRO_STATUS_SUCCESS;
        },
        &closure, drawing.width * kPointsPerUnit, drawing.height * kPointsPerUnit);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "trafoc-render");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
    paintDrawing(cr, drawing);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && finished && !closure.failed;
}

bool writeDrawingPng(const Drawing& drawing, double scale, const ByteWriter& write) {
    scale = std::clamp(scale, 0.05, kMostPictureScale);
    // At most some 40 million pixels (160 MB of image).
    constexpr double kMostPixels = 4e7;
    const double area = drawing.width * drawing.height * scale * scale;
    if (area > kMostPixels) scale *= std::sqrt(kMostPixels / area);
    const int width = std::max(1, static_cast<int>(std::lround(drawing.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(drawing.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw RenderError("the picture cannot be made");
    }
    cairo_scale(cr, scale, scale);
    paintDrawing(cr, drawing);
    cairo_destroy(cr);

    struct Closure {
        const ByteWriter* write;
        bool failed = false;
    } closure{&write};
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* data, const unsigned char* bytes, unsigned int length) -> cairo_status_t {
            auto* c = static_cast<Closure*>(data);
            if (c->failed || !(*c->write)(std::span<const unsigned char>(bytes, length))) {
                c->failed = true;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            return CAIRO_STATUS_SUCCESS;
        },
        &closure);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS && !closure.failed;
}

}  // namespace trafoc
