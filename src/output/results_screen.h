#pragma once
#include "shell/flow.h"

namespace trafoc {

// The result sheet on the graphics screen: core type, the ten result lines in their frame, the
// no-load table of every winding and the date and time of the design. Stores the no-load
// voltage of every secondary as it shows its row. Returns MainMenu after RETURN.
FlowStage showResults(Dialogue& dialogue);

// One result value at the cursor: yellow, eleven characters with three decimals; leaves the
// colour at light green for the unit that follows.
void showResultValue(Console& console, double value);

}  // namespace trafoc
