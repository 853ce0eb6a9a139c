#pragma once
#include "dialogue/flow.h"

namespace trafoc {

// The main menu: five choices by single keys 1 to 5.
FlowStage mainMenu(Dialogue& dialogue);

}  // namespace trafoc
