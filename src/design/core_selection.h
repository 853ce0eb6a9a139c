#pragma once
#include "shell/flow.h"

namespace trafoc {

// The core table screen and the choice of a core 1 to 36.
FlowStage selectCore(Dialogue& dialogue);

}  // namespace trafoc
