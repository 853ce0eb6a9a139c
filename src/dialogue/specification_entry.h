#pragma once
// The first screen of a design: primary voltage, secondaries, secondary power.

#include <string_view>

#include "dialogue/flow.h"

namespace trafoc {

// Stage EnterSpecification. Returns SelectCore, or TitleReturnPrompt after a refused secondary
// power.
FlowStage enterSpecification(Dialogue& dialogue);

}  // namespace trafoc
