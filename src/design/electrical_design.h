#pragma once
#include "shell/flow.h"

namespace trafoc {

// Input power and the first core-loss estimate, first line of the design screen.
FlowStage startElectricalDesign(Dialogue& dialogue);
// Flux density, turns, current density, wires, then the winding build-up and window check.
FlowStage askFluxDensity(Dialogue& dialogue);

}  // namespace trafoc
