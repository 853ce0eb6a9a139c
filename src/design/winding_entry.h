#pragma once
// What the operator asks for: the primary voltage and up to seven secondaries, the design's
// fixed starting values, and the secondary power with the limits the design covers.

#include "design/design_state.h"

namespace trafoc {

// The largest secondary power the design covers [W]; exactly this much is still accepted.
inline constexpr double kMaxSecondaryPower = 2600;

// The mains frequency of every design of the dialogue [Hz], and the loss number of its core iron
// [W/kg] at 1.5 T, held in single precision.
inline constexpr double kMainsFrequency = 50;
inline constexpr double kLossNumber = static_cast<double>(2.8f);

// The mains frequencies a design may be made for [Hz].
inline constexpr double kLowestFrequency = 16;
inline constexpr double kHighestFrequency = 400;

// The primary voltage a new design starts from [V].
inline constexpr double kStartPrimaryVoltage = 220;

// Discards the design completely, primary voltage included, and sets the starting values:
// 50 Hz mains, the loss number of the core iron, a primary of 220 V.
void startDesign(DesignState& design, WindingSet& windings);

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

}  // namespace trafoc
