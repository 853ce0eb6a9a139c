#include "design/working_figures.h"

#include <cmath>
#include <limits>

#include "design/electrical_design.h"
#include "design/performance_evaluation.h"
#include "design/winding_buildup.h"

namespace trafoc {

namespace {

// The temperature coefficient of the resistance of annealed copper at 20 °C [1/K], held in
// single precision as the method's copper figures are.
inline constexpr double kCopperTemperatureCoefficient = static_cast<double>(0.00393f);
// The magnetic constant [H/m], 4 pi 10^-7 by its old definition.
inline constexpr double kMagneticConstant = 4 * kPi * 1e-7;
inline constexpr double kMillimetresToMetres = 1e-3;

// A figure beyond the range of a double stands as the largest double, so that it stays a
// number (as the method's derived figures do).
double finite(double x) {
    if (std::isnan(x)) return 0;
    if (std::isinf(x)) return std::copysign(std::numeric_limits<double>::max(), x);
    return x;
}

double resistanceFactorAt(double temperature) {
    return 1 + kCopperTemperatureCoefficient * (temperature - kResistanceReferenceTemperature);
}

}  // namespace

double classTemperature(ThermalClass thermalClass) {
    switch (thermalClass) {
        case ThermalClass::A:
            return 100;
        case ThermalClass::E:
            return 115;
        case ThermalClass::B:
            return 120;
        case ThermalClass::F:
            return 140;
        case ThermalClass::H:
            return 165;
    }
    return 120;
}

std::string_view thermalClassName(ThermalClass thermalClass) {
    switch (thermalClass) {
        case ThermalClass::A:
            return "A";
        case ThermalClass::E:
            return "E";
        case ThermalClass::B:
            return "B";
        case ThermalClass::F:
            return "F";
        case ThermalClass::H:
            return "H";
    }
    return "B";
}

std::optional<ThermalClass> thermalClassNamed(std::string_view name) {
    for (ThermalClass c :
         {ThermalClass::A, ThermalClass::E, ThermalClass::B, ThermalClass::F, ThermalClass::H}) {
        const char letter = thermalClassName(c)[0];
        if (name.size() == 1 && (name[0] == letter || name[0] == letter - 'A' + 'a')) return c;
    }
    return std::nullopt;
}

std::optional<double> TemperatureLimit::degrees() const {
    switch (kind) {
        case Kind::Class:
            return classTemperature(thermalClass);
        case Kind::Temperature:
            return temperature;
        case Kind::None:
            return std::nullopt;
    }
    return std::nullopt;
}

WorkingTemperature workingTemperature(const DesignState& evaluated, double ambient) {
    // T = T_amb + c (P_fe + (1 + alpha (T - 20)) P_cu), solved for T.
    const double c = kRiseCoefficient / evaluated.chosenCore.coolingSurface;  // K/W
    const double copperLoss = evaluated.copperLoss;
    const double feedback = c * copperLoss * kCopperTemperatureCoefficient;
    WorkingTemperature working;
    if (!(feedback < 1)) {
        working.runaway = true;
        return working;
    }
    const double atReference =
        copperLoss * (1 - kResistanceReferenceTemperature * kCopperTemperatureCoefficient);
    working.temperature =
        finite((ambient + c * (evaluated.coreLoss + atReference)) / (1 - feedback));
    working.resistanceFactor = finite(resistanceFactorAt(working.temperature));
    return working;
}

bool aboveLimit(const WorkingTemperature& working, std::optional<double> limit) {
    if (!limit) return false;
    return working.runaway || working.temperature > *limit;
}

WorkingFigures computeWorkingFigures(const Evaluation& fitting,
                                     const WorkingConditions& conditions) {
    const DesignState& d = fitting.design;
    const WindingSet& w = fitting.windings;
    const CoreRecord& core = d.chosenCore;
    const Winding& primary = w[0];
    const int last = w.lastIndex();

    WorkingFigures f;
    f.conditions = conditions;
    f.limit = conditions.limit.degrees();
    f.windingCount = last + 1;

    const WorkingTemperature working = workingTemperature(d, conditions.ambient);
    f.runaway = working.runaway;
    f.warnings.runaway = working.runaway;
    f.warnings.aboveLimit = !working.runaway && aboveLimit(working, f.limit);
    const double k = working.resistanceFactor;
    if (!f.runaway) {
        f.temperature = working.temperature;
        f.rise = finite(working.temperature - conditions.ambient);
        f.resistanceFactor = k;
        f.copperLoss = finite(k * d.copperLoss);
        f.totalLoss = finite(d.coreLoss + f.copperLoss);
    }

    // What to order, and each winding at the working temperature.
    double hotPower = 0;  // W delivered at full load and the working temperature
    for (int j = 0; j <= last; ++j) {
        const Winding& wj = w[j];
        WindingWorkingFigures& fj = f.windings[static_cast<std::size_t>(j)];
        fj.wireLength = finite(wireLength(d, wj));
        fj.copperMass = finite(windingCopperMass(d, wj));
        f.wireLength = finite(f.wireLength + fj.wireLength);
        if (f.runaway) continue;
        fj.dcResistance = finite(k * wj.dcResistance);
        if (j == 0) continue;
        fj.operatingResistance = finite(k * wj.operatingResistance);
        fj.fullLoadVoltage = finite(wj.noLoadVoltage - k * wj.voltageDrop);
        hotPower = finite(hotPower + fj.fullLoadVoltage * wj.current);
        const double regulation =
            finite(100 * (wj.noLoadVoltage - fj.fullLoadVoltage) / fj.fullLoadVoltage);
        if (j == 1 || regulation > f.regulation) f.regulation = regulation;
    }
    f.copperMass = fitting.copperMass;
    if (!f.runaway) f.efficiency = finite(100 * hotPower / (hotPower + f.totalLoss));

    // At the highest mains the flux density rises with the primary voltage.
    const double raised = 1 + conditions.mainsTolerance / 100;
    HighMainsFigures& high = f.highMains;
    high.primaryVoltage = primary.voltage * raised;
    high.fluxDensity = d.fluxDensity * raised;
    high.beyondCurve = high.fluxDensity > kMaxFluxDensity;
    if (!high.beyondCurve) {
        const double loss = coreLossAt(high.fluxDensity, d.lossNumber, core.coreMass);
        high.noLoadCurrent =
            finite(noLoadCurrentsAt(loss, high.primaryVoltage, core.magneticPathLength,
                                    magnetizingFieldAt(high.fluxDensity), primary.turns)
                       .total);
    }

    // Leakage of every pair, windings laid from the core outward in their order: the energy of
    // the field between two windings stands as their facing builds a third each and the full
    // distance between them.
    const double omega = 2 * kPi * d.frequency;       // 1/s
    const double boundary = insulationAtBoundary(w);  // mm
    const double perBuild = kMagneticConstant * primary.turns * primary.turns *
                            (core.meanTurnLength * kCentimetresToMetres) /
                            (core.layerLength * kMillimetresToMetres);  // H per metre of build
    for (int a = 0; a < last; ++a) {
        double between = 0;  // mm
        for (int b = a + 1; b <= last; ++b) {
            between += boundary;
            LeakagePair pair;
            pair.windings = {a, b};
            const double build = radialBuild(w[a]) / 3 + radialBuild(w[b]) / 3 + between;  // mm
            pair.inductance = finite(perBuild * (build * kMillimetresToMetres));
            if (a == 0) {
                const Winding& wb = w[b];
                const double referred = wb.current * wb.turns / primary.turns;  // A
                pair.reactiveVoltage =
                    finite(100 * omega * pair.inductance * referred / primary.voltage);
                if (!f.runaway) {
                    const double secondaryReferred =
                        wb.turns > 0 ? f.windings[static_cast<std::size_t>(b)].dcResistance *
                                           (primary.turns / wb.turns) * (primary.turns / wb.turns)
                                     : 0;
                    const double resistance = f.windings[0].dcResistance + secondaryReferred;
                    pair.resistiveVoltage = finite(100 * referred * resistance / primary.voltage);
                    // The root of the sum of the squares, as the method forms its no-load
                    // current: a square root rounds alike in every C library, hypot does not.
                    const double ur = *pair.resistiveVoltage;
                    const double ux = *pair.reactiveVoltage;
                    pair.shortCircuitVoltage = finite(std::sqrt(ur * ur + ux * ux));
                }
            }
            f.leakage.push_back(pair);
            between += radialBuild(w[b]);
        }
    }

    // The circuit model's shunt branch.
    if (d.magnetizingField > 0 && d.magnetizingCurrent > 0) {
        f.magnetizingInductance = finite(primary.voltage / (omega * d.magnetizingCurrent));
    }
    f.coreLossResistance = finite(primary.voltage * primary.voltage / d.coreLoss);
    return f;
}

}  // namespace trafoc
