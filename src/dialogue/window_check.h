#pragma once
// The interleave question and the check of the core window: whether the windings fit, and the
// operator's acceptance of the reserve.

#include "dialogue/flow.h"

namespace trafoc {

// Stage AskInterleaving: the question on a cleared screen; "n" removes every interleave.
// Returns CheckWindow.
FlowStage askInterleaving(Dialogue& dialogue);

// Stage CheckWindow: build height, fit test and the reserve with the acceptance question.
// Returns SelectCore when the window is too small (EnterSpecification when no core of the table
// could carry the windings), AskFluxDensity (screen cleared, one empty
// line printed) when the operator rejects the build, EnterSpecification when the accepted design
// cannot be evaluated, and ShowWindingPrescription when it is accepted.
FlowStage checkWindow(Dialogue& dialogue);

}  // namespace trafoc
