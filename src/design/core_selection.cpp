/*
 * Passes the flow straight on to the electrical design.
 */
#include "design/core_selection.h"

namespace trafoc {

FlowStage selectCore(Dialogue&) { return FlowStage::StartElectricalDesign; }

}  // namespace trafoc
