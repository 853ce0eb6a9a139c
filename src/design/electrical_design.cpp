#include "design/electrical_design.h"

#include <cmath>
#include <limits>

namespace trafoc {

namespace {

// The constants of the electrical design, held in single precision.
inline constexpr double kFormFactorTerm = static_cast<double>(4.44f);  // 4.44 = 4 x 1.11
inline constexpr double kIronFill = static_cast<double>(0.9f);
inline constexpr double kCopperResistivity = static_cast<double>(0.01786f);  // ohm mm2 / m
inline constexpr double kPrimaryCurrentEfficiency = static_cast<double>(0.85f);
inline constexpr double kRoundConductorFactor = static_cast<double>(1.13f);  // 2 / sqrt(pi)

bool representableAt(const DesignState& design, const WindingSet& windings, double fluxDensity) {
    DesignState trialDesign = design;
    WindingSet trialWindings = windings;
    trialDesign.fluxDensity = fluxDensity;
    calculateTurns(trialDesign, trialWindings);
    return turnsRepresentable(trialDesign, trialWindings);
}

}  // namespace

void estimateInputPower(DesignState& design) {
    design.inputPower = round3(design.secondaryPower / design.chosenCore.efficiency);
    design.coreLoss = (design.inputPower - design.secondaryPower) / 2;
}

double turnsPerVoltFor(double frequency, double fluxDensity, double ironSection) {
    return 10000 / (frequency * kFormFactorTerm * fluxDensity * ironSection * kIronFill);
}

void calculateTurns(DesignState& design, WindingSet& windings) {
    design.turnsPerVolt =
        turnsPerVoltFor(design.frequency, design.fluxDensity, design.chosenCore.ironSection);
    windings[0].turns = std::floor(windings[0].voltage * design.turnsPerVolt + 0.5);
    design.lossFraction = design.coreLoss / design.inputPower;
    design.secondaryTurnsFactor = 1 / (1 - design.lossFraction);
    const int last = windings.lastIndex();
    for (int k = 1; k <= last; ++k) {
        // The secondaries get more turns, so that they give their voltage under load.
        windings[k].turns = std::floor(0.5 + design.turnsPerVolt * windings[k].voltage *
                                                 design.secondaryTurnsFactor);
    }
}

int firstTurnsOutOfRange(const WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        if (!(windings[k].turns <= kMostTurns)) return k;
    }
    return -1;
}

void discardTurns(DesignState& design, WindingSet& windings) {
    design.turnsPerVolt = 0;
    for (int k = 0; k <= windings.lastIndex(); ++k) windings[k].turns = 0;
}

bool turnsRepresentable(const DesignState& design, const WindingSet& windings) {
    return design.turnsPerVolt <= kMostTurns && firstTurnsOutOfRange(windings) < 0;
}

bool fluxDensityAccepted(const DesignState& design, const WindingSet& windings,
                         double fluxDensity) {
    if (!(fluxDensity > 0 && fluxDensity <= kMaxFluxDensity)) return false;
    if (representableAt(design, windings, fluxDensity)) return true;
    // Too small a flux density is refused like any other out of range; when not even the
    // largest one helps, the voltages are at fault and the turns step says so.
    return !representableAt(design, windings, kMaxFluxDensity);
}

void recommendCurrentDensity(DesignState& design) {
    design.recommendedCurrentDensity =
        round3(100 * design.lossFraction /
               (kCopperResistivity * 2 * design.turnsPerVolt * design.chosenCore.meanTurnLength));
    design.currentDensity = design.recommendedCurrentDensity;
}

bool currentDensityAccepted(double currentDensity, double recommended) {
    return currentDensity > 0 && recommended <= currentDensity &&
           currentDensity <= kMaxCurrentDensity;
}

bool currentDensityRangeEmpty(double recommended) { return recommended > kMaxCurrentDensity; }

double primaryCurrentFor(double inputPower, double primaryVoltage) {
    return round3(inputPower / (kPrimaryCurrentEfficiency * primaryVoltage));
}

double requiredDiameterFor(double current, double currentDensity) {
    const double diameter = std::sqrt(current / currentDensity) * kRoundConductorFactor;
    // A conductor section too large for a double (a current density near zero) is thicker than
    // every wire; the largest double stands for it, so the design keeps a finite number and the
    // overload warning follows.
    return std::isinf(diameter) ? std::numeric_limits<double>::max() : diameter;
}

bool sizeWinding(DesignState& design, WindingSet& windings, int k, const DesignTables& tables) {
    Winding& w = windings[k];
    design.requiredDiameter = requiredDiameterFor(w.current, design.currentDensity);
    const int row = selectWire(design.requiredDiameter, tables.wires());
    if (row == 0) return false;
    const WireRecord& wire = tables.wire(row);
    w.wireDiameter = wire.bareDiameter;
    w.insulatedDiameter = wire.overDiameter;
    w.resistancePerMetre = wire.ohmPerMetre;
    return true;
}

int sizeWindings(DesignState& design, WindingSet& windings, const DesignTables& tables) {
    windings[0].current = primaryCurrentFor(design.inputPower, windings[0].voltage);
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        if (!sizeWinding(design, windings, k, tables)) return k;
    }
    return -1;
}

}  // namespace trafoc
