#pragma once
// How the finished design performs: winding resistances, drops, losses, efficiency, temperature
// rise and the no-load figures.

#include "design/design_state.h"

namespace trafoc {

// Fills dcResistance of every winding, operatingResistance, voltageDrop and noLoadVoltage (its
// nominal voltage plus its drop) of every secondary, and copperLoss, coreLoss (replacing the
// estimate), totalLoss, transformerEfficiency, temperatureRise, magnetizingField,
// activeNoLoadCurrent, magnetizingCurrent and noLoadCurrent. Runs from the same inputs every time,
// so repeated runs give identical values.
void computePerformance(DesignState& design, WindingSet& windings);

// Evaluates a copy of the design and returns -1 when every value it yields (and every value the
// result screens round for display) is a finite number; else the first winding whose values are
// not, or 0 when only the totals are not.
int firstUnevaluableWinding(const DesignState& design, const WindingSet& windings);

}  // namespace trafoc
