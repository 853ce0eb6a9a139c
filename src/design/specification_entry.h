#pragma once
#include "shell/flow.h"

namespace trafoc {

// The first screen of a design: primary voltage, secondaries, secondary power.
FlowStage enterSpecification(Dialogue& dialogue);

}  // namespace trafoc
