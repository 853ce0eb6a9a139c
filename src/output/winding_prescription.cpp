/*
 * Passes control straight on to the performance evaluation, leaving the dialogue untouched.
 */
#include "output/winding_prescription.h"

namespace trafoc {

FlowStage showWindingPrescription(Dialogue&) { return FlowStage::EvaluatePerformance; }

}  // namespace trafoc
