// The SVG that trafoc writes, rendered by rsvg-convert, against the cairo writer of
// trafoc-render painting the same drawing: they must look alike, pixel for pixel but for the
// edges of the glyphs and lines.

#include <gtest/gtest.h>

#include <functional>

#include "pictures/picture_check.h"
#include "pictures/pictures_of_designs.h"
#include "pictures/window_picture.h"
#include "render/svg_writer.h"
#include "support/run_binary.h"

namespace trafoc::test {
namespace {

// make is a function so that a drawing is built inside the running test, not while the program's
// global objects are being set up.
struct PictureCase {
    const char* name;
    std::function<Drawing()> make;
};

// The order counts: the test that drops a shape picks entries 0 and 2 by index.
const PictureCase kPictures[] = {
    {"WorkedWindow",
     [] {
         const DesignEntries entries = workedEntries();
         return windowPicture(entries, evaluateDesign(entries.request, entries.choices));
     }},
    {"TooSmallWindow",
     [] {
         const DesignEntries entries = workedEntries(9);
         return windowPicture(entries, evaluateDesign(entries.request, entries.choices));
     }},
    {"FluxSweep",
     [] {
         const auto samples = fluxSweep();
         return sweepPlot(workedEntries(), true, samples);
     }},
    {"SearchScatter",
     [] {
         const auto designs = searchDesigns();
         return searchPlot(workedEntries().request, Ranking::Loss, "the lowest total loss",
                           designs);
     }},
};

class WritersAgree : public testing::TestWithParam<PictureCase> {
  protected:
    // GoogleTest makes a new fixture object for each test, so each picture is rendered in a folder
    // of its own.
    TempDir dir_;
};

TEST_P(WritersAgree, SvgThroughRsvgAndCairoAgreeOnNearlyEveryPixel) {
    const Drawing drawing = GetParam().make();
    // Each shape is one element of the SVG, after the sheet.
    const SvgDocument svg = readSvg(svgDocument(drawing));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.elements.size(), drawing.shapes.size() + 1);

    const Image cairo = cairoImage(drawing);
    const Image rsvg = rsvgImage(drawing, dir_.path());
    // An image without pixels stands for a renderer that did not run; stopping here keeps that
    // from being reported as a disagreement.
    ASSERT_GT(rsvg.pixels.size(), 0u) << "rsvg-convert (Debian librsvg2-bin) could not be run";
    EXPECT_EQ(rsvg.width, cairo.width);
    EXPECT_EQ(rsvg.height, cairo.height);
    const double agreed = agreement(cairo, rsvg);
    // Puts the measured share into the test report, also when the test passes.
    RecordProperty("agreement", std::to_string(agreed));
    EXPECT_GE(agreed, 0.99);
}

INSTANTIATE_TEST_SUITE_P(Pictures, WritersAgree, testing::ValuesIn(kPictures),
                         [](const auto& param) { return std::string(param.param.name); });

// The largest filled rectangle of a drawing (by area).
std::size_t largestFilledRect(const Drawing& drawing) {
    std::size_t best = 0;
    // Starting below 0 lets even a rectangle of no area be taken. With no candidate at all the
    // result is 0, the index of the first shape.
    double area = -1;
    for (std::size_t i = 0; i < drawing.shapes.size(); ++i) {
        const auto* r = std::get_if<Rect>(&drawing.shapes[i]);
        if (r == nullptr || !r->fill || r->role == "core" || r->role == "window") continue;
        // Of several rectangles with the same area the first one stays.
        if (r->width * r->height > area) {
            area = r->width * r->height;
            best = i;
        }
    }
    return best;
}

// Shows that the 0.99 asked of the writers is strict enough: one large rectangle missing on either
// side must bring the agreement below it.
TEST(WritersAgree, OneShapeDroppedFromEitherWriterIsSeen) {
    TempDir dir;
    for (int p : {0, 2}) {
        SCOPED_TRACE(kPictures[p].name);
        const Drawing drawing = kPictures[p].make();
        const Drawing less = without(drawing, largestFilledRect(drawing));
        EXPECT_LT(agreement(cairoImage(drawing), rsvgImage(less, dir.path())), 0.99);
        EXPECT_LT(agreement(cairoImage(less), rsvgImage(drawing, dir.path())), 0.99);
    }
}

}  // namespace
}  // namespace trafoc::test
