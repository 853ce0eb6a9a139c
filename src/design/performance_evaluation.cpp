#include "design/performance_evaluation.h"

#include <cmath>
#include <limits>

namespace trafoc {

namespace {

// The constants of the loss and magnetising formulas, held in single precision.
inline constexpr double kCoreLossAllowance = static_cast<double>(1.1f);
inline constexpr double kReferenceFluxSquared = 2.25;  // (1.5 T)^2
inline constexpr double kFieldA0 = static_cast<double>(0.81f);
inline constexpr double kFieldA1 = static_cast<double>(5.296f);
inline constexpr double kFieldA2 = static_cast<double>(6.088f);
inline constexpr double kFieldA3 = static_cast<double>(2.409f);

// Copper of 8.9 g/cm3: kilograms in a metre of wire of one square millimetre.
inline constexpr double kCopperKgPerMetreAndSquareMillimetre = 8.9e-3;

}  // namespace

double coreLossAt(double fluxDensity, double lossNumber, double coreMass) {
    const double b = fluxDensity;
    return ((((b * lossNumber) * b) * coreMass) * kCoreLossAllowance) / kReferenceFluxSquared;
}

double magnetizingFieldAt(double fluxDensity) {
    const double b = fluxDensity;
    return ((-kFieldA0 + b * kFieldA1) - (b * kFieldA2) * b) + ((b * kFieldA3) * b) * b;
}

NoLoadCurrents noLoadCurrentsAt(double coreLoss, double primaryVoltage, double magneticPathLength,
                                double magnetizingField, double primaryTurns) {
    NoLoadCurrents i;
    i.active = coreLoss / primaryVoltage;
    i.magnetizing = (magneticPathLength * magnetizingField) / primaryTurns;
    i.total = std::sqrt(i.magnetizing * i.magnetizing + i.active * i.active);
    return i;
}

void computePerformance(DesignState& design, WindingSet& windings) {
    const CoreRecord& core = design.chosenCore;
    const int last = windings.lastIndex();

    // Each formula keeps the order and grouping in which it is written, so that the last bit of
    // every figure is the same on every run.
    for (int k = 0; k <= last; ++k) {
        Winding& w = windings[k];
        w.dcResistance =
            ((core.meanTurnLength * w.resistancePerMetre) * kCentimetresToMetres) * w.turns;
    }

    const Winding& primary = windings[0];
    design.copperLoss = 0;
    for (int k = 1; k <= last; ++k) {
        Winding& w = windings[k];
        // The secondary's own resistance plus the primary's, carried over by the turns ratio.
        w.operatingResistance =
            ((w.turns * primary.dcResistance) * primary.current) / (w.current * primary.turns) +
            w.dcResistance;
        w.voltageDrop = w.current * w.operatingResistance;
        w.noLoadVoltage = w.voltageDrop + w.voltage;
        design.copperLoss = w.current * w.voltageDrop + design.copperLoss;
    }

    design.coreLoss = coreLossAt(design.fluxDensity, design.lossNumber, core.coreMass);
    design.totalLoss = design.coreLoss + design.copperLoss;
    design.transformerEfficiency =
        (design.secondaryPower * 100) / (design.totalLoss + design.secondaryPower);
    design.temperatureRise = (kRiseCoefficient * design.totalLoss) / core.coolingSurface;
    design.magnetizingField = magnetizingFieldAt(design.fluxDensity);
    const NoLoadCurrents noLoad =
        noLoadCurrentsAt(design.coreLoss, primary.voltage, core.magneticPathLength,
                         design.magnetizingField, primary.turns);
    design.activeNoLoadCurrent = noLoad.active;
    design.magnetizingCurrent = noLoad.magnetizing;
    design.noLoadCurrent = noLoad.total;
}

double wireLength(const DesignState& design, const Winding& winding) {
    return design.chosenCore.meanTurnLength * kCentimetresToMetres * winding.turns;
}

double windingCopperMass(const DesignState& design, const Winding& winding) {
    const double section = kPi / 4 * winding.wireDiameter * winding.wireDiameter;  // mm2
    return wireLength(design, winding) * section * kCopperKgPerMetreAndSquareMillimetre;
}

double copperMass(const DesignState& design, const WindingSet& windings) {
    double mass = 0;
    for (int k = 0; k <= windings.lastIndex(); ++k) mass += windingCopperMass(design, windings[k]);
    return std::isfinite(mass) ? mass : std::numeric_limits<double>::max();
}

double voltageRegulation(const WindingSet& windings) {
    double largest = 0;
    for (int k = 1; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        const double rise = 100 * (w.noLoadVoltage - w.voltage) / w.voltage;
        if (k == 1 || rise > largest) largest = rise;
    }
    // A drop over a vanishing nominal voltage may exceed the range of a double; the largest
    // double stands for it, so that the figure stays a number.
    return std::isfinite(largest) ? largest : std::numeric_limits<double>::max();
}

int firstUnevaluableWinding(const DesignState& design, const WindingSet& windings) {
    DesignState trialDesign = design;
    WindingSet trialWindings = windings;
    computePerformance(trialDesign, trialWindings);
    return firstNonFiniteWinding(trialDesign, trialWindings);
}

int firstNonFiniteWinding(const DesignState& evaluated, const WindingSet& trialWindings) {
    const int last = trialWindings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        const Winding& w = trialWindings[k];
        // The result screens show the resistances, and the no-load voltage as drop plus
        // nominal voltage.
        bool shown = std::isfinite(w.dcResistance);
        if (k > 0) {
            shown = shown && std::isfinite(w.operatingResistance) && std::isfinite(w.voltageDrop) &&
                    std::isfinite(w.voltageDrop + w.voltage);
        }
        if (!shown) return k;
    }
    const DesignState& d = evaluated;
    const double totals[] = {
        d.copperLoss,      d.coreLoss,         d.totalLoss,           d.transformerEfficiency,
        d.temperatureRise, d.magnetizingField, d.activeNoLoadCurrent, d.magnetizingCurrent,
        d.noLoadCurrent};
    for (double x : totals) {
        if (!std::isfinite(x)) return 0;
    }
    return -1;
}

}  // namespace trafoc
