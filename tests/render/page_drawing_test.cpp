/*
 * Checks the printed page as it is drawn into PDF and PNG. Printer bytes go through an interpreter
 * that hands each finished page to a PDF document, and poppler's command-line tools then read back
 * its text, fonts and sheet size, so the PDF is judged by a separate reader. PNG tests mostly
 * build a page by hand, draw it, decode the image with cairo and compare the box around its dark
 * pixels with the page layout. The writers send their output to callbacks that append to a string
 * in memory. Tests that need poppler are skipped where it is not found.
 */
#include "render/cairo/page_drawing.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/page_text.h"
#include "render/stream_fixtures.h"
#include "support/run_binary.h"

namespace trafoc::test {
namespace {

bool havePoppler() {
    return std::system("command -v pdftotext pdfinfo pdffonts >/dev/null 2>&1") == 0;
}

// The PDF of a whole stream, in memory.
std::string pdfOf(std::string_view stream, Paper paper = Paper::A4) {
    // Declared before the document, whose callback refers to it, so it is destroyed after the
    // document.
    std::string pdf;
    PdfDocument document(
        [&pdf](std::span<const unsigned char> bytes) {
            pdf.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        },
        paper);
    Fx80Interpreter interpreter([&document](const Page& page) { document.addPage(page); });
    interpreter.feed(bytesOf(stream));
    // The interpreter finishes before the document because its callback still refers to the
    // document and may add a page. The string is returned only after document.finish(), when the
    // last bytes have been written.
    interpreter.finish();
    EXPECT_TRUE(document.finish());
    return pdf;
}

// Runs a poppler tool on the PDF saved in a temporary folder.
std::string poppler(const std::string& tool, const std::string& pdf,
                    const std::string& after = "") {
    // The folder has to last until outputOf has the tool's output; its text is returned by value,
    // so nothing refers to the folder afterwards.
    TempDir dir;
    writeFile(dir.file("report.pdf"), pdf);
    return outputOf(tool + " " + dir.file("report.pdf") + after);
}

// The text pdftotext reads from the page, with one text column for each column of the paper.
std::string layoutText(const std::string& pdf, Paper paper = Paper::A4) {
    // With -fixed, pdftotext takes the character pitch in points, which is the unit of
    // columnPitch, and so a character's position in the text line follows from its place on the
    // sheet. The trailing "-" sends the text to standard output.
    return poppler("pdftotext -layout -fixed " + std::to_string(pageLayout(paper).columnPitch), pdf,
                   " -");
}

// A skip in SetUp keeps the test body from running, so the tests of this fixture need no check of
// their own.
class ReportPdf : public testing::Test {
  protected:
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    }
};

// Compares the text found in the PDF with renderText of the same bytes, first at chosen columns
// and then line by line.
TEST_F(ReportPdf, WorkedReportKeepsThePapersColumns) {
    const std::string report = workedReport();
    const std::vector<std::string> lines = splitLines(layoutText(pdfOf(report)));
    const std::vector<std::string> paper = splitLines(renderText(bytesOf(report)));
    ASSERT_GT(lines.size(), 30u);

    // The margin stands before every line: find it from the first heading.
    std::size_t heading = 0;
    while (heading < lines.size() && lines[heading].find("Vinuti") == std::string::npos) {
        ++heading;
    }
    ASSERT_LT(heading, lines.size());
    // The heading stands in column 2 of the paper, so the two columns before it are not part of
    // the margin. If it is found at position 9, the margin is 7.
    const std::size_t margin = lines[heading].find("Vinuti") - 2;
    // Columns count from 0 on the paper, and the margin is added here. The ASSERT leaves only this
    // lambda, so the checks after a failed one still run.
    const auto at = [&](std::size_t line, std::size_t column, std::string_view text) {
        ASSERT_LT(line, lines.size());
        EXPECT_EQ(lines[line].compare(margin + column, text.size(), text), 0)
            << "'" << text << "' at column " << column << " of: " << lines[line];
    };

    // The title: the date and the time, readable as text.
    EXPECT_NE(lines[heading - 4].find("05-03-1992"), std::string::npos) << lines[heading - 4];
    EXPECT_NE(lines[heading - 4].find("09:05:07"), std::string::npos);
    // The winding table: headings and values on the stops 16, 29, 44, 59.
    at(heading, 16, " U [V]");
    at(heading, 29, "  I [A]");
    at(heading, 44, "n [zav]");
    at(heading, 59, "d [mm]");
    at(heading + 2, 16, " 220.0");
    at(heading + 2, 29, "  0.092");
    at(heading + 2, 44, "  2294");
    at(heading + 2, 59, " 0.190");
    // The no-load table: its rows on the stops 4, 16, 35, 56 under the headings set with blanks.
    at(heading + 6, 35, "ss odpor [ohm]");
    at(heading + 8, 4, " 0");
    at(heading + 8, 16, "   -");
    at(heading + 8, 35, "   169.669");
    at(heading + 8, 56, "    -");
    at(heading + 9, 16, "  14.037");
    // The result list: values on the stop 25, units on the stop 40.
    at(heading + 20, 25, "     12 005");
    at(heading + 21, 25, "      2.800");
    at(heading + 21, 40, "W/kg");
    at(heading + 31, 25, "     16.889");
    at(heading + 31, 40, "%");

    // Below the title every line reads as on the printer's paper.
    for (std::size_t i = 3; i < paper.size(); ++i) {
        // Ties a line of the paper to its line in the PDF text, starting from the heading: i = 3
        // gives heading - 2, and i = 5 gives the heading itself.
        const std::size_t line = heading - 4 + i - 1;
        ASSERT_LT(line, lines.size());
        // A blank line comes without its margin, and substr throws when it starts beyond the end
        // of a string, so a line no longer than the margin counts as empty.
        const std::string shifted =
            lines[line].size() > margin ? lines[line].substr(margin) : std::string();
        EXPECT_EQ(shifted, paper[i]) << "line " << i + 1;
    }
}

TEST_F(ReportPdf, FullLinesKeepTheirColumns) {
    std::string stream;
    for (int i = 0; i < 8; ++i) stream += "0123456789";
    // The second line has its only character in column 79, the last one. In the third, 0x0E turns
    // on double width, so the W starts in column 78 and takes the last two columns.
    stream += "\r\n" + std::string(79, ' ') + "9\r\n" + std::string(78, ' ') + "\x0eW\r\n";
    const std::vector<std::string> lines = splitLines(layoutText(pdfOf(stream)));
    ASSERT_GE(lines.size(), 3u);
    const std::size_t margin = lines[0].find('0');
    EXPECT_EQ(lines[0].substr(margin), stream.substr(0, 80));
    EXPECT_EQ(lines[1].find('9'), margin + 79);
    EXPECT_EQ(lines[2].find('W'), margin + 78);
}

TEST_F(ReportPdf, OnePageForEachReport) {
    const std::string report = workedReport();
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    const auto pagesIn = [](const std::string& text) {
        return std::count(text.begin(), text.end(), '\f');
    };
    EXPECT_EQ(pagesIn(layoutText(pdfOf(sevenSecondariesReport()))), 1);
    const std::string two = layoutText(pdfOf(report + report));
    EXPECT_EQ(pagesIn(two), 2);
    // With the first form feed at position n, page one is the n characters before it and page two
    // starts at n + 1. The same report printed twice has to read the same, with nothing carried
    // over from the first page.
    EXPECT_EQ(two.substr(0, two.find('\f')), two.substr(two.find('\f') + 1, two.find('\f')));
    // A stream with nothing printed is still a document: one blank sheet.
    EXPECT_EQ(pagesIn(layoutText(pdfOf(""))), 1);
}

TEST_F(ReportPdf, FontIsEmbeddedAndTheSheetIsTheChosenPaper) {
    const std::string report = workedReport();
    const std::string fonts = poppler("pdffonts", pdfOf(report));
    const std::vector<std::string> lines = splitLines(fonts);
    ASSERT_EQ(lines.size(), 3u) << fonts;  // two heading lines, one font
    EXPECT_NE(lines[2].find("DejaVuSansMono"), std::string::npos) << fonts;
    EXPECT_NE(lines[2].find("yes yes yes"), std::string::npos)
        << fonts;  // embedded, subset, mapped

    // Cuts out the one line with the page size, so that a match elsewhere in pdfinfo's output
    // cannot pass the test.
    const auto sizeOf = [](const std::string& info) {
        const std::size_t at = info.find("Page size:");
        return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
    };
    EXPECT_NE(sizeOf(poppler("pdfinfo", pdfOf(report))).find("(A4)"), std::string::npos);
    // Letter is 8.5 by 11 inches, which at 72 points an inch makes 612 by 792.
    EXPECT_NE(sizeOf(poppler("pdfinfo", pdfOf(report, Paper::Letter))).find("612 x 792"),
              std::string::npos);
}

// The callback accepts the first write and refuses every later one. The results of addPage are not
// looked at: finish() has to report the failure whenever it happened.
TEST(ReportPdfWriting, FailedWriteIsReported) {
    int writes = 0;
    PdfDocument document([&writes](std::span<const unsigned char>) { return ++writes < 2; },
                         Paper::A4);
    for (const Page& page : pagesOf(workedReport())) document.addPage(page);
    EXPECT_FALSE(document.finish());
}

// A width of 0 means that the PNG could not be decoded. A decoded sheet without dark pixels has
// its real size and right = -1, so tests tell the two apart by the width.
struct Image {
    int width = 0;
    int height = 0;
    // The box around every pixel darker than mid-grey.
    int left = 0, top = 0, right = -1, bottom = -1;
};

// Decodes from memory through cairo's stream reader. The reader is a plain C callback, so the data
// and the position reach it through the closure pointer.
Image decodePng(const std::string& png) {
    struct Reader {
        const std::string* data;
        std::size_t at = 0;
    } reader{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // Cairo needs exactly the length it asks for, so a short rest is an error. The
            // position moves only after this check, which keeps the subtraction from going below
            // zero.
            if (r->data->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->data->data() + r->at, length, out);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Image image;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns a surface object even for a failed read, and that one has to be destroyed
        // too.
        cairo_surface_destroy(surface);
        return image;
    }
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    // Left and top start just past the last pixel, so the first dark pixel replaces them through
    // std::min; right and bottom start at -1 for std::max.
    image.left = image.width;
    image.top = image.height;
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows are stride bytes apart, which may be more than 4 * width. The three colour
            // bytes are summed, so their order does not matter, and a sum below 384 means an
            // average darker than 128.
            const unsigned char* p = pixels + y * stride + 4 * x;
            if (p[0] + p[1] + p[2] < 3 * 128) {
                image.left = std::min(image.left, x);
                image.right = std::max(image.right, x);
                image.top = std::min(image.top, y);
                image.bottom = std::max(image.bottom, y);
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// A failed drawing is recorded but does not stop the test; the bytes received so far are still
// returned.
std::string pngOf(const Page& page, Paper paper, int dpi) {
    std::string png;
    EXPECT_TRUE(writePagePng(page, paper, dpi, [&png](std::span<const unsigned char> bytes) {
        png.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }));
    return png;
}

TEST(ReportPng, SheetAtTheResolutionWithCharactersInTheirColumnsAndLines) {
    // One H in the first column of the first line, and a full last line of them: the glyphs
    // of a run must not drift from their columns.
    Page page;
    page.lines[0] = {{0, 'H', false}};
    for (int column = 0; column < kColumnsPerLine; ++column) {
        page.lines[kLinesPerPage - 1].push_back({static_cast<std::uint8_t>(column), 'H', false});
    }
    // The sizes are the paper in pixels, rounded to the nearest: A4 is 210 by 297 mm, at 150 dpi
    // 1240.2 by 1753.9, hence 1240 by 1754.
    for (const auto& [paper, dpi, width, height] :
         {std::tuple{Paper::A4, 150, 1240, 1754}, std::tuple{Paper::Letter, 100, 850, 1100},
          std::tuple{Paper::A4, 72, 595, 842}}) {
        const Image image = decodePng(pngOf(page, paper, dpi));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        const PageLayout layout = pageLayout(paper);
        // The layout is in points, 72 to the inch, so at 150 dpi one point is about 2.08 pixels.
        const double scale = dpi / 72.0;
        const double column = layout.columnPitch * scale;
        const double line = layout.linePitch * scale;
        // The first H inside column 0 of line 1, the last inside column 80 of line 66.
        EXPECT_GE(image.left, layout.left * scale - 1);
        EXPECT_LE(image.left, layout.left * scale + column / 2);
        EXPECT_GE(image.top, layout.top * scale);
        EXPECT_LE(image.top, layout.top * scale + line / 2);
        EXPECT_LE(image.right, (layout.left + kColumnsPerLine * layout.columnPitch) * scale + 1);
        // The right edge of the last H must lie in the right half of the last column. A small
        // error in each glyph's advance adds up over 80 characters and shows here.
        EXPECT_GE(image.right,
                  (layout.left + (kColumnsPerLine - 0.5) * layout.columnPitch) * scale);
        EXPECT_LE(image.bottom, (layout.top + kLinesPerPage * layout.linePitch) * scale);
        EXPECT_GE(image.bottom, (layout.top + (kLinesPerPage - 0.5) * layout.linePitch) * scale);
    }
}

TEST(ReportPng, DoubleWidthCharacterIsStretchedToTwoColumns) {
    const auto inkWidth = [](bool doubleWidth) {
        Page page;
        page.lines[10] = {{20, 'H', doubleWidth}};
        const Image image = decodePng(pngOf(page, Paper::A4, 150));
        // Both edges belong to the box, hence the + 1.
        return image.right - image.left + 1;
    };
    const int single = inkWidth(false);
    const int wide = inkWidth(true);
    // An image that failed to decode gives -1 - 0 + 1 = 0 for both widths, and 0 would pass as
    // twice 0 below; this check rules that out.
    EXPECT_GT(single, 5);
    EXPECT_NEAR(wide, 2 * single, 2);

    // Forty of them fill the line to its last column.
    Page page;
    // Each character takes two columns, so they start at 0, 2 and so on up to 78, and the last one
    // covers columns 78 and 79.
    for (int column = 0; column < kColumnsPerLine; column += 2) {
        page.lines[0].push_back({static_cast<std::uint8_t>(column), 'H', true});
    }
    const int dpi = 150;
    const Image image = decodePng(pngOf(page, Paper::A4, dpi));
    const PageLayout layout = pageLayout(Paper::A4);
    const double scale = dpi / 72.0;
    EXPECT_LE(image.right, (layout.left + kColumnsPerLine * layout.columnPitch) * scale + 1);
    EXPECT_GE(image.right, (layout.left + (kColumnsPerLine - 0.5) * layout.columnPitch) * scale);
}

TEST(ReportPng, EmptyPageIsABlankSheet) {
    const Image image = decodePng(pngOf(Page{}, Paper::A4, 50));
    // A failed decode also leaves right at -1, so the width has to show first that there is a
    // sheet.
    EXPECT_GT(image.width, 0);
    EXPECT_EQ(image.right, -1);
}

}  // namespace
}  // namespace trafoc::test
