#pragma once
// The second look at a design that fits, after the method and without changing one of its
// figures: the winding temperature the design settles at (the method's resistances are 20 °C
// values), the figures at that temperature, the design at high mains, the leakage between the
// windings with the short-circuit voltages, the values of a circuit model, and what to order.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "design/design_state.h"
#include "design/evaluation.h"

namespace trafoc {

// The ambient temperature [°C]: the default and the range accepted.
inline constexpr double kDefaultAmbient = 25;
inline constexpr double kLeastAmbient = -40;
inline constexpr double kMostAmbient = 70;

// The highest mains above nominal [%]: the default and the range accepted.
inline constexpr double kDefaultMainsTolerance = 10;
inline constexpr double kLeastMainsTolerance = 0;
inline constexpr double kMostMainsTolerance = 25;

// The temperature [°C] at which the method's winding resistances hold (its copper resistivity).
inline constexpr double kResistanceReferenceTemperature = 20;

// The insulation systems' thermal classes, each with the highest average winding temperature
// (measured by resistance) that the safety rules for mains transformers allow it.
enum class ThermalClass { A, E, B, F, H };
inline constexpr ThermalClass kDefaultThermalClass = ThermalClass::B;

// Every class, from the coolest.
inline constexpr ThermalClass kThermalClasses[] = {
    ThermalClass::A, ThermalClass::E, ThermalClass::B, ThermalClass::F, ThermalClass::H};

// The class's limit [°C]: A 100, E 115, B 120, F 140, H 165.
double classTemperature(ThermalClass thermalClass);
// "A", "E", "B", "F", "H"
std::string_view thermalClassName(ThermalClass thermalClass);
// The class of a name as above (capital or small letter); none for any other text.
std::optional<ThermalClass> thermalClassNamed(std::string_view name);

// The limit on the average winding temperature as the designer gives it: a thermal class, a
// temperature, or none at all.
struct TemperatureLimit {
    enum class Kind { Class, Temperature, None };
    Kind kind = Kind::Class;
    ThermalClass thermalClass = kDefaultThermalClass;  // for Kind::Class
    double temperature = 0;                            // °C, for Kind::Temperature

    // The limit [°C]; none when the limit is off.
    std::optional<double> degrees() const;
    bool operator==(const TemperatureLimit&) const = default;
};

// What the second look assumes beyond the method's entries.
struct WorkingConditions {
    double ambient = kDefaultAmbient;                // °C
    TemperatureLimit limit{};                        // on the average winding temperature
    double mainsTolerance = kDefaultMainsTolerance;  // %, the highest mains above nominal
    bool operator==(const WorkingConditions&) const = default;
};

// The average winding temperature a design settles at, with the copper's resistance rising
// with it: T = T_amb + c (P_fe + k(T) P_cu), k(T) = 1 + alpha (T - 20), c the method's rise per
// watt (1080 / cooling surface). Without a solution (c P_cu alpha >= 1) the copper loss grows
// faster with the temperature than the cooling carries it off: thermal runaway.
struct WorkingTemperature {
    bool runaway = false;
    double temperature = 0;       // °C (0 in runaway)
    double resistanceFactor = 0;  // k(T), the hot resistance over the 20 °C one (0 in runaway)
};

// The working temperature of a design whose performance has been computed (it fits).
WorkingTemperature workingTemperature(const DesignState& evaluated, double ambient);

// Whether a working temperature is above a limit [°C]; runaway is above every limit, and no
// limit is never passed.
bool aboveLimit(const WorkingTemperature& working, std::optional<double> limit);

// The figures of one winding. Those at the working temperature are 0 in runaway.
struct WindingWorkingFigures {
    double dcResistance = 0;         // ohm at the working temperature
    double operatingResistance = 0;  // ohm at the working temperature (secondaries; 0 primary)
    double fullLoadVoltage = 0;      // V at full load and the working temperature (secondaries)
    double wireLength = 0;           // m: turns times the mean turn length
    double copperMass = 0;           // kg: that length of the bare wire at 8.9 g/cm3
};

// The design at the highest mains: the primary voltage and the flux density raised by the
// tolerance, the no-load current there by the method's formulas.
struct HighMainsFigures {
    double primaryVoltage = 0;  // V
    double fluxDensity = 0;     // T
    // Above the top of the method's magnetising curve (1.6 T) the curve says nothing: the
    // no-load current is then absent and beyondCurve true.
    bool beyondCurve = false;
    std::optional<double> noLoadCurrent;  // A
};

// The leakage between two windings, windings[0] < windings[1] (0 the primary), referred to the
// primary; for the primary's pairs also the short-circuit voltages at the working temperature,
// in per cent of the primary voltage (the resistive and the whole one absent in runaway).
struct LeakagePair {
    std::array<int, 2> windings{};
    double inductance = 0;                      // H, referred to the primary
    std::optional<double> reactiveVoltage;      // %, primary pairs only
    std::optional<double> resistiveVoltage;     // %, primary pairs only, hot DC resistances
    std::optional<double> shortCircuitVoltage;  // %, primary pairs only
};

// Why a design gets a warning line.
struct WorkingWarnings {
    bool runaway = false;     // no working temperature
    bool aboveLimit = false;  // the working temperature is above the limit
    bool operator==(const WorkingWarnings&) const = default;
};

struct WorkingFigures {
    WorkingConditions conditions{};
    bool runaway = false;
    // At the working temperature (all 0 in runaway):
    double temperature = 0;       // °C, the average winding temperature
    double rise = 0;              // K, temperature - ambient
    double resistanceFactor = 0;  // k(T)
    double copperLoss = 0;        // W, k(T) times the method's copper loss
    double totalLoss = 0;         // W, core loss plus that copper loss
    double efficiency = 0;        // %, P_hot / (P_hot + core loss + hot copper loss)
    double regulation = 0;        // %, the largest (no-load - hot full-load) / hot full-load
    std::optional<double> limit;  // °C, none when off
    WorkingWarnings warnings{};
    // Windings 0 (the primary) to windingCount - 1.
    int windingCount = 0;
    std::array<WindingWorkingFigures, kMaxSecondaries + 1> windings{};
    double wireLength = 0;  // m, all windings
    double copperMass = 0;  // kg, all windings
    HighMainsFigures highMains{};
    // Every pair of windings: (0, 1), (0, 2), ... (0, last), (1, 2), ... (last - 1, last).
    std::vector<LeakagePair> leakage;
    // U1 / (2 pi f I_m); absent where the magnetising field is not above 0 (below about 0.19 T).
    std::optional<double> magnetizingInductance;  // H
    double coreLossResistance = 0;                // ohm, U1^2 / core loss
};

// The second look at an evaluation that fits. Its figures never change the method's.
WorkingFigures computeWorkingFigures(const Evaluation& fitting,
                                     const WorkingConditions& conditions);

}  // namespace trafoc
