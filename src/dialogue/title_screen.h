#pragma once
// The title screen every design starts from.

#include "dialogue/flow.h"

namespace trafoc {

// Stage StartUp: a fresh design with its starting values, the title band, the help text and
// the RETURN prompt. Returns EnterSpecification after RETURN.
FlowStage startUp(Dialogue& dialogue);

// Stage TitleReturnPrompt: the RETURN prompt over row 23 and the wait; returns
// EnterSpecification.
FlowStage titleReturnPrompt(Dialogue& dialogue);

}  // namespace trafoc
