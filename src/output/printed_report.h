/*
 * Declares the report stage, which returns the stage to run next.
 */
#pragma once
#include "shell/flow.h"

namespace trafoc {

FlowStage printReport(Dialogue& dialogue);

}  // namespace trafoc
