#include "design/design_state.h"

#include <cmath>

namespace trafoc {

int WindingSet::lastIndex() const {
    if (!(secondaryCount >= 0)) return 0;
    if (secondaryCount >= kMaxSecondaries) return kMaxSecondaries;
    return static_cast<int>(std::floor(secondaryCount));
}

double round3(double x) {
    // A value so large that its thousandths overflow has no fraction left to round.
    const double thousandths = x * 1000;
    if (!std::isfinite(thousandths)) return x;
    return std::floor(thousandths + 0.5) / 1000;
}

}  // namespace trafoc
