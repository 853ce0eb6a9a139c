#pragma once
// The electrical design: input power, flux density, turns, current density and one wire per
// winding. The calculations fill DesignState and WindingSet and never print.

#include "design/design_state.h"
#include "tables/design_tables.h"

namespace trafoc {

// The largest flux density accepted [T]: 1.6 held in single precision (slightly above 1.6).
inline constexpr double kMaxFluxDensity = static_cast<double>(1.6f);
// The largest current density accepted [A/mm2].
inline constexpr double kMaxCurrentDensity = 5;

// inputPower = round3(secondaryPower / efficiency) and the first coreLoss estimate, half of
// the expected total loss.
void estimateInputPower(DesignState& design);

// 10000 / (frequency * 4.44 * fluxDensity * ironSection * 0.9), turns per volt.
double turnsPerVoltFor(double frequency, double fluxDensity, double ironSection);

// Turns per volt, primary turns, lossFraction, secondaryTurnsFactor and the secondary turns for
// the flux density held in the design. Nothing is rounded but the turns.
void calculateTurns(DesignState& design, WindingSet& windings);

// The most turns per volt, and the most turns of a winding, that a design may carry: far more
// than any window takes, and small enough that every later product (layers, build height,
// resistances) stays a finite number.
inline constexpr double kMostTurns = 1e300;

// True when the turns per volt and the turns of every winding are at most kMostTurns.
bool turnsRepresentable(const DesignState& design, const WindingSet& windings);

// The first winding whose turns exceed kMostTurns (or are not a number), or -1 when none does.
int firstTurnsOutOfRange(const WindingSet& windings);

// Sets the turns per volt and the turns of every winding back to 0, for a pass whose turns
// could not be represented: nothing of it is kept.
void discardTurns(DesignState& design, WindingSet& windings);

// Whether a typed flux density is taken: above 0, at most 1.6, and not so small that the turns
// per volt or the turns overflow. When even the largest flux density gives turns that overflow,
// the windings themselves are out of range; the entry is then taken and the turns step reports
// the winding (it is not the flux density that can mend it).
bool fluxDensityAccepted(const DesignState& design, const WindingSet& windings, double fluxDensity);

// recommendedCurrentDensity = round3(100 * lossFraction / (0.01786 * 2 * turnsPerVolt *
// meanTurnLength)); currentDensity starts at the same value.
void recommendCurrentDensity(DesignState& design);

// recommended <= value <= 5, compared with the three-decimal recommendation; 0 is never taken
// (a conductor of no current density has no diameter).
bool currentDensityAccepted(double currentDensity, double recommended);

// No entry can be taken: the recommendation lies above 5 A/mm2.
bool currentDensityRangeEmpty(double recommended);

// round3(inputPower / (0.85 * primaryVoltage)).
double primaryCurrentFor(double inputPower, double primaryVoltage);

// sqrt(current / currentDensity) * 1.13: the diameter of a round conductor of that section.
double requiredDiameterFor(double current, double currentDensity);

// The required diameter of winding k and the wire chosen for it, copied into the winding. False
// when no wire is thick enough; the winding then keeps its earlier wire values.
bool sizeWinding(DesignState& design, WindingSet& windings, int k,
                 const DesignTables& tables = builtInTables());

// Sets current(0), then for k = 0 to the last winding the required diameter and the wire
// chosen for it. Returns -1 when every winding has a wire, else the number of the first winding
// that finds none; the windings after it are left unsized.
int sizeWindings(DesignState& design, WindingSet& windings,
                 const DesignTables& tables = builtInTables());

}  // namespace trafoc
