#include "output/results_screen.h"

namespace trafoc {

FlowStage showResults(Dialogue&) { return FlowStage::MainMenu; }

}  // namespace trafoc
