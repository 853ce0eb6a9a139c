#pragma once
// The transformer of a design as a circuit: one SPICE subcircuit of resistors, coupled
// inductors and the core-loss resistor, in the syntax that every common SPICE simulator reads
// (R, L, K, .subckt/.ends and comment lines). Per winding its DC resistance in series with its
// inductance N_k^2 Lm / N_1^2 (Lm the magnetising inductance), every pair of windings coupled
// by k = sqrt(1 - Ls / Lm) from the pair's leakage inductance Ls referred to the primary, and
// U_1^2 / P_fe across the primary's inductance for the core loss.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "documents/circuit_values.h"

namespace trafoc {

// Which resistances the windings get: at the working temperature, or at 20 C.
enum class SpiceTemperature { Working, Cold };

// The circuit of a design, every value as the subcircuit carries it.
struct SpiceWinding {
    double turns = 0;
    double resistance = 0;      // ohm, at the model's temperature
    double coldResistance = 0;  // ohm, at 20 C
    double inductance = 0;      // H
};
struct SpiceCoupling {
    int first = 0;  // winding numbers, 0 the primary
    int second = 0;
    double leakage = 0;  // H, referred to the primary
    double factor = 0;   // the coupling factor k
};
struct SpiceCircuit {
    std::vector<SpiceWinding> windings;  // 0 the primary, then the secondaries in order
    std::vector<SpiceCoupling> couplings;
    double magnetizingInductance = 0;  // H, the primary's inductance
    double coreLossResistance = 0;     // ohm
    double temperature = 20;           // C, of the resistances
    double ambient = 25;               // C
    bool working = true;               // resistances at the working temperature
};

// The circuit of a design that fits, or the one line that says why there is none: a design
// that does not fit, one in thermal runaway (for the working temperature), one without a
// magnetising inductance (flux density too low for the magnetising curve), or a leakage
// inductance as large as the magnetising inductance.
std::variant<SpiceCircuit, std::string> spiceCircuit(const CircuitValues& values,
                                                     SpiceTemperature temperature);

// A subcircuit name a simulator takes: a letter, then letters, digits and underscores, at most
// 64 characters. The one-line reason when `name` is not one.
std::optional<std::string> spiceNameProblem(std::string_view name);

// The name the subcircuit gets unless one is given: from the core number and the voltages,
// "TRAFOC_C10_220V_12V" (a decimal point as "V5": 12.5 V is "12V5").
std::string defaultSpiceName(const CircuitValues& values);

// The text of the model: a header of comments (the program and its version, the request as
// calc options that give it again, the core and the choices, the ports), then the subcircuit.
std::string spiceModelText(const CircuitValues& values, const SpiceCircuit& circuit,
                           std::string_view name, std::string_view version);

}  // namespace trafoc
