#include "design/electrical_design.h"

namespace trafoc {

FlowStage startElectricalDesign(Dialogue&) { return FlowStage::AskFluxDensity; }
FlowStage askFluxDensity(Dialogue&) { return FlowStage::ShowWindingPrescription; }

}  // namespace trafoc
