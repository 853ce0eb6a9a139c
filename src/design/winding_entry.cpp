#include "design/winding_entry.h"

#include <cmath>
#include <limits>

namespace trafoc {

void startDesign(DesignState& design, WindingSet& windings) {
    design = {};
    windings = {};
    design.frequency = kMainsFrequency;
    design.lossNumber = kLossNumber;
    windings[0].voltage = kStartPrimaryVoltage;
}

double secondaryPower(const WindingSet& windings) {
    double sum = 0;
    for (int k = 1; k <= windings.lastIndex(); ++k)
        sum += windings[k].current * windings[k].voltage;
    // Products too large for a double add up to infinity; such a total is held as the largest
    // double instead, so that the design keeps a finite number, refused as above 2600 W.
    if (std::isinf(sum)) sum = std::numeric_limits<double>::max();
    return round3(sum);
}

PowerVerdict checkSecondaryPower(double power) {
    // Entries are finite and positive, so the sum is positive and finite; the negated test
    // also turns away anything that is not a number.
    if (!(power <= kMaxSecondaryPower)) return PowerVerdict::TooLarge;
    if (power <= 0) return PowerVerdict::Zero;
    return PowerVerdict::Accepted;
}

}  // namespace trafoc
