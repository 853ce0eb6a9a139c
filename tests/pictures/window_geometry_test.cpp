// The winding window read back from its SVG: the bands are the engine's layers, interleave
// sheets and insulation to scale, the reserve is the reserve, an overflow is what the window
// lacks.

#include <gtest/gtest.h>

#include <string>

#include "design/winding_buildup.h"
#include "pictures/picture_check.h"
#include "pictures/pictures_of_designs.h"
#include "pictures/window_picture.h"
#include "render/svg_writer.h"

namespace trafoc::test {
namespace {

constexpr double kMm = 0.01;  // how closely a band must match, in mm

// Holds the parsed picture and what turns its coordinates into mm above the window's floor. SVG y
// grows downwards, so a height above the floor is (bottom - y) / scale. The scale stays 0 when no
// window was found, so check it before dividing by it.
struct Window {
    SvgDocument svg;
    double scale = 0;  // SVG units per mm
    double bottom = 0;

    // Adds up the bands of one role in mm. A role that is not drawn gives 0, which matches a
    // winding whose interleave count is 0.
    double heightOf(const std::string& role) const {
        double sum = 0;
        for (const SvgElement* e : svg.withRole(role)) sum += e->number("height");
        return sum / scale;
    }
};

// The drawing goes through the SVG writer and back through the parser, so the tests measure what
// is written. Without exactly one window element the scale is left at 0.
Window readWindow(const DesignEntries& entries, const Evaluation& e) {
    Window w;
    w.svg = readSvg(svgDocument(windowPicture(entries, e)));
    const auto window = w.svg.withRole("window");
    if (window.size() != 1) return w;
    // The width alone sets the scale, which leaves the height free to be checked against the core.
    // A window 300 units wide for a 30 mm layer would give 10 units per mm.
    w.scale = window[0]->number("width") / e.design.chosenCore.layerLength;
    w.bottom = window[0]->number("y") + window[0]->number("height");
    return w;
}

class WindowGeometry : public testing::TestWithParam<DesignEntries> {};

TEST_P(WindowGeometry, BandsAreTheLayersInterleavesAndInsulationToScale) {
    const DesignEntries entries = GetParam();
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    ASSERT_TRUE(hasWindowPicture(e));
    const Window w = readWindow(entries, e);
    ASSERT_TRUE(w.svg.wellFormed);
    ASSERT_GT(w.scale, 0);
    EXPECT_NEAR(w.svg.withRole("window")[0]->number("height") / w.scale,
                e.design.chosenCore.buildHeight, kMm);

    double total = 0;
    for (int k = 0; k <= e.windings.lastIndex(); ++k) {
        SCOPED_TRACE("winding " + std::to_string(k));
        const Winding& wk = e.windings[k];
        const auto layers = w.svg.withRole("layer-" + std::to_string(k));
        EXPECT_EQ(static_cast<double>(layers.size()), wk.layers);
        for (const SvgElement* layer : layers)
            EXPECT_NEAR(layer->number("height") / w.scale, wk.insulatedDiameter, kMm);
        // Each layer may be off by 0.01 mm above, which over 17 layers could grow to 0.17 mm; the
        // sum has to stay within 0.01 mm too.
        EXPECT_NEAR(w.heightOf("layer-" + std::to_string(k)), wk.layers * wk.insulatedDiameter,
                    kMm);
        EXPECT_NEAR(w.heightOf("interleave-" + std::to_string(k)),
                    wk.interleaveCount * wk.interleaveThickness, kMm);
        total += w.heightOf("layer-" + std::to_string(k)) +
                 w.heightOf("interleave-" + std::to_string(k));
    }
    // Insulation bands carry no winding number, so they are measured once for all windings and
    // join the total after the loop.
    EXPECT_NEAR(w.heightOf("insulation"), insulationBetweenWindings(e.windings), kMm);
    total += w.heightOf("insulation");
    // Layers, interleaves and insulation together must give the engine's build, 7.48 mm for the
    // worked design.
    EXPECT_NEAR(total, e.design.windingBuild, kMm);

    // The usable height, as the window check counts it.
    const auto usable = w.svg.withRole("usable");
    ASSERT_EQ(usable.size(), 1u);
    EXPECT_NEAR((w.bottom - usable[0]->number("y1")) / w.scale, e.design.availableBuild, kMm);

    if (e.fits()) {
        const auto reserve = w.svg.withRole("reserve");
        ASSERT_EQ(reserve.size(), 1u);
        const double height = reserve[0]->number("height") / w.scale;
        // The reserve is a share of the full window height, not of the usable one: (9 - 7.48) / 9
        // is 16.9 % for the worked design.
        EXPECT_NEAR(100 * height / e.design.chosenCore.buildHeight, e.design.buildReserve, 0.01);
        EXPECT_NEAR((w.bottom - reserve[0]->number("y")) / w.scale, e.design.chosenCore.buildHeight,
                    kMm);
        EXPECT_TRUE(w.svg.withRole("overflow").empty());
    } else {
        EXPECT_TRUE(w.svg.withRole("reserve").empty());
        const auto overflow = w.svg.withRole("overflow");
        ASSERT_EQ(overflow.size(), 1u);
        // y is the top edge, so taking off the height as well gives the lower edge. The overflow
        // starts at the usable height, not at the window's top, and ends at the full build.
        const double from =
            (w.bottom - overflow[0]->number("y") - overflow[0]->number("height")) / w.scale;
        const double to = (w.bottom - overflow[0]->number("y")) / w.scale;
        EXPECT_NEAR(from, e.design.availableBuild, kMm);
        EXPECT_NEAR(to, e.design.windingBuild, kMm);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, WindowGeometry,
                         testing::Values(workedEntries(), workedEntries(10, false),
                                         workedEntries(9)),
                         [](const auto& param) {
                             // Core 9 is asked first because that design is interleaved too and
                             // would otherwise also be called Worked; GoogleTest needs the names
                             // within a suite to differ.
                             return std::string(param.param.choices.coreNumber == 9 ? "TooSmall"
                                                : param.param.choices.interleaved
                                                    ? "Worked"
                                                    : "WorkedWithoutInterleaves");
                         });

// The line break keeps neighbouring texts apart, so a searched phrase has to stand within one text
// element.
std::string allText(const SvgDocument& svg) {
    std::string text;
    for (const SvgElement& e : svg.elements)
        if (e.name == "text") text += e.text + "\n";
    return text;
}

TEST(WindowPicture, WorkedDesignShowsItsWindingsAndReserve) {
    const DesignEntries entries = workedEntries();
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    const Window w = readWindow(entries, e);
    // The figures the dialogue shows for the worked design.
    EXPECT_EQ(w.svg.withRole("layer-0").size(), 17u);
    EXPECT_EQ(w.svg.withRole("layer-1").size(), 4u);
    // Interleaves lie between layers, so there is one fewer: 16 for 17 layers, 3 for 4.
    EXPECT_EQ(w.svg.withRole("interleave-0").size(), 16u);
    EXPECT_EQ(w.svg.withRole("interleave-1").size(), 3u);
    EXPECT_NEAR(w.heightOf("reserve"), 9 - 7.48, kMm);
    const std::string text = allText(w.svg);
    for (const char* part :
         {"core 10 (12 005)", "30 x 9 mm", "primary 220 V; secondary 12 V 1 A", "1.2 T",
          "3.2 A/mm2", "interleaved", "primary: 2294 turns, 0.19 mm, 17 layers",
          "secondary 1: 147 turns, 0.63 mm, 4 layers", "reserve 16.9 %", "usable 8.1 mm",
          "build 7.48 mm", "5 mm"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST(WindowPicture, TooSmallWindowNamesTheMissingShare) {
    const DesignEntries entries = workedEntries(9);
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    ASSERT_EQ(e.refusal, Refusal::WindowTooSmall);
    const std::string text = allText(readWindow(entries, e).svg);
    // The share is cut to its whole part, so the picture may print decimals after it: 12.34 would
    // be searched as "missing 12".
    EXPECT_NE(text.find("missing " + std::to_string(static_cast<int>(e.missingShare))),
              std::string::npos)
        << text;
}

TEST(WindowPicture, BuildFarAboveTheWindowIsCutAndTheCutMarked) {
    DesignEntries entries = workedEntries(1, false);
    entries.request.secondaries[0] = {12, 3};
    entries.choices = {1, 1.6, 5, false};
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    ASSERT_EQ(e.refusal, Refusal::WindowTooSmall);
    // The drawing stops at three window heights, so only a build above that shows the cut. The
    // text must still give the full build.
    ASSERT_GT(e.design.windingBuild, 3 * e.design.chosenCore.buildHeight);
    const Window w = readWindow(entries, e);
    const auto overflow = w.svg.withRole("overflow");
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_NEAR((w.bottom - overflow[0]->number("y")) / w.scale,
                3 * e.design.chosenCore.buildHeight, kMm);
    EXPECT_EQ(w.svg.withRole("cut").size(), 1u);
    const std::string text = allText(w.svg);
    EXPECT_NE(text.find("build " + std::string("110.542") + " mm"), std::string::npos) << text;
    EXPECT_NE(text.find("(cut off)"), std::string::npos) << text;
}

// Refusal alone does not take the picture away: core 9 is refused for its window and still has
// one.
TEST(WindowPicture, OnlyADesignThatReachedTheWindowCheckHasOne) {
    DesignEntries entries = workedEntries();
    entries.choices.fluxDensity = 1.7;  // refused before the windings are laid
    EXPECT_FALSE(hasWindowPicture(evaluateDesign(entries.request, entries.choices)));
}

}  // namespace
}  // namespace trafoc::test
