// Whole screens of the dialogue as pixels, compared pixel for pixel with the images in
// tests/render/golden/. After an intended change of a screen, regenerate them with
//   TRAFOC_UPDATE_GOLDEN=1 ./build/default/tests/screen_render_tests
// and look at the new images before committing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "render/palette.h"
#include "render/png_file.h"
#include "render/screen_render.h"
#include "support/png_read.h"
#include "support/rig.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

const std::string kWorkedDesign = test::workedKeys();
const std::string kFiveSecondaries = "\ra5\r5\r1\r5\r1\r5\r1\r5\r1\r5\r1\r14\r1.2\r3\r\raa";

struct GoldenScreen {
    const char* name;
    std::string keys;
};

const GoldenScreen kGoldenScreens[] = {
    {"title", ""},
    {"core-table", "\ra1\r12\r1\r"},
    {"prescription-one-secondary", std::string(kWorkedDesign)},
    {"prescription-five-secondaries", kFiveSecondaries},
    {"prescription-five-secondaries-interleave", kFiveSecondaries + "\r"},
    {"results", std::string(kWorkedDesign) + "\r"},
    {"menu", std::string(kWorkedDesign) + "\r\r"},
};

// Test names and failure messages show the screen's name.
void PrintTo(const GoldenScreen& screen, std::ostream* out) { *out << screen.name; }

ScreenImage screenAfter(std::string_view keys) {
    auto rig = test::makeRig();
    rig->type(keys);
    rig->runUntilKeysEnd();
    return renderScreen(rig->console.model());
}

std::string goldenPath(const char* name) {
    return std::string(TRAFOC_GOLDEN_DIR) + "/" + name + ".png";
}

class GoldenScreens : public ::testing::TestWithParam<GoldenScreen> {};

TEST_P(GoldenScreens, EqualTheirImagePixelForPixel) {
    const GoldenScreen& screen = GetParam();
    const ScreenImage image = screenAfter(screen.keys);
    const std::string path = goldenPath(screen.name);
    const char* update = std::getenv("TRAFOC_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::string reason;
        const auto bytes = encodePng(image, reason);
        ASSERT_TRUE(bytes.has_value()) << reason;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
    }
    const auto golden = test::readPng(path);
    ASSERT_TRUE(golden.has_value()) << path << " is missing; TRAFOC_UPDATE_GOLDEN=1 makes it";
    EXPECT_EQ(test::firstDifference(image, *golden), "") << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Dialogue, GoldenScreens, ::testing::ValuesIn(kGoldenScreens),
                         [](const auto& screenInfo) {
                             std::string name = screenInfo.param.name;
                             std::erase(name, '-');
                             return name;
                         });

const Rgb kWhite = paletteColour(colour::kWhite);
const Rgb kBlack = paletteColour(colour::kBlack);

// Every pixel of a horizontal or vertical segment, ends included, is white.
void expectWhiteSegment(const ScreenImage& image, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            ASSERT_EQ(image.at(x, y), kWhite) << "segment (" << x1 << "," << y1 << ")-(" << x2
                                              << "," << y2 << ") at " << x << "," << y;
}

void expectBlackSegment(const ScreenImage& image, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            ASSERT_EQ(image.at(x, y), kBlack) << "pixel " << x << "," << y;
}

void expectWhiteBox(const ScreenImage& image, int x1, int y1, int x2, int y2) {
    expectWhiteSegment(image, x1, y1, x2, y1);
    expectWhiteSegment(image, x1, y2, x2, y2);
    expectWhiteSegment(image, x1, y1, x1, y2);
    expectWhiteSegment(image, x2, y1, x2, y2);
}

TEST(DesignedPixels, ResultsGridStandsWhereDrawn) {
    const ScreenImage image = screenAfter(std::string(kWorkedDesign) + "\r");
    const int ns = 1;
    expectWhiteBox(image, 33, 6, 596, 200);
    expectWhiteBox(image, 33, 230, 596, 16 * ns + 292);
    expectWhiteSegment(image, 33, 265, 596, 265);
    expectWhiteSegment(image, 65, 265, 65, 16 * ns + 292);
    expectWhiteSegment(image, 260, 230, 260, 16 * ns + 292);
    expectWhiteSegment(image, 405, 230, 405, 16 * ns + 292);
    // One pixel wide: the rows and columns beside the frame's edges are dark.
    expectBlackSegment(image, 40, 5, 590, 5);
    expectBlackSegment(image, 40, 7, 590, 7);
    expectBlackSegment(image, 32, 10, 32, 196);
    expectBlackSegment(image, 34, 10, 34, 196);
    expectBlackSegment(image, 597, 10, 597, 196);
    expectBlackSegment(image, 40, 201, 590, 229);
    // The vertical right of the winding number starts at the rule under the headings.
    expectBlackSegment(image, 65, 231, 65, 264);
}

TEST(DesignedPixels, MenuBoxesStandFourPixelsApart) {
    const ScreenImage image = screenAfter(std::string(kWorkedDesign) + "\r\r");
    expectWhiteBox(image, 130, 105, 465, 320);
    expectWhiteBox(image, 134, 109, 461, 316);
    // The three pixels between the two lines on every side are dark.
    expectBlackSegment(image, 131, 106, 464, 108);
    expectBlackSegment(image, 131, 317, 464, 319);
    expectBlackSegment(image, 131, 106, 133, 319);
    expectBlackSegment(image, 462, 106, 464, 319);
}

}  // namespace
}  // namespace trafoc
