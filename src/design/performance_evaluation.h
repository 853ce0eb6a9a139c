#pragma once
#include "shell/flow.h"

namespace trafoc {

// Resistances, drops, losses, efficiency, temperature rise and no-load current.
FlowStage evaluatePerformance(Dialogue& dialogue);

}  // namespace trafoc
