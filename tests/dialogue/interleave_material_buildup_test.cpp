// The prescription names the interleave material by the thickness the build-up assigned; both
// must hold the very same single-precision values.

#include <gtest/gtest.h>

#include "design/winding_buildup.h"
#include "dialogue/winding_prescription.h"

namespace trafoc {
namespace {

TEST(InterleaveMaterialText, MatchesEveryThicknessTheBuildUpAssigns) {
    const struct {
        double wireDiameter;
        std::string_view text;
    } cases[] = {
        {0.05, " papir K30 CSN 502612"},    {0.25, " papir K30 CSN 502612"},
        {0.26, " papir S1 CSN 502621"},     {0.45, " papir S1 CSN 502621"},
        {0.5, " lepenka 0,1mm CSN 503178"}, {3.0, " lepenka 0,1mm CSN 503178"},
    };
    WindingSet windings;
    windings.secondaryCount = 1;
    for (const auto& c : cases) {
        windings[1].interleaveCount = 2;
        windings[1].interleaveThickness = interleaveThicknessFor(c.wireDiameter);
        EXPECT_EQ(interleaveMaterialText(windings, 1), c.text) << c.wireDiameter;
    }
}

}  // namespace
}  // namespace trafoc
