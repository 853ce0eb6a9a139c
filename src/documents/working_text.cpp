/*
 * Turns working figures that are already computed into a JSON block and a plain-text report,
 * adding only unit scaling and column layout. Both forms split the same way: runaway leaves out
 * the figures that need a working temperature, while wire, high-mains, leakage and core-loss
 * figures are given regardless. A missing optional figure is a missing key in the JSON, but blanks
 * or a sentence in the text. The wording of the limit is shared by the report's heading and the
 * warning lines, which close the report.
 */
#include "documents/working_text.h"

#include "documents/design_text.h"

namespace trafoc {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Never cuts: a text of `width` or more characters comes back unchanged, with no gap after it, so
// labels must stay shorter than their width.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A figure right-aligned in `width` characters with three decimals.
std::string column(double value, std::size_t width) {
    const std::string text = shownNumber(value);
    // A text that fills its column still gets one blank, so neighbouring values never run
    // together; the row then grows: 12 characters in a width of 12 give 13.
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// The same alignment as column(), for text that is already formed: "0" in 7 gives six blanks and
// the digit.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string line(const char* label, double value, const char* unit) {
    return padded(label, 26) + column(value, 12) + " " + unit + "\n";
}

}  // namespace

std::string temperatureLimitText(const TemperatureLimit& limit) {
    switch (limit.kind) {
        case TemperatureLimit::Kind::Class:
            return "thermal class " + std::string(thermalClassName(limit.thermalClass)) + ", " +
                   exactNumber(classTemperature(limit.thermalClass)) + " C";
        case TemperatureLimit::Kind::Temperature:
            return exactNumber(limit.temperature) + " C";
        case TemperatureLimit::Kind::None:
            return "none";
    }
    // Reached only if `kind` holds a value outside the enumerators; without it the function could
    // end with no return value.
    return "none";
}

// The two flags are tested independently, so both lines can appear, runaway first. The lines carry
// neither prefix nor line end; workingText adds them.
std::vector<std::string> workingWarnings(const WorkingFigures& f) {
    std::vector<std::string> lines;
    if (f.warnings.runaway)
        lines.push_back(
            "thermal runaway: the copper loss grows with the temperature faster than the core's "
            "surface carries it off, so the windings reach no working temperature");
    if (f.warnings.aboveLimit)
        lines.push_back("the working temperature " + shownNumber(f.temperature) +
                        " C is above the limit of " + temperatureLimitText(f.conditions.limit) +
                        " (by resistance, average)");
    return lines;
}

// Sets either "thermalClass" or "maxTemperature", never both, and leaves the other keys of
// `choices` alone.
void addWorkingChoices(OrderedJson& choices, const WorkingConditions& c) {
    choices["ambient"] = c.ambient;
    switch (c.limit.kind) {
        case TemperatureLimit::Kind::Class:
            choices["thermalClass"] = std::string(thermalClassName(c.limit.thermalClass));
            break;
        case TemperatureLimit::Kind::Temperature:
            choices["maxTemperature"] = c.limit.temperature;
            break;
        case TemperatureLimit::Kind::None:
            // A string where a temperature would be a number, so a reader of this key must accept
            // both types.
            choices["maxTemperature"] = "none";
            break;
    }
    choices["mainsTolerance"] = c.mainsTolerance;
}

OrderedJson workingDocument(const WorkingFigures& f) {
    const bool hot = !f.runaway;
    // An ordered object keeps its keys in the order of first assignment, so moving the statements
    // below changes the written document.
    OrderedJson document = OrderedJson::object();
    if (hot) {
        document["temperature"] = f.temperature;
        document["rise"] = f.rise;
        document["resistanceFactor"] = f.resistanceFactor;
    }
    document["runaway"] = f.runaway;
    if (f.limit) document["limit"] = *f.limit;  // absent with no limit
    if (hot) {
        document["copperLoss"] = f.copperLoss;
        document["totalLoss"] = f.totalLoss;
        document["efficiency"] = f.efficiency;
        document["regulation"] = f.regulation;
    }
    OrderedJson windings = OrderedJson::array();
    for (int k = 0; k < f.windingCount; ++k) {
        const WindingWorkingFigures& w = f.windings[static_cast<std::size_t>(k)];
        OrderedJson winding = {{"winding", k}};
        if (hot) {
            winding["dcResistance"] = w.dcResistance;
            // Winding 0 is the primary: it gets a DC resistance but no operating resistance or
            // full-load voltage, matching the dashes in the text table.
            if (k > 0) {
                winding["operatingResistance"] = w.operatingResistance;
                winding["fullLoadVoltage"] = w.fullLoadVoltage;
            }
        }
        // Outside the `hot` test, so a design in runaway still lists its wire and copper.
        winding["wireLength"] = w.wireLength;
        winding["copperMass"] = w.copperMass;
        windings.push_back(std::move(winding));
    }
    document["windings"] = std::move(windings);
    document["wireLength"] = f.wireLength;
    document["copperMass"] = f.copperMass;
    OrderedJson high = {{"primaryVoltage", f.highMains.primaryVoltage},
                        {"fluxDensity", f.highMains.fluxDensity}};
    // The key is absent when there is no current to give; "beyondCurve" is written either way.
    if (f.highMains.noLoadCurrent) high["noLoadCurrent"] = *f.highMains.noLoadCurrent;
    high["beyondCurve"] = f.highMains.beyondCurve;
    document["highMains"] = std::move(high);
    OrderedJson leakage = OrderedJson::array();
    for (const LeakagePair& p : f.leakage) {
        // The inner braces hold two numbers rather than a string and a value, so the library makes
        // them an array, such as [0, 1], while the outer pairs make an object.
        OrderedJson pair = {{"windings", {p.windings[0], p.windings[1]}},
                            {"inductance", p.inductance}};
        if (p.reactiveVoltage) pair["reactiveVoltage"] = *p.reactiveVoltage;
        if (p.resistiveVoltage) pair["resistiveVoltage"] = *p.resistiveVoltage;
        if (p.shortCircuitVoltage) pair["shortCircuitVoltage"] = *p.shortCircuitVoltage;
        leakage.push_back(std::move(pair));
    }
    document["leakage"] = std::move(leakage);
    if (f.magnetizingInductance) document["magnetizingInductance"] = *f.magnetizingInductance;
    document["coreLossResistance"] = f.coreLossResistance;
    return document;
}

// Both arguments must describe the same design: the wire diameters come from `e` and the lengths
// and masses from `f`, matched by winding index up to `f.windingCount`.
std::string workingText(const Evaluation& e, const WorkingFigures& f) {
    const WindingSet& w = e.windings;
    const WorkingConditions& c = f.conditions;
    std::string out;
    // Only saves reallocations; a longer report still grows as needed.
    out.reserve(2048);
    out += "\nAt the working temperature (ambient " + exactNumber(c.ambient) +
           " C, limit: " + temperatureLimitText(c.limit) + "):\n";
    if (f.runaway) {
        out += "No working temperature: thermal runaway (the copper loss outgrows the cooling).\n";
    } else {
        out += line("Working temperature", f.temperature, "C");
        out += line("Rise over ambient", f.rise, "K");
        out += line("Resistance factor", f.resistanceFactor, "(resistances at 20 C times this)");
        out += line("Copper loss", f.copperLoss, "W");
        out += line("Total loss", f.totalLoss, "W");
        out += line("Efficiency", f.efficiency, "%");
        out += line("Voltage regulation", f.regulation, "%");
        out +=
            "\nWinding   DC resistance [ohm]   Operating resistance [ohm]   Full-load voltage "
            "[V]\n";
        for (int k = 0; k < f.windingCount; ++k) {
            const WindingWorkingFigures& h = f.windings[static_cast<std::size_t>(k)];
            // The widths 7, 22, 29 and 24 are those of the header's columns with their leading
            // blanks, so a changed heading needs a changed width here.
            out += right(std::to_string(k), 7) + column(h.dcResistance, 22);
            out += k == 0 ? right("-", 29) + right("-", 24)
                          : column(h.operatingResistance, 29) + column(h.fullLoadVoltage, 24);
            out += "\n";
        }
    }

    out += "\nAt high mains (+" + exactNumber(c.mainsTolerance) + " %, " +
           shownNumber(f.highMains.primaryVoltage) + " V):\n";
    out += line("Flux density", f.highMains.fluxDensity, "T");
    if (f.highMains.noLoadCurrent) {
        // Given in both units: 0.05 A is also shown as 50 mA.
        out += padded("No-load current", 26) + column(*f.highMains.noLoadCurrent, 12) + " A (" +
               shownNumber(*f.highMains.noLoadCurrent * 1000) + " mA)\n";
    } else {
        out += padded("No-load current", 26) + "beyond the magnetising curve (it ends at 1.6 T)\n";
    }

    out += "\nLeakage, referred to the primary\n";
    out += "Windings   Inductance [mH]   u_x [%]   u_r [%]   u_k [%]\n";
    for (const LeakagePair& p : f.leakage) {
        // The figures hold henries and the column shows millihenries: 0.0123 H becomes 12.3. The
        // JSON block keeps henries.
        out += right(std::to_string(p.windings[0]) + "-" + std::to_string(p.windings[1]), 8) +
               column(p.inductance * 1000, 18);
        // A missing voltage still takes its ten blanks, so that a later one in the same row stays
        // under its heading.
        out += p.reactiveVoltage ? column(*p.reactiveVoltage, 10) : right("", 10);
        out += p.resistiveVoltage ? column(*p.resistiveVoltage, 10) : right("", 10);
        out += p.shortCircuitVoltage ? column(*p.shortCircuitVoltage, 10) : right("", 10);
        // Trailing blanks of a pair of secondaries are left off.
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    if (f.magnetizingInductance) {
        out += line("Magnetising inductance", *f.magnetizingInductance, "H");
    } else {
        // The design's own flux density is named here, not the high-mains one printed further up.
        out += padded("Magnetising inductance", 26) +
               "none: the magnetising curve is not above 0 at " +
               exactNumber(e.design.fluxDensity) + " T\n";
    }
    out += line("Core-loss resistance", f.coreLossResistance, "ohm");

    out += "\nTo order   Bare [mm]   Insulated [mm]   Length [m]   Copper [kg]\n";
    for (int k = 0; k < f.windingCount; ++k) {
        const WindingWorkingFigures& h = f.windings[static_cast<std::size_t>(k)];
        // "To order" is one character wider than this first column, and its next heading one
        // narrower, so both end at 7 + 13 = 20.
        out += right(std::to_string(k), 7) + column(w[k].wireDiameter, 13) +
               column(w[k].insulatedDiameter, 17) + column(h.wireLength, 13) +
               column(h.copperMass, 14) + "\n";
    }
    // 37 is 7 + 13 + 17, the index and both diameter columns, which puts the totals under length
    // and copper.
    out += padded("    all", 37) + column(f.wireLength, 13) + column(f.copperMass, 14) + "\n";

    for (const std::string& warning : workingWarnings(f)) out += "\nWarning: " + warning + "\n";
    return out;
}

}  // namespace trafoc
