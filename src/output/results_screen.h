#pragma once
#include "shell/flow.h"

namespace trafoc {

FlowStage showResults(Dialogue& dialogue);

}  // namespace trafoc
