#pragma once
#include "dialogue/flow.h"

namespace trafoc {

// Stage EvaluatePerformance: evaluates the accepted design; returns ShowResults.
FlowStage evaluatePerformance(Dialogue& dialogue);

// Stage ShowResults: the result sheet on the graphics screen: core type, the ten result lines
// in their frame, the no-load table of every winding and the date and time of the design.
// Returns MainMenu after RETURN.
FlowStage showResults(Dialogue& dialogue);

// One result value at the cursor: yellow, eleven characters with three decimals; leaves the
// colour at light green for the unit that follows.
void showResultValue(Console& console, double value);

}  // namespace trafoc
