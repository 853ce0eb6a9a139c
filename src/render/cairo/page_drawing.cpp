/*
 * Draws printed pages on a fixed grid of columns and lines, either into a PDF that grows page by
 * page or into a single PNG. Both ways go through drawPage, which works in points and shares one
 * typeface, loaded at first use. Each line is sorted into runs of adjacent characters of equal
 * width, and every glyph is then moved to its own column. Adding a page reports no error: a failed
 * write shows in the result of finish, which must come after the last page.
 */
#include "render/cairo/page_drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace trafoc {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The baseline of a line, from the line's top, in lines.
constexpr double kBaseline = 0.78;

// The report's typeface, loaded once from its file. Only DejaVu Sans Mono itself is taken:
// another family put in its place by fontconfig would not keep the printer's pitch.
struct ReportFont {
    // The cairo face uses the FreeType face without owning it, so face and library must live as
    // long as cairoFace.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    double advance = 0;  // of every glyph, in ems
};

// Where Debian's fonts-dejavu-core puts the font; elsewhere fontconfig is asked.
constexpr const char* kDebianFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string fontFile() {
    // A readable file here settles the matter without starting fontconfig.
    if (::access(kDebianFontFile, R_OK) == 0) return kDebianFontFile;
    if (!FcInit()) throw RenderError("fontconfig cannot be initialised");
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book"));
    if (pattern == nullptr) throw RenderError("fontconfig cannot be initialised");
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match != nullptr) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        // FcFontMatch returns the nearest font even when the wanted one is absent, so the family
        // it found is compared by name before its file is taken.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) == 0) {
            // The path belongs to the match, so it is copied before the match is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    if (file.empty()) {
        throw RenderError(std::string("font ") + kFontFamily +
                          " not found (Debian package fonts-dejavu-core)");
    }
    return file;
}

ReportFont loadFont() {
    ReportFont font;
    const std::string file = fontFile();
    if (FT_Init_FreeType(&font.library) != 0) throw RenderError("FreeType cannot be initialised");
    // FT_LOAD_NO_SCALE leaves the advance in font units, and the '0' can stand for every glyph
    // because the font is monospaced. A face with units_per_EM of 0 is refused, since the next
    // step divides by it.
    if (FT_New_Face(font.library, file.c_str(), 0, &font.face) != 0 ||
        FT_Load_Char(font.face, '0', FT_LOAD_NO_SCALE) != 0 || font.face->units_per_EM == 0) {
        throw RenderError("font file " + file + " cannot be read");
    }
    font.advance = static_cast<double>(font.face->glyph->advance.x) /
                   static_cast<double>(font.face->units_per_EM);
    font.cairoFace = cairo_ft_font_face_create_for_ft_face(font.face, 0);
    if (cairo_font_face_status(font.cairoFace) != CAIRO_STATUS_SUCCESS || font.advance <= 0) {
        throw RenderError("font file " + file + " cannot be used");
    }
    return font;
}

// Kept for the life of the program (cairo caches the face's glyphs).
const ReportFont& reportFont() {
    // Set up on the first call; if loadFont throws, nothing is kept and the next call tries again.
    static const ReportFont font = loadFont();
    return font;
}

// Characters of one line that stand next to each other in the same width: set in one go.
struct Run {
    int column = 0;
    bool doubleWidth = false;
    std::string text;
};

// Returns the line's runs from left to right. The sort is stable, so characters printed on the
// same column keep the order in which they were printed.
std::vector<Run> runsOf(const PrintedLine& line) {
    PrintedLine chars = line;
    std::stable_sort(chars.begin(), chars.end(), [](const PrintedChar& a, const PrintedChar& b) {
        return a.column < b.column;
    });
    std::vector<Run> runs;
    int end = -1;
    for (const PrintedChar& c : chars) {
        // A gap, a change of width or an overprint starts a new run. With single-width characters
        // at columns 3, 3 and 4, the first leaves end at 4, the second opens a run at 3, and the
        // third joins that second run.
        if (runs.empty() || c.column != end || c.doubleWidth != runs.back().doubleWidth) {
            runs.push_back({c.column, c.doubleWidth, {}});
        }
        runs.back().text += c.character;
        end = c.column + c.width();
    }
    return runs;
}

void setFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    // Glyph advances exactly as designed: the columns are placed by the layout, never by pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void drawPage(cairo_t* cr, const Page& page, const PageLayout& layout) {
    const ReportFont& font = reportFont();
    // The font size that makes one advance equal one column: a pitch of 7.2 points and an advance
    // of 0.6 em give 12 points.
    const double em = layout.columnPitch / font.advance;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_face(cr, font.cairoFace);
    setFontOptions(cr);
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        // Lines count from 0, so with a pitch of 12 points the third line has its baseline 2.78 *
        // 12 = 33.36 points below the top margin.
        const double baseline =
            layout.top + (static_cast<double>(i) + kBaseline) * layout.linePitch;
        for (const Run& run : runsOf(page.lines[i])) {
            const double width = run.doubleWidth ? 2 : 1;
            cairo_matrix_t matrix;
            // Only the horizontal scale doubles, so a wide character keeps the height of its
            // neighbours.
            cairo_matrix_init_scale(&matrix, em * width, em);
            cairo_set_font_matrix(cr, &matrix);
            const double x = layout.left + run.column * layout.columnPitch;

            cairo_glyph_t* glyphs = nullptr;
            int glyphCount = 0;
            cairo_text_cluster_t* clusters = nullptr;
            int clusterCount = 0;
            cairo_text_cluster_flags_t flags{};
            // Fetched after the font matrix is set, because the scaled font depends on it. The
            // context owns it, so it is not released here.
            cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
            const int length = static_cast<int>(run.text.size());
            if (cairo_scaled_font_text_to_glyphs(scaled, x, baseline, run.text.data(), length,
                                                 &glyphs, &glyphCount, &clusters, &clusterCount,
                                                 &flags) != CAIRO_STATUS_SUCCESS) {
                continue;
            }
            // One glyph for each character: each stands exactly at its column.
            for (int g = 0; g < glyphCount; ++g) {
                // Replaces cairo's own advances, so that rounding cannot add up along a run. In a
                // double-width run at column 10, glyph 2 stands at column 10 + 2 * 2 = 14.
                glyphs[g].x = x + g * width * layout.columnPitch;
                glyphs[g].y = baseline;
            }
            // The text and clusters go along with the glyphs so that the PDF can map them back to
            // characters for selecting and searching.
            cairo_show_text_glyphs(cr, run.text.data(), length, glyphs, glyphCount, clusters,
                                   clusterCount, flags);
            cairo_glyph_free(glyphs);
            cairo_text_cluster_free(clusters);
        }
    }
}

}  // namespace

PdfDocument::PdfDocument(ByteWriter write, Paper paper)
    : write_(std::move(write)), stream_{&write_}, layout_(pageLayout(paper)) {
    reportFont();  // a missing font is told before anything is written
    // The surface keeps the address of stream_, which in turn points to write_, so the object must
    // stay where it was built.
    surface_ = cairo_pdf_surface_create_for_stream(&CairoStream::chunk, &stream_, layout_.width,
                                                   layout_.height);
    cr_ = cairo_create(surface_);
    // The destructor does not run when a constructor throws, so both cairo objects are released
    // here.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw RenderError("the PDF document cannot be made");
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "trafoc-render");
}

PdfDocument::~PdfDocument() {
    // Without an earlier finish, cairo completes the document here and still writes. The members
    // outlive this body, but whatever the caller's writer refers to must still exist too.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void PdfDocument::addPage(const Page& page) {
    // A page added after finish is dropped and not counted.
    if (finished_) return;
    drawPage(cr_, page, layout_);
    cairo_show_page(cr_);
    ++pages_;
}

bool PdfDocument::finish() {
    // A second call writes nothing and only reports the state again.
    if (!finished_) {
        finished_ = true;
        if (pages_ == 0) cairo_show_page(cr_);
        // Sends the rest of the document to the writer, so the checks below must follow it.
        cairo_surface_finish(surface_);
    }
    return !stream_.failed && cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

bool writePagePng(const Page& page, Paper paper, int dpi, const ByteWriter& write) {
    dpi = std::clamp(dpi, kMinDpi, kMaxDpi);
    const PageLayout layout = pageLayout(paper);
    // Pixels for each point: at 72 points to the inch, 150 dpi turns a width of 612 points into
    // 1275 pixels.
    const double scale = dpi / kPointsPerInch;
    const int width = static_cast<int>(std::lround(layout.width * scale));
    const int height = static_cast<int>(std::lround(layout.height * scale));
    // Loads the font before the image exists, because an exception thrown while painting would
    // skip the release of the context and surface in writeImagePng.
    reportFont();
    return writeImagePng(
        width, height, "the page image cannot be made",
        [&](cairo_t* cr) {
            // A new RGB24 image is black, so the sheet is painted white first.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_scale(cr, scale, scale);
            drawPage(cr, page, layout);
        },
        write);
}

}  // namespace trafoc
