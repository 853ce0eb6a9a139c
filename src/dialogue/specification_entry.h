#pragma once
// The first screen of a design: primary voltage, secondaries, secondary power.

#include <string_view>

#include "dialogue/flow.h"

namespace trafoc {

// The light-red refusal messages of the winding entry screen.
inline constexpr std::string_view kTooLargeMessage = " Program neresi PS > 2600 W ";
inline constexpr std::string_view kZeroPowerMessage = " Program neresi PS = 0 W ";

// Stage EnterSpecification. Returns SelectCore, or TitleReturnPrompt after a refused secondary
// power.
FlowStage enterSpecification(Dialogue& dialogue);

}  // namespace trafoc
