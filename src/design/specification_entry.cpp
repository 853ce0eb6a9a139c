/*
 * Leads straight on to the core selection without reading or changing the dialogue.
 */
#include "design/specification_entry.h"

namespace trafoc {

FlowStage enterSpecification(Dialogue&) { return FlowStage::SelectCore; }

}  // namespace trafoc
