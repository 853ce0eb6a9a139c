/*
 * Turns the figures of an evaluated design into a circuit, and that circuit into the text of a
 * SPICE subcircuit. spiceCircuit does the checking and the arithmetic and gives either the circuit
 * or one line of refusal; spiceModelText only formats, so it needs a circuit made from the same
 * values. Windings carry one number throughout, 0 for the primary and k for the k-th secondary,
 * which ties ports, inner nodes, element names and couplings together. The name goes into the text
 * as given, so a name from outside has to pass spiceNameProblem first, while defaultSpiceName
 * builds one that fits the same rule.
 */
#include "documents/spice_model.h"

#include <cmath>

#include "documents/design_text.h"

namespace trafoc {

namespace {

// The ports of winding k: the start of the winding (its dot) and its end.
std::string portName(int k, char end) {
    // Gives P_A and P_B for the primary, S1_A and S1_B for the first secondary. The .subckt line
    // and the elements both take their ports from here; a port spelt differently in one of them
    // would leave a winding unconnected.
    return (k == 0 ? std::string("P") : "S" + std::to_string(k)) + '_' + end;
}

std::string windingName(int k) {
    return k == 0 ? std::string("primary") : "secondary " + std::to_string(k);
}

// A voltage in a name: digits with "V" for the decimal point, and "V" at the end.
std::string voltageInName(double voltage) {
    std::string text = exactNumber(voltage);
    std::string named;
    bool pointSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            named += c;
        } else if (c == '.' && !pointSeen) {
            named += 'V';
            pointSeen = true;
        } else {
            // An exponent or a sign: the name keeps only the digits up to it.
            break;
        }
    }
    // Only a number without a point gets its V here: 220 becomes 220V, while 12.5 already became
    // 12V5 in the loop.
    if (!pointSeen) named += 'V';
    return named;
}

}  // namespace

std::variant<SpiceCircuit, std::string> spiceCircuit(const CircuitValues& values,
                                                     SpiceTemperature temperature) {
    const Evaluation& e = values.evaluation;
    // The working figures are dereferenced right below, so a design without them is refused
    // together with one that does not fit.
    if (!e.fits() || !values.working)
        return "the design does not fit (" + refusalMessage(values.entries, e) +
               "), so it has no circuit model";
    const WorkingFigures& working = *values.working;
    const bool hot = temperature == SpiceTemperature::Working;
    // Runaway stops only the hot model. The cold one takes the windings' resistances from the
    // evaluation and needs no settled temperature.
    if (hot && working.runaway)
        return std::string(
            "the design runs away thermally: it has no working temperature, so no circuit model "
            "at it (--spice-temperature cold gives one at 20 C)");
    if (!working.magnetizingInductance)
        return std::string(
            "the magnetising field is not above zero at this flux density (the magnetising "
            "curve starts at about 0.19 T), so the design has no magnetising inductance and no "
            "circuit model");
    SpiceCircuit circuit;
    circuit.working = hot;
    circuit.temperature = hot ? working.temperature : kResistanceReferenceTemperature;
    circuit.ambient = working.conditions.ambient;
    circuit.magnetizingInductance = *working.magnetizingInductance;
    circuit.coreLossResistance = working.coreLossResistance;
    const double lm = circuit.magnetizingInductance;
    const double n1 = e.windings[0].turns;
    for (int k = 0; k <= e.windings.lastIndex(); ++k) {
        const Winding& w = e.windings[k];
        SpiceWinding s;
        s.turns = w.turns;
        // Both resistances are kept: the cold one goes into a comment of the model, the other into
        // the element. In a cold model they are equal.
        s.coldResistance = w.dcResistance;
        s.resistance =
            hot ? working.windings[static_cast<std::size_t>(k)].dcResistance : w.dcResistance;
        // Inductance goes with the square of the turns: with Lm = 5 H, 1000 primary turns and 100
        // secondary turns, the secondary gets 100 * 100 * 5 / (1000 * 1000) = 0.05 H. The primary
        // takes Lm itself, so no rounding separates it from the figure in the header.
        s.inductance = k == 0 ? lm : ((w.turns * w.turns) * lm) / (n1 * n1);
        circuit.windings.push_back(s);
    }
    for (const LeakagePair& pair : working.leakage) {
        const double share = pair.inductance / lm;
        // Written as a negation so that a NaN share is refused too. It also keeps the square root
        // below real and above zero: Ls = 0.05 H at Lm = 5 H is a share of 0.01 and a factor of
        // sqrt(0.99), about 0.995.
        if (!(share >= 0 && share < 1))
            return "the leakage inductance of windings " + std::to_string(pair.windings[0]) +
                   " and " + std::to_string(pair.windings[1]) +
                   " is not below the magnetising inductance, so they cannot be coupled";
        circuit.couplings.push_back(
            {pair.windings[0], pair.windings[1], pair.inductance, std::sqrt(1 - share)});
    }
    // Squared turns can overflow or the quotient can shrink to zero, and the text would then hold
    // an inductance that is no usable number; such a circuit is refused here, before anything is
    // written.
    for (const SpiceWinding& s : circuit.windings) {
        if (!std::isfinite(s.resistance) || !std::isfinite(s.inductance) || !(s.inductance > 0))
            return std::string("a winding's figures leave the range of a double");
    }
    // This value becomes the resistor RFE, so zero, a negative value, infinity and NaN are all
    // refused.
    if (!(circuit.coreLossResistance > 0) || !std::isfinite(circuit.coreLossResistance))
        return std::string("the core loss gives no core-loss resistance");
    return circuit;
}

std::optional<std::string> spiceNameProblem(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test comes first because name[0] is read last in this chain. The letter and digit
    // ranges are spelt out, so the answer does not depend on the locale.
    bool good = !name.empty() && name.size() <= 64 && letter(name[0]);
    for (char c : name) good = good && (letter(c) || digit(c) || c == '_');
    if (good) return std::nullopt;
    return "--spice-name: expected a letter, then letters, digits or underscores (at most 64), "
           "got " +
           quotedText(name);
}

std::string defaultSpiceName(const CircuitValues& values) {
    const Evaluation& e = values.evaluation;
    std::string name = "TRAFOC_C" + exactNumber(e.design.coreNumber);
    for (int k = 0; k <= e.windings.lastIndex(); ++k)
        name += '_' + voltageInName(e.windings[k].voltage);
    // A core number given with a fraction or an exponent leaves only letters, digits and
    // underscores all the same; a name that grew beyond 64 characters is cut.
    for (char& c : name) {
        // The voltages bring only digits and V, so this acts on the core number: 2.5 gives
        // TRAFOC_C2.5, which becomes TRAFOC_C2_5. A small e of an exponent turns into an
        // underscore as well.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!kept) c = '_';
    }
    // The fixed prefix starts with a letter and the cut only drops characters from the end, so the
    // result keeps the rule of spiceNameProblem.
    return name.substr(0, 64);
}

std::string spiceModelText(const CircuitValues& values, const SpiceCircuit& circuit,
                           std::string_view name, std::string_view version) {
    const DesignEntries& entries = values.entries;
    const Evaluation& e = values.evaluation;
    const DesignRequest& r = entries.request;
    const DesignChoices& c = entries.choices;
    const int last = e.windings.lastIndex();
    std::string t;
    t += "* trafoc " + std::string(version) +
         ": SPICE model of a single-phase mains transformer on a C-core\n";
    t += "* Request: trafoc calc --primary " + exactNumber(r.primaryVoltage);
    for (int k = 1; k <= last; ++k) {
        // The request lists only secondaries, counted from 0, while winding 0 is the primary;
        // hence k - 1.
        const SecondaryRequest& s = r.secondaries[static_cast<std::size_t>(k - 1)];
        t += " --secondary " + exactNumber(s.voltage) + ':' + exactNumber(s.current);
    }
    // Without a chosen current density the option gets the word "recommended" instead of a number.
    t += " --core " + exactNumber(c.coreNumber) + " --flux " + exactNumber(c.fluxDensity) +
         " --current-density " +
         (c.currentDensity ? exactNumber(*c.currentDensity) : std::string("recommended")) +
         " --interleave " + (c.interleaved ? "yes" : "no");
    if (r.frequency != kMainsFrequency) t += " --frequency " + exactNumber(r.frequency);
    if (r.lossNumber != kLossNumber) t += " --loss-number " + exactNumber(r.lossNumber);
    t += '\n';
    // The request line above has no option for own tables, so this note tells the reader that the
    // request alone may not give the same design.
    const DesignTables& tables = *e.tables;
    if (tables.ownCores() || tables.ownWires()) {
        t += "*   with ";
        t += tables.ownCores() ? "an own core table" : "the built-in cores";
        t += tables.ownWires() ? " and an own wire table\n" : " and the built-in wires\n";
    }
    t += "* Core " + exactNumber(c.coreNumber) + " (type " +
         std::string(e.design.chosenCore.typeCode) + "), " + shownNumber(e.design.fluxDensity) +
         " T, " + shownNumber(e.design.currentDensity) + " A/mm2, " + exactNumber(r.frequency) +
         " Hz\n";
    if (circuit.working) {
        t += "* Winding resistances at the working temperature, " +
             shownNumber(circuit.temperature) + " C (ambient " + exactNumber(circuit.ambient) +
             " C); the 20 C values are in the comments\n";
    } else {
        t += "* Winding resistances at 20 C\n";
    }
    t += "* Magnetising inductance " + exactNumber(circuit.magnetizingInductance) +
         " H at the primary, core loss " + exactNumber(e.design.coreLoss) +
         " W as a resistance across it\n";
    t += "* Ports, each winding from its start (the dot) to its end:";
    for (int k = 0; k <= last; ++k) {
        t += (k == 0 ? " " : ", ") + portName(k, 'A') + ' ' + portName(k, 'B') + ' ' +
             windingName(k) + " (" +
             exactNumber(circuit.windings[static_cast<std::size_t>(k)].turns) + " turns)";
    }
    t += '\n';

    // An instance connects its nodes by position, so this order (P_A P_B S1_A S1_B and so on) is
    // the subcircuit's interface. It has to match the ports comment above.
    t += ".subckt " + std::string(name);
    for (int k = 0; k <= last; ++k) t += ' ' + portName(k, 'A') + ' ' + portName(k, 'B');
    t += '\n';
    for (int k = 0; k <= last; ++k) {
        const SpiceWinding& s = circuit.windings[static_cast<std::size_t>(k)];
        const std::string node = "N" + std::to_string(k);
        t += "* " + windingName(k) + ": " + exactNumber(s.turns) + " turns, " +
             exactNumber(s.coldResistance) + " ohm at 20 C\n";
        // Resistance and inductance are in series through the inner node N0, N1 and so on. Each
        // inductor names its dot side first, and with the positive coupling factors this makes the
        // A ports of all windings rise and fall together; swapping the nodes of one LW would
        // reverse that winding.
        t += "RW" + std::to_string(k) + ' ' + portName(k, 'A') + ' ' + node + ' ' +
             exactNumber(s.resistance) + '\n';
        t += "LW" + std::to_string(k) + ' ' + node + ' ' + portName(k, 'B') + ' ' +
             exactNumber(s.inductance) + '\n';
        if (k == 0) {
            t += "* the core loss, U1^2 / P_fe\n";
            // Connected at N0, behind the primary's winding resistance, so that it lies across the
            // primary's inductance and not across the ports.
            t += "RFE " + node + ' ' + portName(0, 'B') + ' ' +
                 exactNumber(circuit.coreLossResistance) + '\n';
        }
    }
    t += "* coupling of each pair: k = sqrt(1 - Ls / Lm), Ls the pair's leakage inductance "
         "referred to the primary\n";
    for (const SpiceCoupling& k : circuit.couplings) {
        t += "* " + windingName(k.first) + " and " + windingName(k.second) +
             ": Ls = " + exactNumber(k.leakage) + " H\n";
        // For windings 0 and 1 this gives "K0_1 LW0 LW1" and the factor. The underscore keeps
        // names apart that would otherwise collide, such as K1_12 and K11_2.
        t += "K" + std::to_string(k.first) + '_' + std::to_string(k.second) + " LW" +
             std::to_string(k.first) + " LW" + std::to_string(k.second) + ' ' +
             exactNumber(k.factor) + '\n';
    }
    t += ".ends " + std::string(name) + '\n';
    return t;
}

}  // namespace trafoc
