#pragma once
#include <string_view>

#include "design/design_state.h"
#include "shell/flow.h"

namespace trafoc {

// The largest secondary power the design covers [W]; exactly this much is still accepted.
inline constexpr double kMaxSecondaryPower = 2600;

// The secondary power [W]: the sum of voltage x current over the secondaries 1 up to the whole
// part of the count, in order, rounded to thousandths.
double secondaryPower(const WindingSet& windings);

enum class PowerVerdict {
    Accepted,
    TooLarge,  // above kMaxSecondaryPower (an overflowed, infinite sum included)
    Zero,      // rounds to 0 W: nothing later could be scaled to it
};

// Whether a secondary power (as rounded by secondaryPower) can be designed for.
PowerVerdict checkSecondaryPower(double power);

// The light-red refusal messages of the winding entry screen.
inline constexpr std::string_view kTooLargeMessage = " Program neresi PS > 2600 W ";
inline constexpr std::string_view kZeroPowerMessage = " Program neresi PS = 0 W ";

// The first screen of a design: primary voltage, secondaries, secondary power.
FlowStage enterSpecification(Dialogue& dialogue);

}  // namespace trafoc
