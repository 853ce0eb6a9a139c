/*
 * Puts a design and its evaluation into words: a laid-out summary, a one-line refusal, a note on
 * mains and tables, and a key script for the dialogue. Figures pass through two number formats,
 * one rounded to thousandths for display and one that keeps the full value for entries. The
 * summary assumes a design that fits, while the refusal line picks its wording from the reason in
 * the evaluation. Nothing is kept between calls; the output follows from the arguments.
 */
#include "documents/design_text.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "console/decimal_conversion.h"
#include "design/interleave_material.h"
#include "design/performance_evaluation.h"
#include "design/winding_buildup.h"
#include "design/winding_entry.h"
#include "dialogue/texts.h"

namespace trafoc {

namespace {

// A figure right-aligned in `width` characters with three decimals.
std::string column(double value, int width) {
    // A figure wider than its column is kept whole and pushes the rest of the line to the right.
    // 12.5 in 11 characters is "12.500" after five blanks. The lengths are compared before they
    // are subtracted, since an unsigned difference below zero would wrap to a huge number of
    // blanks.
    const std::string text = shownNumber(value);
    const auto pad = static_cast<std::size_t>(width);
    return text.size() >= pad ? text : std::string(pad - text.size(), ' ') + text;
}

// A whole figure (turns, layers) right-aligned in `width` characters.
std::string whole(double value, int width) {
    char buffer[400];
    const auto result = writeFixed(buffer, buffer + sizeof buffer, value, 0);
    std::string text(buffer, result.ptr);
    const auto pad = static_cast<std::size_t>(width);
    return text.size() >= pad ? text : std::string(pad - text.size(), ' ') + text;
}

// Fills up on the right, the counterpart of column(), and leaves a text that is too long
// unchanged.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The summary is put together in memory and written at once: a stream's insertions cost more
// than the whole evaluation.
struct Text {
    std::string text;
    Text& operator<<(std::string_view part) {
        text += part;
        return *this;
    }
    // Format numbers before inserting them: a bare 65 would convert to char here and come out as a
    // letter.
    Text& operator<<(char c) {
        text += c;
        return *this;
    }
};

// The value ends at character 34 as long as the label has at most 22 characters; "Input power by
// losses" has 21.
void resultLine(Text& out, const char* label, double value, const char* unit) {
    out << padded(label, 22) << column(value, 12) << ' ' << unit << '\n';
}

}  // namespace

// Rounds before formatting, so -0.0004 becomes -0, then 0, and is written as "0.000" without a
// sign.
std::string shownNumber(double value) {
    // Adding 0 turns a rounded -0 into 0, as the screens show it.
    const double rounded = round3(value) + 0.0;
    char buffer[400];  // a finite double has at most 309 digits before the point
    const auto result = writeFixed(buffer, buffer + sizeof buffer, rounded, 3);
    return std::string(buffer, result.ptr);
}

std::string exactNumber(double value) {
    char buffer[400];
    const auto result = writeShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string interleaveMaterial(const Winding& w) {
    return std::string(text(Language::English, materialText(interleaveMaterialOf(w))));
}

void writeDesignText(std::ostream& stream, const DesignEntries& entries, const Evaluation& e) {
    Text out;
    out.text.reserve(2048);
    const DesignState& d = e.design;
    const WindingSet& w = e.windings;
    const int last = w.lastIndex();
    out << "Transformer on C-core " << exactNumber(entries.choices.coreNumber) << " (type "
        << d.chosenCore.typeCode << ", rated " << exactNumber(d.chosenCore.ratedPower) << " W)\n";
    out << "Primary " << exactNumber(w[0].voltage) << " V / " << exactNumber(d.frequency)
        << " Hz, secondary power " << shownNumber(d.secondaryPower) << " W, "
        << (entries.choices.interleaved ? "with" : "without") << " interleaves\n\n";

    // Designs on the dialogue's own terms have an empty basis and get neither the note nor its
    // blank line.
    if (const std::string basis = designBasisText(entries); !basis.empty()) out << basis << "\n\n";

    // The widths below match this heading: 7, 11, 11, 13 and 11 characters put the right edges at
    // 7, 18, 29, 42 and 53. Change the heading and the widths together.
    out << "Winding      U [V]      I [A]    n [turns]     d [mm]\n";
    for (int k = 0; k <= last; ++k) {
        out << whole(k, 7) << column(w[k].voltage, 11) << column(w[k].current, 11)
            << whole(w[k].turns, 13) << column(w[k].wireDiameter, 11) << '\n';
    }
    out << '\n';

    out << "Winding   No-load voltage [V]   DC resistance [ohm]   Operating resistance [ohm]\n";
    // The primary shows a DC resistance but no no-load voltage or operating resistance, so its row
    // is built by hand. The dashes stand where the last digits of the other rows fall: 3 + 19 + 1
    // makes the 23 characters of the voltage column, 28 + 1 the 29 of the last.
    out << whole(0, 7) << padded("", 3) << std::string(19, ' ') << '-'
        << column(w[0].dcResistance, 22) << std::string(28, ' ') << "-\n";
    for (int k = 1; k <= last; ++k) {
        out << whole(k, 7) << column(w[k].noLoadVoltage, 23) << column(w[k].dcResistance, 22)
            << column(w[k].operatingResistance, 29) << '\n';
    }
    out << '\n';

    out << "Winding   Layers   Interleaves   Material\n";
    for (int k = 0; k <= last; ++k) {
        out << whole(k, 7) << whole(w[k].layers, 9) << whole(w[k].interleaveCount, 12) << " x   "
            << interleaveMaterial(w[k]) << '\n';
    }
    out << "Between windings: 2 sheets of varnished cloth, 0.1 mm\n\n";

    out << padded("Core type C", 22) << std::string(6, ' ') << d.chosenCore.typeCode << '\n';
    resultLine(out, "Loss number", d.lossNumber, "W/kg");
    resultLine(out, "Flux density", d.fluxDensity, "T");
    resultLine(out, "Current density", d.currentDensity, "A/mm2");
    resultLine(out, "Turns per volt", d.turnsPerVolt, "turns/V");
    resultLine(out, "Core loss", d.coreLoss, "W");
    resultLine(out, "Copper loss", d.copperLoss, "W");
    resultLine(out, "Efficiency", d.transformerEfficiency, "%");
    resultLine(out, "Temperature rise", d.temperatureRise, "K");
    // Both figures come from the unrounded current: 0.0296 A shows as 0.030 A and 29.600 mA, where
    // scaling the rounded value would give 30.
    out << padded("No-load current", 22) << column(d.noLoadCurrent, 12) << " A ("
        << shownNumber(d.noLoadCurrent * 1000) << " mA)\n";
    resultLine(out, "Input power (est.)", d.inputPower, "W");
    resultLine(out, "Window reserve", d.buildReserve, "%");
    out << '\n';
    // The two input powers differ: the one the windings are sized for is an estimate from the
    // core's typical efficiency; the efficiency above is computed from the losses.
    resultLine(out, "Input power by losses", d.secondaryPower + d.totalLoss, "W");
    resultLine(out, "Recommended density", d.recommendedCurrentDensity, "A/mm2");
    resultLine(out, "Total loss", d.totalLoss, "W");
    resultLine(out, "Voltage regulation", e.voltageRegulation, "%");
    resultLine(out, "Copper mass", e.copperMass, "kg");
    out << "\nInput power (est.): the secondary power divided by the core's typical efficiency\n("
        << shownNumber(d.chosenCore.efficiency * 100)
        << " %), as the dialogue shows it; the windings are sized for it. Input power by\n"
           "losses: the secondary power plus the total loss, which the efficiency is computed\n"
           "from.\n";
    stream << out.text;
}

std::string refusalMessage(const DesignEntries& entries, const Evaluation& e) {
    const DesignRequest& r = entries.request;
    const DesignChoices& c = entries.choices;
    const DesignState& d = e.design;
    const std::string rule = "refused (" + std::string(refusalName(e.refusal)) + "): ";
    // Built before the switch for the cases that name a winding; the other messages leave it out.
    const std::string winding =
        "winding " + std::to_string(e.winding) + (e.winding == 0 ? " (the primary)" : "");
    // There is no default label, so a compiler can warn about a new Refusal without a case; the
    // return after the switch still gives such a value a message.
    switch (e.refusal) {
        case Refusal::None:
            return "the design fits";
        case Refusal::SecondaryCount:
            return rule + exactNumber(r.secondaryCount) +
                   " secondaries; a design has 1 to 7 secondaries";
        case Refusal::PrimaryVoltage:
            return rule + "the primary voltage " + exactNumber(r.primaryVoltage) +
                   " V is not above 0 V";
        case Refusal::SecondaryValues:
            return rule + "every secondary's voltage and current must be above 0";
        case Refusal::PowerTooLarge:
            return rule + "the secondary power " + shownNumber(d.secondaryPower) + " W is above " +
                   exactNumber(kMaxSecondaryPower) + " W";
        case Refusal::PowerZero:
            return rule + "the power of the secondaries rounds to 0 W";
        // The count comes from the tables of the evaluation, so with an own core table the message
        // gives that table's range.
        case Refusal::CoreNumber:
            return rule + "core " + exactNumber(c.coreNumber) + " is not in the table (1 to " +
                   std::to_string(e.tables->coreCount()) + ")";
        case Refusal::FluxDensity:
            return rule + "the flux density " + exactNumber(c.fluxDensity) +
                   " T is not above 0 and at most 1.6 T, or gives turns beyond range";
        case Refusal::TurnsOutOfRange:
            return rule + "the turns of " + winding + " are beyond the range of the calculation";
        case Refusal::PrimaryWithoutTurns:
            return rule + "the primary gets no turn; raise the primary voltage";
        case Refusal::CurrentDensityRangeEmpty:
            return rule + "the recommended current density " +
                   shownNumber(d.recommendedCurrentDensity) +
                   " A/mm2 is above 5 A/mm2; choose another flux density or core";
        // An absent density stands for the recommended one, so there is no entered number to quote
        // and the word "chosen" takes its place.
        case Refusal::CurrentDensity:
            return rule + "the current density " +
                   (c.currentDensity ? exactNumber(*c.currentDensity) : std::string("chosen")) +
                   " A/mm2 is below the recommended " + shownNumber(d.recommendedCurrentDensity) +
                   " A/mm2 or above 5 A/mm2";
        case Refusal::Overload:
            return rule + "no wire of the table carries the current of " + winding +
                   "; split the load over more windings";
        case Refusal::WindowTooSmall: {
            char share[64];
            std::snprintf(share, sizeof share, "%.1f", e.missingShare);
            return rule + "the windings do not fit the window of core " +
                   exactNumber(c.coreNumber) + ": " + share + " % of the build is missing";
        }
        case Refusal::Unevaluable:
            return rule + "the figures of " + winding + " leave the range of the calculation";
    }
    return rule + "the design is refused";
}

// The comparisons are exact, so 50.001 Hz already counts as other mains, and a single difference
// among the four is enough.
bool dialogueCanDesign(const DesignEntries& entries) {
    return !entries.tables.tables.ownCores() && !entries.tables.tables.ownWires() &&
           entries.request.frequency == kMainsFrequency &&
           entries.request.lossNumber == kLossNumber;
}

// Once one thing differs, all are named: at 60 Hz with the built-in tables and 2.8 W/kg the text
// starts "Made for 60 Hz with a loss number of 2.800 W/kg at 1.5 T, the built-in cores". The
// caller adds the line end.
std::string designBasisText(const DesignEntries& entries) {
    if (dialogueCanDesign(entries)) return "";
    const DesignTables& t = entries.tables.tables;
    const DesignRequest& r = entries.request;
    std::string text = "Made for " + exactNumber(r.frequency) + " Hz with a loss number of " +
                       shownNumber(r.lossNumber) + " W/kg at 1.5 T";
    text += t.ownCores() ? ", an own core table of " + std::to_string(t.coreCount()) + " rows"
                         : ", the built-in cores";
    text += t.ownWires() ? ", an own wire table of " + std::to_string(t.wireCount()) + " rows"
                         : ", the built-in wires";
    return text +
           ";\nthe efficiency factor and the temperature-rise model (cooling surface) are the "
           "core table's.";
}

// The keys follow the order of the dialogue's questions, so a change there has to be repeated
// here. Each "\\r" is a backslash and an r, as the key script spells it, not a carriage return
// character.
std::string dialogueKeys(const DesignEntries& entries, const Evaluation& e, Language language) {
    const DesignRequest& r = entries.request;
    const DesignChoices& c = entries.choices;
    auto entry = [](double value) { return exactNumber(value) + "\\r"; };
    const std::string yes(text(language, TextKey::YesKey));
    const std::string no(text(language, TextKey::NoKey));
    std::string keys = "\\r";  // the title
    if (r.primaryVoltage == kStartPrimaryVoltage) {
        keys += yes;
    } else {
        // A new primary voltage is confirmed once more.
        keys += no + entry(r.primaryVoltage) + yes;
    }
    keys += entry(r.secondaryCount);
    // Windings count from 0 with the primary first, the request's secondaries from 0 without it,
    // so winding 1 is secondaries[0].
    for (int k = 1; k <= e.windings.lastIndex(); ++k) {
        const SecondaryRequest& s = r.secondaries[static_cast<std::size_t>(k - 1)];
        keys += entry(s.voltage) + entry(s.current);
    }
    keys += entry(c.coreNumber) + entry(c.fluxDensity);
    // The recommended density is typed in full. Rounded to thousandths, 2.3454 would become 2.345,
    // below the recommended value, and such a density is refused.
    keys += entry(c.currentDensity ? *c.currentDensity : e.design.recommendedCurrentDensity);
    keys += "\\r";                            // after the wires
    keys += c.interleaved ? yes : no;         // interleaving
    keys += yes;                              // the reserve is accepted
    keys += "\\r";                            // the winding prescription
    if (r.secondaryCount > 4) keys += "\\r";  // its interleave page
    return keys;
}

}  // namespace trafoc
