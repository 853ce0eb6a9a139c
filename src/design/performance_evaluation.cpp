#include "design/performance_evaluation.h"

namespace trafoc {

FlowStage evaluatePerformance(Dialogue&) { return FlowStage::ShowResults; }

}  // namespace trafoc
