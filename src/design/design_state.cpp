#include "design/design_state.h"

// WindingSet::lastIndex and round3 are defined in the header, so that the loops of a search
// over many designs inline them.
