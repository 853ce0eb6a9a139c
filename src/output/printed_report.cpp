/*
 * Goes straight back to the main menu, leaving the dialogue untouched.
 */
#include "output/printed_report.h"

namespace trafoc {

FlowStage printReport(Dialogue&) { return FlowStage::MainMenu; }

}  // namespace trafoc
