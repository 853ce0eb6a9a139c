/*
 * Declares a dialogue stage that returns the stage to run next.
 */
#pragma once
#include "shell/flow.h"

namespace trafoc {

FlowStage showWindingPrescription(Dialogue& dialogue);

}  // namespace trafoc
