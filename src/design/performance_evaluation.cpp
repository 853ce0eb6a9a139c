#include "design/performance_evaluation.h"

#include <cmath>

namespace trafoc {

namespace {

// The constants of the loss and magnetising formulas, held in single precision.
inline constexpr double kCentimetresToMetres = static_cast<double>(0.01f);
inline constexpr double kCoreLossAllowance = static_cast<double>(1.1f);
inline constexpr double kReferenceFluxSquared = 2.25;  // (1.5 T)^2
inline constexpr double kFieldA0 = static_cast<double>(0.81f);
inline constexpr double kFieldA1 = static_cast<double>(5.296f);
inline constexpr double kFieldA2 = static_cast<double>(6.088f);
inline constexpr double kFieldA3 = static_cast<double>(2.409f);

}  // namespace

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

    const double b = design.fluxDensity;
    design.coreLoss = ((((b * design.lossNumber) * b) * core.coreMass) * kCoreLossAllowance) /
                      kReferenceFluxSquared;
    design.totalLoss = design.coreLoss + design.copperLoss;
    design.transformerEfficiency =
        (design.secondaryPower * 100) / (design.totalLoss + design.secondaryPower);
    design.temperatureRise = (1080 * design.totalLoss) / core.coolingSurface;
    design.magnetizingField =
        ((-kFieldA0 + b * kFieldA1) - (b * kFieldA2) * b) + ((b * kFieldA3) * b) * b;
    design.activeNoLoadCurrent = design.coreLoss / primary.voltage;
    design.magnetizingCurrent = (core.magneticPathLength * design.magnetizingField) / primary.turns;
    design.noLoadCurrent = std::sqrt(design.magnetizingCurrent * design.magnetizingCurrent +
                                     design.activeNoLoadCurrent * design.activeNoLoadCurrent);
}

int firstUnevaluableWinding(const DesignState& design, const WindingSet& windings) {
    DesignState trialDesign = design;
    WindingSet trialWindings = windings;
    computePerformance(trialDesign, trialWindings);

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
    const DesignState& d = trialDesign;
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
