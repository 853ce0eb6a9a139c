#pragma once
// The warning shown when even the thickest wire of the table cannot carry a winding's current.

#include "dialogue/flow.h"

namespace trafoc {

// Clears the text screen, tells the operator that winding `windingNumber` (0 the primary) needs
// a conductor above 3 mm and should be split, and waits for RETURN. The design is abandoned
// afterwards; the caller hands StartUp back to the flow.
void showOverloadWarning(Dialogue& dialogue, int windingNumber);

}  // namespace trafoc
