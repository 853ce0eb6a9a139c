#include "design/design_state.h"

#include <cmath>

namespace trafoc {

int WindingSet::lastIndex() const {
    if (!(secondaryCount >= 0)) return 0;
    if (secondaryCount >= kMaxSecondaries) return kMaxSecondaries;
    return static_cast<int>(std::floor(secondaryCount));
}

}  // namespace trafoc
