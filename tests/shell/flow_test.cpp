/*
 * Pins how round3 rounds to three decimals: ties go up, so -1.0005 gives -1.0.
 */
#include <gtest/gtest.h>

#include "shell/flow.h"

namespace trafoc {
namespace {

TEST(Round3, HalfwayGoesTowardsPlusInfinity) {
    EXPECT_DOUBLE_EQ(round3(1.0005), 1.001);
    EXPECT_DOUBLE_EQ(round3(-1.0005), -1.0);
    EXPECT_DOUBLE_EQ(round3(2.0004), 2.0);
}

}  // namespace
}  // namespace trafoc
