#pragma once
// How the finished design performs: winding resistances, drops, losses, efficiency, temperature
// rise and the no-load figures.

#include "design/design_state.h"

namespace trafoc {

// The method's metres in a centimetre (0.01 held in single precision, as its formulas use it).
inline constexpr double kCentimetresToMetres = static_cast<double>(0.01f);

inline constexpr double kPi = 3.14159265358979323846;

// The method's rise law: the temperature rise [K] is this figure times the total loss [W] over the
// core's cooling surface [cm2].
inline constexpr double kRiseCoefficient = 1080;

// The core loss [W] at a flux density [T], of a core of this mass [kg] and steel of this loss
// number [W/kg at 1.5 T]: the loss number scaled with the square of the flux density over
// (1.5 T)^2 and raised by a tenth.
double coreLossAt(double fluxDensity, double lossNumber, double coreMass);

// The magnetising field [ampere-turns per cm] at a flux density [T], the method's cubic curve
// (negative below about 0.19 T).
double magnetizingFieldAt(double fluxDensity);

// The no-load current of the primary and its two parts [A], by the method's formulas.
struct NoLoadCurrents {
    double active = 0;       // core loss over primary voltage
    double magnetizing = 0;  // magnetic path length times field over primary turns
    double total = 0;        // the root of the sum of their squares
};
NoLoadCurrents noLoadCurrentsAt(double coreLoss, double primaryVoltage, double magneticPathLength,
                                double magnetizingField, double primaryTurns);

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

// The length of a winding's wire [m]: its turns times the core's mean turn length.
double wireLength(const DesignState& design, const Winding& winding);

// The mass of a winding's copper [kg]: its wire length times the section of its bare wire, at
// 8.9 g/cm3.
double windingCopperMass(const DesignState& design, const Winding& winding);

// The mass of copper in the windings [kg]: every winding's turns times the mean turn length
// times the section of its bare wire, at 8.9 g/cm3. A figure for comparing designs; the dialogue
// does not show it.
double copperMass(const DesignState& design, const WindingSet& windings);

// The largest rise of a secondary's no-load voltage over its nominal voltage, per cent of the
// nominal voltage (the design's voltage regulation); 0 without secondaries.
double voltageRegulation(const WindingSet& windings);

}  // namespace trafoc
