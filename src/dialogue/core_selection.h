#pragma once
// The core table and the choice of a core.

#include "dialogue/flow.h"

namespace trafoc {

// Stage SelectCore: the core table screen and the choice of a core 1 to 36. Returns
// StartElectricalDesign.
FlowStage selectCore(Dialogue& dialogue);

// The header rows and the 36 table rows, with the first adequate core blinking.
void showCoreTable(Console& console, double secondaryPower, Language language);

}  // namespace trafoc
