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

// The same test on a design whose performance has been computed already: -1 when every value
// is a finite number, else the first winding whose values are not, or 0 for the totals.
int firstNonFiniteWinding(const DesignState& evaluated, const WindingSet& windings);

// The mass of copper in the windings [kg]: every winding's turns times the mean turn length
// times the section of its bare wire, at 8.9 g/cm3. A figure for comparing designs; the dialogue
// does not show it.
double copperMass(const DesignState& design, const WindingSet& windings);

// The largest rise of a secondary's no-load voltage over its nominal voltage, per cent of the
// nominal voltage (the design's voltage regulation); 0 without secondaries.
double voltageRegulation(const WindingSet& windings);

}  // namespace trafoc
