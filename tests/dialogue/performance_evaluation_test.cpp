/*
 * Checks the evaluation stage in two ways: called directly on a design prepared up to its wires,
 * and reached by typed keys through the whole dialogue. Both lead to the figure 79.877, first as a
 * number in the design state, then as text on the results screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogue/results_screen.h"
#include "support/rig.h"
#include "support/worked_design.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::designThroughWires;
using test::makeRig;

TEST(EvaluatePerformance, StageComputesWithoutAScreenAndShowsTheResultsNext) {
    auto rig = makeRig();
    designThroughWires(rig->dialogue.design, rig->dialogue.windings, 10, 3.2);
    rig->console.setTextScreen();
    const ScreenModel before = rig->console.model();
    EXPECT_EQ(evaluatePerformance(rig->dialogue), FlowStage::ShowResults);
    EXPECT_TRUE(rig->console.model() == before);
    EXPECT_NEAR(rig->dialogue.design.transformerEfficiency, 79.877, 5e-4);
}

TEST(EvaluatePerformance, WorkedDesignFiguresReachTheResultsScreenAndRepeatUnchanged) {
    auto rig = makeRig();
    rig->type(test::workedKeys("\r"));
    ASSERT_EQ(rig->runUntilKeysEnd(), FlowStage::ShowResults);
    const std::string first = rig->screen();
    for (const char* figure :
         {"2.037", "0.986", "79.877", "42.402", "17.143", "169.669", "1.037", "14.037", "10.427"}) {
        EXPECT_NE(first.find(figure), std::string::npos) << figure << "\n" << first;
    }
    const DesignState firstDesign = rig->dialogue.design;

    // Menu choice 1 shows the prescription and the results again from the same inputs.
    rig->type("\r1\r");
    // The first run stopped while waiting on the results, so this one resumes in that stage.
    ASSERT_EQ(rig->runUntilKeysEnd(FlowStage::ShowResults), FlowStage::ShowResults);
    EXPECT_EQ(rig->screen(), first);
    // Comparing bytes catches a change in a figure's last bit, which the rounded screen would
    // hide.
    EXPECT_EQ(std::memcmp(&firstDesign, &rig->dialogue.design, sizeof firstDesign), 0);
}

}  // namespace
}  // namespace trafoc
