// The README's screenshots in docs/screenshots/ are what the program renders today
// (`make screenshots` makes them anew).

#include <gtest/gtest.h>

#include <string>

#include "render/screen_render.h"
#include "support/png_read.h"
#include "support/rig.h"
#include "tools/screenshot_screens.h"

namespace trafoc {
namespace {

TEST(Screenshots, CommittedImagesEqualAFreshRendering) {
    for (const Screenshot& shot : kScreenshots) {
        auto rig = test::makeRig();
        rig->clock.reading = kScreenshotTime;
        rig->type(shot.keys);
        rig->runUntilKeysEnd();
        const ScreenImage fresh = renderScreen(rig->console.model());
        const std::string path = std::string(TRAFOC_SOURCE_DIR) + "/docs/screenshots/" + shot.file;
        const auto committed = test::readPng(path);
        ASSERT_TRUE(committed.has_value()) << path << " is missing: run make screenshots";
        EXPECT_EQ(test::firstDifference(fresh, *committed), "")
            << shot.file << " is out of date: run make screenshots";
    }
}

}  // namespace
}  // namespace trafoc
