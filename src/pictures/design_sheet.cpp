/*
 * Turns an evaluated transformer design into a sheet of headings, figures, tables, a picture and
 * warnings, and lays that sheet out either as one HTML document or as drawn pages. designSheet
 * does all the wording in the chosen language and formats the numbers to text; sheetHtml and
 * sheetPages only read the finished DesignSheet, so both show the same content in the same order.
 * The table keys built in the first part, with their "#" and column names, are resolved into
 * data-key attributes by htmlTable, while the page layout leaves them out. The pages are filled
 * through a PageWriter, whose cursor moves down from the top margin: callers ask it for room
 * first, then advance and draw.
 */
#include "pictures/design_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/interleave_material.h"
#include "design/winding_buildup.h"
#include "documents/design_text.h"
#include "documents/working_text.h"
#include "pictures/picture_parts.h"
#include "pictures/window_picture.h"
#include "render/svg_writer.h"

namespace trafoc {

namespace {

// Every text of the sheet in both its languages.
struct Words {
    // Both pointers are to string literals, which live as long as the program. That is why
    // inLanguage may hand one out although the Words it was given is mostly a temporary that dies
    // with the calling expression.
    const char* english;
    const char* czech;
};

// Anything but Czech gives the English words, so a language added to SheetLanguage would read as
// English here until it gets its own field and its own case.
const char* inLanguage(SheetLanguage language, const Words& words) {
    return language == SheetLanguage::Czech ? words.czech : words.english;
}

// A whole figure (turns, layers).
std::string wholeText(double value) {
    // Below the bound of 1e15 a "%.0f" needs at most 15 digits and a sign, so 64 bytes hold it
    // with plenty to spare.
    char buffer[64];
    // Written as a negated "less than" so that NaN, for which each comparison is false, also goes
    // to shownNumber, together with infinities and figures of 1e15 and more. With ">= 1e15" a NaN
    // would slip through to snprintf.
    if (!(std::abs(value) < 1e15)) return shownNumber(value);
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

// A figure to one decimal, as the warnings name temperatures.
std::string oneDecimal(double value) {
    char buffer[64];
    // The same guard as in wholeText: NaN, infinity and huge values never reach the fixed format.
    // A temperature of 87.25 or 87.3 is shown with exactly one digit after the point.
    if (!(std::abs(value) < 1e15)) return shownNumber(value);
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// The interleave material of a winding as a short code for the table, and its full name.
struct MaterialName {
    // The code goes into the narrow table cell; the full name appears once in the note under the
    // table, where windingTable pairs the two.
    const char* code;
    Words name;
};

MaterialName materialName(InterleaveMaterial material) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // material added without a name. The return after the switch serves a value outside the
    // enumerators and reads as no interleaves.
    switch (material) {
        case InterleaveMaterial::None:
            return {"-", {"no interleaves", "bez prokladů"}};
        case InterleaveMaterial::PaperK30:
            return {"K30", {"paper K30, 0.03 mm", "papír K30, 0,03 mm"}};
        case InterleaveMaterial::PaperS1:
            return {"S1", {"paper S1, 0.065 mm", "papír S1, 0,065 mm"}};
        case InterleaveMaterial::Pressboard:
            return {"PB", {"pressboard, 0.1 mm", "lepenka, 0,1 mm"}};
    }
    return {"-", {"no interleaves", "bez prokladů"}};
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    // The separator goes before each part but the first, so no parts give an empty text and one
    // part comes back without a separator.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// Used when the settings bring no title. For a primary of 230 V and two secondaries it reads like
// "Transformer 230 V to 12 V 2 A, 24 V 1 A".
std::string defaultTitle(const DesignRequest& request, int last, SheetLanguage language) {
    std::vector<std::string> secondaries;
    for (int k = 1; k <= last; ++k) {
        // Windings are numbered with the primary as 0, so secondary k sits at index k - 1 of the
        // request. The request must hold at least `last` secondaries, as the index is not checked.
        const SecondaryRequest& s = request.secondaries[static_cast<std::size_t>(k - 1)];
        secondaries.push_back(figureText(s.voltage) + " V " + figureText(s.current) + " A");
    }
    return std::string(inLanguage(language, {"Transformer ", "Transformátor "})) +
           figureText(request.primaryVoltage) + " V " + inLanguage(language, {"to ", "na "}) +
           joined(secondaries, ", ");
}

// The voltages and currents are those asked for, taken from the request; the frequency and the
// secondary power come from the design state, so the power is not summed again here.
std::string requestInWords(const DesignRequest& request, const DesignState& d, int last,
                           SheetLanguage language) {
    std::string text = std::string(inLanguage(language, {"Primary ", "Primární vinutí "})) +
                       figureText(request.primaryVoltage) + " V, " + exactNumber(d.frequency) +
                       " Hz";
    for (int k = 1; k <= last; ++k) {
        const SecondaryRequest& s = request.secondaries[static_cast<std::size_t>(k - 1)];
        text += std::string("; ") + inLanguage(language, {"secondary ", "sekundární "}) +
                std::to_string(k) + ": " + figureText(s.voltage) + " V, " + figureText(s.current) +
                " A";
    }
    return text + "; " + inLanguage(language, {"secondary power ", "výkon sekundárních vinutí "}) +
           shownNumber(d.secondaryPower) + " W";
}

// Each figure is label, value, unit and key. The key names the value for the HTML output; an empty
// one leaves the cell without a data-key attribute, as for the window, whose cell joins two
// numbers in one text.
SheetGroup coreGroup(const DesignState& d, SheetLanguage l) {
    // Most rows read the chosen core's record, but the core number, the loss number and the
    // frequency belong to the design state, and their keys say so.
    const CoreRecord& c = d.chosenCore;
    return {
        inLanguage(l, {"Core", "Jádro"}),
        {
            {inLanguage(l, {"Type C", "Typ C"}), std::string(c.typeCode), "", "core.typeCode"},
            {inLanguage(l, {"Core number", "Číslo jádra"}), exactNumber(d.coreNumber), "",
             "core.number"},
            {inLanguage(l, {"Rated power", "Jmenovitý výkon"}), exactNumber(c.ratedPower), "W",
             "core.ratedPower"},
            {inLanguage(l, {"Iron section", "Průřez železa"}), exactNumber(c.ironSection), "cm²",
             "core.ironSection"},
            {inLanguage(l, {"Window (build height × layer length)", "Okno (výška × délka vrstvy)"}),
             exactNumber(c.buildHeight) + " × " + exactNumber(c.layerLength), "mm", ""},
            {inLanguage(l, {"Mean turn length", "Střední délka závitu"}),
             exactNumber(c.meanTurnLength), "cm", "core.meanTurnLength"},
            {inLanguage(l, {"Magnetic path length", "Střední délka siločáry"}),
             exactNumber(c.magneticPathLength), "cm", "core.magneticPathLength"},
            {inLanguage(l, {"Core mass", "Hmotnost jádra"}), exactNumber(c.coreMass), "kg",
             "core.coreMass"},
            {inLanguage(l, {"Loss number at 1.5 T", "Ztrátové číslo při 1,5 T"}),
             shownNumber(d.lossNumber), "W/kg", "design.lossNumber"},
            {inLanguage(l, {"Frequency", "Kmitočet"}), exactNumber(d.frequency), "Hz",
             "design.frequency"},
        }};
}

// The winding table: a row a quantity, a column a winding in winding order.
SheetTable windingTable(const Evaluation& e, const WorkingFigures& f, SheetLanguage l) {
    const WindingSet& w = e.windings;
    // The index of the last winding, not a count: with two secondaries it is 2, and the loops up
    // to and including it give three columns.
    const int last = w.lastIndex();
    SheetTable table;
    table.header.push_back(inLanguage(l, {"Winding", "Vinutí"}));
    for (int k = 0; k <= last; ++k)
        table.header.push_back(k == 0 ? std::string(inLanguage(l, {"0 primary", "0 primární"}))
                                      : std::to_string(k));
    // Adds one row and its key together, which keeps table.keys[r] the key of table.rows[r]; a row
    // pushed in any other way would shift the keys of those below. `value` is called with each
    // winding index from 0 to last. The "#" in a key stands for that index and is filled in by
    // htmlTable.
    const auto row = [&](const std::string& label, const std::string& key, auto value) {
        std::vector<std::string> cells{label};
        for (int k = 0; k <= last; ++k) cells.push_back(value(k));
        table.rows.push_back(std::move(cells));
        table.keys.push_back(key);
    };
    // The primary has neither a no-load nor a full-load voltage of its own to show. The "-" is
    // more than a look: htmlTable takes the key off a cell with exactly this text.
    const auto secondaryOnly = [](int k, std::string text) {
        return k == 0 ? std::string("-") : text;
    };
    // The temperature is part of two row labels. Both rows are left out on thermal runaway, where
    // there is no working temperature to name.
    const std::string hot = oneDecimal(f.temperature);
    row(inLanguage(l, {"Voltage [V]", "Napětí [V]"}), "windings.#.voltage",
        [&](int k) { return shownNumber(w[k].voltage); });
    row(inLanguage(l, {"Current [A]", "Proud [A]"}), "windings.#.current",
        [&](int k) { return shownNumber(w[k].current); });
    row(inLanguage(l, {"Turns", "Závity"}), "windings.#.turns",
        [&](int k) { return wholeText(w[k].turns); });
    row(inLanguage(l, {"Wire, bare [mm]", "Drát holý [mm]"}), "windings.#.wireDiameter",
        [&](int k) { return shownNumber(w[k].wireDiameter); });
    row(inLanguage(l, {"Wire over enamel [mm]", "Drát s izolací [mm]"}),
        "windings.#.insulatedDiameter", [&](int k) { return shownNumber(w[k].insulatedDiameter); });
    row(inLanguage(l, {"Layers", "Vrstvy"}), "windings.#.layers",
        [&](int k) { return wholeText(w[k].layers); });
    // Rounded up, since a part of a turn still needs its place in the layer: 100 turns in 3 layers
    // are 33.3 and show as 34. A winding without layers shows "-" instead of a division by zero.
    // The row has no key because the figure is worked out only here.
    row(inLanguage(l, {"Turns per layer", "Závitů ve vrstvě"}), "", [&](int k) {
        return w[k].layers > 0 ? wholeText(std::ceil(w[k].turns / w[k].layers)) : "-";
    });
    row(inLanguage(l, {"Interleaves", "Proklady"}), "windings.#.interleaveCount",
        [&](int k) { return wholeText(w[k].interleaveCount); });
    row(inLanguage(l, {"Interleave material", "Materiál prokladů"}), "",
        [&](int k) { return std::string(materialName(interleaveMaterialOf(w[k])).code); });
    row(inLanguage(l, {"Wire length [m]", "Délka drátu [m]"}), "working.windings.#.wireLength",
        [&](int k) { return shownNumber(f.windings[static_cast<std::size_t>(k)].wireLength); });
    row(inLanguage(l, {"Copper mass [kg]", "Hmotnost mědi [kg]"}), "working.windings.#.copperMass",
        [&](int k) { return shownNumber(f.windings[static_cast<std::size_t>(k)].copperMass); });
    row(inLanguage(l, {"DC resistance at 20 °C [Ω]", "Odpor při 20 °C [Ω]"}),
        "windings.#.dcResistance", [&](int k) { return shownNumber(w[k].dcResistance); });
    // The hot resistance exists only where the design settles at a working temperature; the row at
    // 20 °C above is shown in either case.
    if (!f.runaway) {
        row(std::string(inLanguage(l, {"DC resistance at ", "Odpor při "})) + hot + " °C [Ω]",
            "working.windings.#.dcResistance", [&](int k) {
                return shownNumber(f.windings[static_cast<std::size_t>(k)].dcResistance);
            });
    }
    row(inLanguage(l, {"No-load voltage [V]", "Napětí naprázdno [V]"}), "windings.#.noLoadVoltage",
        [&](int k) { return secondaryOnly(k, shownNumber(w[k].noLoadVoltage)); });
    if (!f.runaway) {
        row(std::string(inLanguage(l, {"Full-load voltage at ", "Napětí při zatížení a "})) + hot +
                " °C [V]",
            "working.windings.#.fullLoadVoltage", [&](int k) {
                return secondaryOnly(
                    k, shownNumber(f.windings[static_cast<std::size_t>(k)].fullLoadVoltage));
            });
    }

    // What the codes of the materials stand for, the insulation between the windings, and the
    // copper to order.
    std::vector<std::string> used;
    // Collects each material once, in the order of its first winding, so two windings with K30
    // give one entry in the note. Windings without interleaves add nothing, and if none has them
    // the note is dropped.
    for (int k = 0; k <= last; ++k) {
        const InterleaveMaterial m = interleaveMaterialOf(w[k]);
        if (m == InterleaveMaterial::None) continue;
        const MaterialName name = materialName(m);
        const std::string entry = std::string(name.code) + " " + inLanguage(l, name.name);
        if (std::find(used.begin(), used.end(), entry) == used.end()) used.push_back(entry);
    }
    if (!used.empty())
        table.notes.push_back(std::string(inLanguage(l, {"Interleaves: ", "Proklady: "})) +
                              joined(used, "; "));
    if (last > 0)
        table.notes.push_back(
            inLanguage(l, {"Between windings: 2 sheets of varnished cloth, 0.1 mm",
                           "Mezi vinutími: 2 vrstvy lakované tkaniny, 0,1 mm"}));
    // Both totals come from the working figures for the whole transformer and are not added up
    // from the rows above.
    table.notes.push_back(std::string(inLanguage(l, {"Copper to order: ", "Měď k objednání: "})) +
                          shownNumber(f.copperMass) + " kg, " + shownNumber(f.wireLength) + " m " +
                          inLanguage(l, {"of wire in all", "drátu celkem"}));
    return table;
}

// These are the figures of the design method itself. Loss, efficiency and regulation come again in
// workingGroups, taken there at the working temperature, so the two groups may differ for the same
// label; their keys keep them apart ("design.copperLoss" and "working.copperLoss").
SheetGroup methodGroup(const Evaluation& e, SheetLanguage l) {
    const DesignState& d = e.design;
    return {
        inLanguage(l, {"Results of the method", "Výsledky výpočtu"}),
        {
            {inLanguage(l, {"Flux density", "Magnetická indukce"}), shownNumber(d.fluxDensity), "T",
             "design.fluxDensity"},
            {inLanguage(l, {"Current density", "Proudová hustota"}), shownNumber(d.currentDensity),
             "A/mm²", "design.currentDensity"},
            {inLanguage(l, {"Recommended density", "Doporučená hustota"}),
             shownNumber(d.recommendedCurrentDensity), "A/mm²", "design.recommendedCurrentDensity"},
            {inLanguage(l, {"Turns per volt", "Závitů na volt"}), shownNumber(d.turnsPerVolt),
             inLanguage(l, {"turns/V", "z/V"}), "design.turnsPerVolt"},
            {inLanguage(l, {"Core loss", "Ztráty v železe"}), shownNumber(d.coreLoss), "W",
             "design.coreLoss"},
            {inLanguage(l, {"Copper loss", "Ztráty v mědi"}), shownNumber(d.copperLoss), "W",
             "design.copperLoss"},
            {inLanguage(l, {"Total loss", "Celkové ztráty"}), shownNumber(d.totalLoss), "W",
             "design.totalLoss"},
            {inLanguage(l, {"Efficiency", "Účinnost"}), shownNumber(d.transformerEfficiency), "%",
             "design.transformerEfficiency"},
            {inLanguage(l, {"Temperature rise", "Oteplení"}), shownNumber(d.temperatureRise), "K",
             "design.temperatureRise"},
            {inLanguage(l, {"No-load current", "Proud naprázdno"}), shownNumber(d.noLoadCurrent),
             "A", "design.noLoadCurrent"},
            {inLanguage(l, {"Input power (est.)", "Příkon (odhad)"}), shownNumber(d.inputPower),
             "W", "design.inputPower"},
            {inLanguage(l, {"Window reserve", "Rezerva okna"}), shownNumber(d.buildReserve), "%",
             "design.buildReserve"},
            {inLanguage(l, {"Voltage regulation", "Úbytek napětí"}),
             shownNumber(e.voltageRegulation), "%", "derived.voltageRegulation"},
            {inLanguage(l, {"Copper mass", "Hmotnost mědi"}), shownNumber(e.copperMass), "kg",
             "derived.copperMass"},
        }};
}

// Shared by the figure in the hot group and the Czech warning line, so both name the limit in the
// same words.
std::string limitText(const WorkingFigures& f, SheetLanguage l) {
    const TemperatureLimit& limit = f.conditions.limit;
    // The limit is optional and must be tested before it is read below. The class is added only
    // when the limit was given as one, for example "105.0 °C (class A)"; otherwise the temperature
    // stands alone.
    if (!f.limit) return inLanguage(l, {"none", "žádná"});
    std::string text = oneDecimal(*f.limit) + " °C";
    if (limit.kind == TemperatureLimit::Kind::Class)
        text += std::string(inLanguage(l, {" (class ", " (třída "})) +
                std::string(thermalClassName(limit.thermalClass)) + ")";
    return text;
}

// Returns three groups in a fixed order: working temperature, high mains, circuit model.
// designSheet puts them after the group of the method, and placeGroups then pairs them two by two,
// so the order here also decides which groups stand side by side.
std::vector<SheetGroup> workingGroups(const WorkingFigures& f, SheetLanguage l) {
    SheetGroup hot{inLanguage(l, {"At the working temperature", "Při provozní teplotě"}), {}};
    hot.figures.push_back({inLanguage(l, {"Ambient", "Okolí"}), shownNumber(f.conditions.ambient),
                           "°C", "choices.ambient"});
    hot.figures.push_back({inLanguage(l, {"Limit (average winding)", "Mez (průměr vinutí)"}),
                           limitText(f, l), "", ""});
    // On runaway there is no working temperature, and with it no rise, hot resistance, loss,
    // efficiency or regulation; a single line in words takes the place of those seven figures. It
    // has an empty key since it holds no number.
    if (f.runaway) {
        hot.figures.push_back({inLanguage(l, {"Working temperature", "Provozní teplota"}),
                               inLanguage(l, {"none: thermal runaway", "žádná: tepelný únik"}), "",
                               ""});
    } else {
        hot.figures.push_back({inLanguage(l, {"Working temperature", "Provozní teplota"}),
                               shownNumber(f.temperature), "°C", "working.temperature"});
        hot.figures.push_back(
            {inLanguage(l, {"Rise", "Oteplení"}), shownNumber(f.rise), "K", "working.rise"});
        hot.figures.push_back({inLanguage(l, {"Resistance factor", "Činitel odporu"}),
                               shownNumber(f.resistanceFactor), "", "working.resistanceFactor"});
        hot.figures.push_back({inLanguage(l, {"Copper loss", "Ztráty v mědi"}),
                               shownNumber(f.copperLoss), "W", "working.copperLoss"});
        hot.figures.push_back({inLanguage(l, {"Total loss", "Celkové ztráty"}),
                               shownNumber(f.totalLoss), "W", "working.totalLoss"});
        hot.figures.push_back({inLanguage(l, {"Efficiency", "Účinnost"}), shownNumber(f.efficiency),
                               "%", "working.efficiency"});
        hot.figures.push_back({inLanguage(l, {"Voltage regulation", "Úbytek napětí"}),
                               shownNumber(f.regulation), "%", "working.regulation"});
    }

    SheetGroup high{
        std::string(inLanguage(l, {"At high mains (+", "Při zvýšeném napětí sítě (+"})) +
            figureText(f.conditions.mainsTolerance) + " %)",
        {}};
    high.figures.push_back({inLanguage(l, {"Primary voltage", "Napětí primáru"}),
                            shownNumber(f.highMains.primaryVoltage), "V", ""});
    high.figures.push_back({inLanguage(l, {"Flux density", "Magnetická indukce"}),
                            shownNumber(f.highMains.fluxDensity), "T",
                            "working.highMains.fluxDensity"});
    // The current is missing when the flux density at high mains has no value on the magnetising
    // curve. The row stays, with words for the figure and without a key, so that a reader of the
    // keys never meets text where a number belongs.
    if (f.highMains.noLoadCurrent) {
        high.figures.push_back({inLanguage(l, {"No-load current", "Proud naprázdno"}),
                                shownNumber(*f.highMains.noLoadCurrent), "A",
                                "working.highMains.noLoadCurrent"});
    } else {
        high.figures.push_back({inLanguage(l, {"No-load current", "Proud naprázdno"}),
                                inLanguage(l, {"beyond the curve", "mimo křivku"}), "", ""});
    }

    SheetGroup model{inLanguage(l, {"Circuit model", "Náhradní obvod"}), {}};
    // Without an inductance the row says so in words and without a key; warningLines tests the
    // same field and gives the reason.
    if (f.magnetizingInductance) {
        model.figures.push_back(
            {inLanguage(l, {"Magnetising inductance", "Magnetizační indukčnost"}),
             shownNumber(*f.magnetizingInductance), "H", "working.magnetizingInductance"});
    } else {
        model.figures.push_back(
            {inLanguage(l, {"Magnetising inductance", "Magnetizační indukčnost"}),
             inLanguage(l, {"none", "žádná"}), "", ""});
    }
    model.figures.push_back({inLanguage(l, {"Core-loss resistance", "Odpor ztrát v železe"}),
                             shownNumber(f.coreLossResistance), "Ω", "working.coreLossResistance"});
    return {hot, high, model};
}

// One row for each pair of windings. Unlike the winding table, its columns are different
// quantities, so the keys are made of a row part and a column part.
SheetTable leakageTable(const WorkingFigures& f, SheetLanguage l) {
    SheetTable table;
    table.header = {inLanguage(l, {"Windings", "Vinutí"}),
                    inLanguage(l, {"Leakage [mH]", "Rozptyl [mH]"}), "u_r [%]", "u_x [%]",
                    "u_k [%]"};
    // One entry for each header cell, the first empty because it is the label. htmlTable joins row
    // and column, which gives "working.leakage.0.inductance" for the first pair.
    table.columnKeys = {"", "inductance", "resistiveVoltage", "reactiveVoltage",
                        "shortCircuitVoltage"};
    // Only the inductance states its unit: the cell is in millihenries while the stored value is
    // not, and the data-unit attribute tells a reader of the HTML which of them it has.
    table.columnUnits = {"", "mH", "", "", ""};
    for (std::size_t i = 0; i < f.leakage.size(); ++i) {
        const LeakagePair& p = f.leakage[i];
        // The three voltages are optional. A pair without them gets "-", which also loses its key
        // in htmlTable.
        const auto percent = [](const std::optional<double>& v) {
            return v ? shownNumber(*v) : std::string("-");
        };
        // The inductance is kept in henries and multiplied by 1000 for the column in mH: 0.0125
        // shows as 12.5.
        table.rows.push_back({std::to_string(p.windings[0]) + " – " + std::to_string(p.windings[1]),
                              shownNumber(p.inductance * 1000), percent(p.resistiveVoltage),
                              percent(p.reactiveVoltage), percent(p.shortCircuitVoltage)});
        // The number in the key is the place of the pair in f.leakage, not a winding number, so
        // reordering the pairs changes the keys.
        table.keys.push_back("working.leakage." + std::to_string(i));
    }
    table.notes.push_back(
        inLanguage(l, {"Referred to the primary; the short-circuit voltages of the "
                       "primary with each secondary at the working temperature.",
                       "Přepočteno na primár; napětí nakrátko primáru s každým "
                       "sekundárem při provozní teplotě."}));
    return table;
}

std::vector<std::string> warningLines(const WorkingFigures& f, SheetLanguage l) {
    // In English the lines calc gives; in Czech the same warnings in their words.
    if (l == SheetLanguage::English) return workingWarnings(f);
    std::vector<std::string> lines;
    // Runaway comes first and shuts out the warning about the limit, as there is then no
    // temperature to compare. The limit itself is tested too, because the sentence names it
    // through limitText.
    if (f.warnings.runaway) {
        lines.push_back(
            inLanguage(l, {"Thermal runaway: the copper loss grows faster with the "
                           "temperature than the cooling carries it off; the design has no "
                           "working temperature.",
                           "Tepelný únik: ztráty v mědi rostou s teplotou rychleji, než je "
                           "chlazení odvádí; návrh nemá provozní teplotu."}));
    } else if (f.warnings.aboveLimit && f.limit) {
        lines.push_back(
            std::string(inLanguage(l, {"The working temperature ", "Provozní teplota "})) +
            oneDecimal(f.temperature) + " °C " +
            inLanguage(l, {"is above the limit ", "je nad mezí "}) + limitText(f, l) + ".");
    }
    // This and the next warning stand on their own, apart from the choice above, so up to three
    // lines can come together.
    if (f.highMains.beyondCurve) {
        lines.push_back(std::string(inLanguage(l, {"At high mains the flux density ",
                                                   "Při zvýšeném napětí sítě je indukce "})) +
                        shownNumber(f.highMains.fluxDensity) + " T " +
                        inLanguage(l, {"is beyond the magnetising curve (1.6 T).",
                                       "mimo magnetizační křivku (1,6 T)."}));
    }
    // The same condition that makes workingGroups write "none" for the inductance. A warning added
    // to workingWarnings for English needs its counterpart here, or the Czech sheet will stay
    // silent about it.
    if (!f.magnetizingInductance) {
        lines.push_back(
            inLanguage(l, {"No magnetising inductance: the magnetising field is not above "
                           "zero at this flux density.",
                           "Magnetizační indukčnost není: magnetizační pole při této "
                           "indukci není kladné."}));
    }
    return lines;
}

}  // namespace

// Takes finished results and computes no design figure of its own beyond what the tables derive.
// The entries, the evaluation and the working figures must belong to the same design: the title is
// written from the request while the winding count comes from the evaluation.
DesignSheet designSheet(const DesignEntries& entries, const Evaluation& e,
                        const WorkingFigures& working, const SheetSettings& settings) {
    const SheetLanguage l = settings.language;
    const int last = e.windings.lastIndex();
    DesignSheet sheet;
    sheet.language = l;
    sheet.paper = settings.paper;
    // A title from the settings is used as it is in both languages; only an empty one is replaced
    // by the title made from the request.
    sheet.title = settings.title.empty() ? defaultTitle(entries.request, last, l) : settings.title;
    sheet.titleLines.push_back(requestInWords(entries.request, e.design, last, l));
    sheet.titleLines.push_back(std::string(inLanguage(l, {"Flux density ", "Indukce "})) +
                               figureText(e.design.fluxDensity) + " T, " +
                               inLanguage(l, {"current density ", "proudová hustota "}) +
                               figureText(e.design.currentDensity) + " A/mm², " +
                               (entries.choices.interleaved
                                    ? inLanguage(l, {"with interleaves", "s proklady"})
                                    : inLanguage(l, {"without interleaves", "bez prokladů"})));
    sheet.titleLines.push_back(std::string(inLanguage(l, {"Date ", "Datum "})) + settings.date +
                               " · trafoc " + settings.version);
    sheet.core = coreGroup(e.design, l);
    sheet.windingsHeading =
        inLanguage(l, {"Windings, from the core outward", "Vinutí od jádra ven"});
    sheet.windings = windingTable(e, working, l);
    sheet.windowHeading = inLanguage(l, {"Winding window to scale", "Okno vinutí v měřítku"});
    sheet.window = windowPicture(entries, e);
    sheet.results.push_back(methodGroup(e, l));
    // The loop works on the temporary list that workingGroups returned, which lives until the loop
    // ends, so its groups can be moved out instead of copied.
    for (SheetGroup& group : workingGroups(working, l)) sheet.results.push_back(std::move(group));
    sheet.leakageHeading = inLanguage(
        l, {"Leakage and short-circuit voltages", "Rozptylová indukčnost a napětí nakrátko"});
    sheet.leakage = leakageTable(working, l);
    sheet.warningsHeading = inLanguage(l, {"Warnings", "Upozornění"});
    sheet.warnings = warningLines(working, l);
    sheet.spiceHeading = inLanguage(l, {"Circuit model (SPICE)", "Náhradní obvod (SPICE)"});
    // An empty text means no circuit model: both outputs then leave out the whole section with its
    // heading, although the heading is set here in any case.
    sheet.spice = settings.spice;
    return sheet;
}

// ---------------------------------------------------------------------------------------------
// HTML

namespace {

// PAPER in the @page rule is a placeholder that sheetHtml replaces. It must stay in the text, and
// its first occurrence must be this one, or the replacement would hit the wrong place.
const char* kSheetStyle = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Segoe UI", Arial, sans-serif; font-size: 10.5pt;
       color: #1b1b1b; background: #fff; margin: 0; }
.sheet { max-width: 190mm; margin: 0 auto; padding: 12mm 10mm; }
h1 { font-size: 18pt; margin: 0 0 2mm; }
h2 { font-size: 12pt; margin: 6mm 0 2mm; border-bottom: 1px solid #8a8f98; padding-bottom: 1mm; }
.title p { margin: 0.5mm 0; color: #3b3f46; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 1mm 2mm; border-bottom: 1px solid #d7dae0; text-align: right;
         white-space: nowrap; font-variant-numeric: tabular-nums; }
th:first-child, td:first-child { text-align: left; white-space: normal; }
thead th { background: #eef1f5; }
.groups { display: grid; grid-template-columns: repeat(auto-fit, minmax(80mm, 1fr));
          gap: 2mm 8mm; }
.group table td.unit { text-align: left; color: #555; padding-left: 0; }
.scroll { overflow-x: auto; }
.notes { margin: 1mm 0 0; color: #3b3f46; font-size: 9.5pt; }
.picture svg { width: 100%; height: auto; }
.warnings { border: 2px solid #b3261e; background: #fdeceb; padding: 2mm 4mm; margin-top: 4mm; }
.warnings h2 { border: 0; margin-top: 1mm; color: #b3261e; }
pre { font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; white-space: pre-wrap;
      overflow-wrap: anywhere; background: #f6f7f9; padding: 3mm; }
@media print {
  @page { size: PAPER; margin: 12mm; }
  .sheet { max-width: none; padding: 0; }
  .picture, .groups, table { break-inside: avoid; }
  .spice { break-before: page; }
}
)";

// The result begins with a space so that it can follow the tag name directly; an empty key adds
// nothing at all to the tag.
std::string cellAttributes(const std::string& key) {
    return key.empty() ? "" : " data-key=\"" + xmlEscaped(key) + "\"";
}

std::string htmlGroup(const SheetGroup& group) {
    std::string html =
        "<section class=\"group\"><h2>" + xmlEscaped(group.heading) + "</h2><table><tbody>\n";
    for (const SheetFigure& f : group.figures) {
        html += "<tr><td>" + xmlEscaped(f.label) + "</td><td" + cellAttributes(f.key) + ">" +
                xmlEscaped(f.value) + "</td><td class=\"unit\">" + xmlEscaped(f.unit) +
                "</td></tr>\n";
    }
    return html + "</tbody></table></section>\n";
}

// Serves two kinds of table. With columnKeys empty (the windings), a cell's key is the row key
// with "#" replaced by the winding number; with columnKeys filled (the leakage), the column's name
// is put after the row key.
std::string htmlTable(const SheetTable& table) {
    std::string html = "<div class=\"scroll\"><table><thead><tr>";
    for (const std::string& h : table.header) html += "<th>" + xmlEscaped(h) + "</th>";
    html += "</tr></thead><tbody>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // A table may have fewer keys than rows; the rows beyond them count as having no key. The
        // reference binds to a temporary string, which then lives as long as the reference.
        const std::string& key = r < table.keys.size() ? table.keys[r] : std::string();
        html += "<tr>";
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            std::string cellKey;
            std::string unit;
            // The first column holds the label and gets neither key nor unit.
            if (c > 0 && !key.empty()) {
                // The winding's figure, or the block's column.
                cellKey = key;
                // Column 0 is the label, so column c shows winding c - 1: "windings.#.turns"
                // becomes "windings.0.turns" in column 1, the primary, and "windings.1.turns" in
                // column 2.
                if (c < table.columnKeys.size())
                    cellKey += "." + table.columnKeys[c];
                else if (const auto hash = cellKey.find('#'); hash != std::string::npos)
                    cellKey.replace(hash, 1, std::to_string(c - 1));
                if (c < table.columnUnits.size()) unit = table.columnUnits[c];
                if (table.rows[r][c] == "-") cellKey.clear();  // not shown for this winding
            }
            const std::string units = unit.empty() ? "" : " data-unit=\"" + unit + "\"";
            html += (c == 0 ? "<td>" : "<td" + cellAttributes(cellKey) + units + ">") +
                    xmlEscaped(table.rows[r][c]) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody></table></div>\n";
    for (const std::string& note : table.notes)
        html += "<p class=\"notes\">" + xmlEscaped(note) + "</p>\n";
    return html;
}

// The SVG of a picture for an HTML document: without its XML declaration.
std::string inlineSvg(const Drawing& drawing) {
    std::string svg = svgDocument(drawing);
    // An XML declaration may stand only at the very start of an XML document, not within an HTML
    // body. The erase takes the first line with its newline. Without any newline, npos + 1 wraps
    // to 0 and nothing is erased.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    return svg;
}

}  // namespace

// Builds the page in one string in reading order. The warnings come directly after the title,
// ahead of all the figures, and appear only if there are some.
std::string sheetHtml(const DesignSheet& sheet) {
    std::string style = kSheetStyle;
    // Without the placeholder, find would return npos and replace would throw std::out_of_range,
    // so a change to the style sheet that drops the word shows at the first sheet made.
    style.replace(style.find("PAPER"), 5, sheet.paper == Paper::Letter ? "letter" : "A4");
    std::string html = "<!DOCTYPE html>\n<html lang=\"";
    html += sheet.language == SheetLanguage::Czech ? "cs" : "en";
    // The title can be free text from the settings, so it is escaped in both places where it is
    // written, here and in the heading.
    html += "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + xmlEscaped(sheet.title) +
            "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<main class=\"sheet\">\n";
    html += "<header class=\"title\"><h1>" + xmlEscaped(sheet.title) + "</h1>\n";
    for (const std::string& line : sheet.titleLines) html += "<p>" + xmlEscaped(line) + "</p>\n";
    html += "</header>\n";
    if (!sheet.warnings.empty()) {
        html += "<section class=\"warnings\"><h2>" + xmlEscaped(sheet.warningsHeading) + "</h2>\n";
        for (const std::string& w : sheet.warnings)
            html += "<p class=\"warning\">" + xmlEscaped(w) + "</p>\n";
        html += "</section>\n";
    }
    html += "<div class=\"groups\">" + htmlGroup(sheet.core) + "</div>\n";
    html += "<section class=\"windings\"><h2>" + xmlEscaped(sheet.windingsHeading) + "</h2>\n" +
            htmlTable(sheet.windings) + "</section>\n";
    html += "<section class=\"picture\"><h2>" + xmlEscaped(sheet.windowHeading) + "</h2>\n" +
            inlineSvg(sheet.window) + "</section>\n";
    html += "<div class=\"groups\">\n";
    for (const SheetGroup& group : sheet.results) html += htmlGroup(group);
    html += "</div>\n";
    html += "<section class=\"leakage\"><h2>" + xmlEscaped(sheet.leakageHeading) + "</h2>\n" +
            htmlTable(sheet.leakage) + "</section>\n";
    if (!sheet.spice.empty()) {
        // The text goes into a pre element, which keeps its line breaks; the escaping keeps a "<"
        // or "&" in it from being read as markup.
        html += "<section class=\"spice\"><h2>" + xmlEscaped(sheet.spiceHeading) + "</h2>\n<pre>" +
                xmlEscaped(sheet.spice) + "</pre></section>\n";
    }
    html += "</main>\n</body>\n</html>\n";
    return html;
}

// ---------------------------------------------------------------------------------------------
// Pages

double estimatedTextWidth(std::string_view text, double size, bool bold) {
    // DejaVu Sans advance widths in em of the characters the sheet writes; a letter with a
    // diacritic is as wide as its base letter, any other character as wide as a capital.
    static constexpr double kLower[26] = {
        0.613, 0.635, 0.550, 0.635, 0.615, 0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974,
        0.634, 0.612, 0.635, 0.635, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525};
    static constexpr double kUpper[26] = {
        0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775, 0.752, 0.295, 0.295, 0.656, 0.557, 0.863,
        0.748, 0.787, 0.603, 0.787, 0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685};
    // Widths are summed in em, the unit of the font size, and scaled once at the end. For "12 V"
    // at size 10.5: 0.636 + 0.636 + 0.337 + 0.684 = 2.293 em, times 10.5 and 1.03 gives about
    // 24.8, or 27.3 in bold.
    double em = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative
        // there, pass the test for ASCII and be counted as a character of its own.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c >= 'a' && c <= 'z')
                em += kLower[c - 'a'];
            else if (c >= 'A' && c <= 'Z')
                em += kUpper[c - 'A'];
            else if (c >= '0' && c <= '9')
                em += 0.636;
            else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '/')
                em += 0.337;
            else if (c == '(' || c == ')' || c == '[' || c == ']' || c == '-')
                em += 0.390;
            else if (c == '%')
                em += 0.950;
            else
                em += 0.838;
            ++i;
            continue;
        }
        // A character of two or three bytes: a letter with a diacritic, a degree sign, Ω, ×.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // Each character beyond ASCII adds the same 0.74 em, however many bytes it has, so "°" and
        // "Ω" count alike.
        em += 0.74;
        // The lead byte alone gives the length. In a text cut off within a character this steps
        // past the end, and the loop's "less than" then ends it.
        i += length;
    }
    // Bold counts a tenth wider, and 3 % is added on top, so the estimate leans to the wide side:
    // a line breaks slightly early instead of running out of its space.
    return em * size * (bold ? 1.1 : 1.0) * 1.03;
}

namespace {

// Page lengths are in units of 96 to the inch, so 48 is the half inch named. Margin, text sizes,
// row heights and paddings below all share this unit.
constexpr double kMargin = 48;  // half an inch
constexpr double kBody = 10.5;
constexpr double kRow = 15;
constexpr double kHeading = 13;
constexpr double kCellPad = 8;

struct PageSize {
    double width;
    double height;
};

PageSize pageSizeOf(Paper paper) {
    const PageLayout layout = pageLayout(paper);
    // Turns points into the 96 to the inch used here. With 72 points to the inch, a Letter page
    // 612 points wide becomes 816, which leaves 720 between the margins.
    return {layout.width * 96 / kPointsPerInch, layout.height * 96 / kPointsPerInch};
}

// Lays the sheet out from the top of its first page down, starting a page where a block does
// not fit on the one begun.
class PageWriter {
  public:
    // Starts the first page at once, so pages_ is never empty and add can always use its last
    // element. size_ is set before the body runs, which newPage relies on.
    explicit PageWriter(Paper paper) : size_(pageSizeOf(paper)) { newPage(); }

    double left() const { return kMargin; }
    double right() const { return size_.width - kMargin; }
    double width() const { return right() - left(); }
    double y() const { return y_; }
    // Moves the cursor without looking at the end of the page. Whoever draws must call room for
    // the height first, or the text can run into the bottom margin and beyond.
    void advance(double dy) { y_ += dy; }

    // Makes room for `height` below the cursor, on a new page where this one has none.
    void room(double height) {
        // The second test holds back a new page while the cursor is still at the top margin. A
        // block taller than a page would not fit on the next one either, and without the test an
        // empty page would be left before it.
        if (y_ + height > size_.height - kMargin && y_ > kMargin) newPage();
    }
    void newPage() {
        // The cursor goes back to the margin together with the new page. Earlier pages stay in the
        // list but can no longer be drawn on, since add reaches only the last.
        pages_.push_back(Drawing{size_.width, size_.height, {}});
        y_ = kMargin;
    }
    void add(Shape shape) { pages_.back().add(std::move(shape)); }
    void text(double x, double y, const std::string& text, double size,
              Anchor anchor = Anchor::Start, bool bold = false, Ink ink = Ink::Text,
              const std::string& role = "") {
        add(Text{{x, y}, text, size, anchor, ink, bold, role});
    }
    void heading(const std::string& title) {
        // Asks for more than the heading uses, so that it does not end a page alone. It asks for
        // 56 and takes 13 + 10 + 5 + 4 = 32; the 24 left hold the first table row, which asks for
        // 17 at most.
        room(kHeading * 2 + kRow * 2);
        y_ += kHeading + 10;
        text(left(), y_, title, kHeading, Anchor::Start, true, Ink::Text, "heading");
        y_ += 5;
        add(Line{{left(), y_}, {right(), y_}, Ink::Faint, 0.75, false, ""});
        y_ += 4;
    }
    // Callable only on an rvalue, as the pages are moved out and the writer is of no use
    // afterwards. The caller shows this by writing std::move.
    std::vector<Drawing> pages() && { return std::move(pages_); }

  private:
    PageSize size_;
    std::vector<Drawing> pages_;
    // The cursor, measured from the top edge of the page downwards. Text is set with its baseline
    // here, which is why callers advance first and write afterwards.
    double y_ = 0;
};

// Wraps a line of text at spaces into lines no wider than `width`.
std::vector<std::string> wrapped(const std::string& text, double size, double width,
                                 bool bold = false) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // A last round with an empty word is possible after a trailing space; start then moves past
    // the size and the loop ends. An empty text takes one round and gives no lines at all, which
    // sheetPages relies on for blank lines of the circuit model.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // Spaces at the start of a text are dropped, because an empty line takes the next word
        // without a space. Several spaces between words are kept unless the line breaks there.
        const std::string candidate = line.empty() ? word : line + " " + word;
        // A line is closed only if it already holds something. A single word wider than the width
        // therefore gets a line of its own and runs over, instead of being cut or producing an
        // empty line.
        if (!line.empty() && estimatedTextWidth(candidate, size, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void paragraph(PageWriter& page, const std::string& text, double size, Ink ink = Ink::Text,
               const std::string& role = "", bool bold = false) {
    // Room is asked for line by line, so a long paragraph may go on across a page break. The room
    // asked for, 1.5 of the size, covers the advance of 1.45. An empty text leaves the cursor
    // where it was.
    for (const std::string& line : wrapped(text, size, page.width(), bold)) {
        page.room(size * 1.5);
        page.advance(size * 1.45);
        page.text(page.left(), page.y(), line, size, Anchor::Start, bold, ink, role);
    }
}

// The height of a group of figures as laid out in a column.
double groupHeight(const SheetGroup& group) {
    // Must agree with the steps in placeGroup: 19 is the 10, 5 and 4 around the heading and its
    // rule, and each figure takes one row. The core group with its ten figures needs 13 + 19 + 150
    // = 182.
    return kHeading + 19 + static_cast<double>(group.figures.size()) * kRow;
}

// A group of figures in a column from x, `width` wide: label, value (right-aligned), unit.
void placeGroup(PageWriter& page, const SheetGroup& group, double x, double width, double top) {
    // Counts down from `top` in a variable of its own and leaves the page's cursor alone, so that
    // a second group can be set beside the first from the same height.
    double y = top + kHeading + 10;
    page.text(x, y, group.heading, kHeading - 1, Anchor::Start, true, Ink::Text, "heading");
    y += 5;
    page.add(Line{{x, y}, {x + width, y}, Ink::Faint, 0.75, false, ""});
    y += 4;
    // The widest unit of the group decides where the values end, so all values line up on the
    // right and all units on the left, 6 apart. A group without units uses the full width for its
    // values.
    double unitWidth = 0;
    for (const SheetFigure& f : group.figures)
        unitWidth = std::max(unitWidth, estimatedTextWidth(f.unit, kBody));
    const double valueRight = x + width - unitWidth - (unitWidth > 0 ? 6 : 0);
    for (const SheetFigure& f : group.figures) {
        y += kRow;
        const double valueWidth = estimatedTextWidth(f.value, kBody);
        // A label that would run into its value is set smaller.
        double labelSize = kBody;
        // What the label may take: from x to the start of the value, less a gap of 10.
        const double room = valueRight - valueWidth - 10 - x;
        const double labelWidth = estimatedTextWidth(f.label, kBody);
        // The width grows in proportion to the size, so the size is cut by the same ratio: a label
        // 200 wide with room for 150 is set at 10.5 × 150 / 200 = 7.875. It never goes below 6,
        // where a very long label may still touch its value.
        if (labelWidth > room) labelSize = std::max(6.0, kBody * room / labelWidth);
        page.text(x, y, f.label, labelSize, Anchor::Start, false, Ink::Text, "label");
        page.text(valueRight, y, f.value, kBody, Anchor::End, false, Ink::Text, "figure");
        if (!f.unit.empty())
            page.text(valueRight + 6, y, f.unit, kBody, Anchor::Start, false, Ink::Faint, "unit");
    }
}

// Groups two by two in columns side by side.
void placeGroups(PageWriter& page, const std::vector<const SheetGroup*>& groups) {
    // On a Letter page, 720 wide between the margins, each column gets (720 - 28) / 2 = 346. The
    // width is the same for a group that stands alone, such as the core.
    const double gap = 28;
    const double column = (page.width() - gap) / 2;
    for (std::size_t i = 0; i < groups.size(); i += 2) {
        // A pair is as high as its taller group and is never split over two pages. With the 14
        // figures of the method beside the 9 at the working temperature, the pair takes 242.
        const double height = std::max(groupHeight(*groups[i]),
                                       i + 1 < groups.size() ? groupHeight(*groups[i + 1]) : 0);
        page.room(height);
        const double top = page.y();
        placeGroup(page, *groups[i], page.left(), column, top);
        if (i + 1 < groups.size())
            placeGroup(page, *groups[i + 1], page.left() + column + gap, column, top);
        // placeGroup does not move the cursor, so the pair is stepped over here once, with a small
        // gap to the next.
        page.advance(height + 4);
    }
}

// The header sets the number of columns and must have at least one cell, since the first column's
// width is read without a test. Cells of a row beyond the header's count are not drawn.
void placeTable(PageWriter& page, const SheetTable& table) {
    const std::size_t columns = table.header.size();
    // The widest text of each column at the body size; the first column takes what it needs,
    // the others share the rest evenly, and the whole table is set smaller where it must.
    std::vector<double> widest(columns, 0);
    // The header is measured in bold, as it is drawn; measured as plain text it would come out too
    // narrow.
    const auto measure = [&](const std::vector<std::string>& cells, bool bold) {
        for (std::size_t c = 0; c < std::min(columns, cells.size()); ++c)
            widest[c] = std::max(widest[c], estimatedTextWidth(cells[c], kBody, bold));
    };
    measure(table.header, true);
    for (const auto& row : table.rows) measure(row, false);
    double figures = 0;
    // The columns after the first are equally wide, so the widest cell among them decides for all.
    for (std::size_t c = 1; c < columns; ++c) figures = std::max(figures, widest[c]);
    const double needed =
        widest[0] + kCellPad + static_cast<double>(columns - 1) * (figures + kCellPad);
    // Never enlarges. With a first column of 200, nine others of 60 and a page of 720, the table
    // needs 208 + 9 × 68 = 820, so the scale is 0.878 and the text is set at 9.2.
    const double scale = std::min(1.0, page.width() / needed);
    const double size = kBody * scale;
    const double first = (widest[0] + kCellPad) * scale;
    // The space the first column leaves is shared out in full, so a table that needs less than the
    // page still reaches the right margin. The test avoids dividing by zero for a table with only
    // a label column.
    const double other =
        columns > 1 ? (page.width() - first) / static_cast<double>(columns - 1) : 0;
    // Rows shrink with the text but not below 11, which keeps the rules drawn under them apart.
    const double row = std::max(11.0, kRow * scale);

    const auto place = [&](const std::vector<std::string>& cells, bool bold, Ink ink) {
        // Each row asks for its own room, so a table can go on over a page break between two rows
        // but never within one.
        page.room(row + 2);
        page.advance(row);
        // The figures are set by their right edge: column c ends at first + c × other, less half
        // the padding, so digits line up and the last column stays just inside the margin.
        for (std::size_t c = 0; c < std::min(columns, cells.size()); ++c) {
            if (c == 0)
                page.text(page.left(), page.y(), cells[c], size, Anchor::Start, bold, ink, "label");
            else
                page.text(page.left() + first + static_cast<double>(c) * other - kCellPad / 2,
                          page.y(), cells[c], size, Anchor::End, bold, ink, "cell");
        }
        page.add(Line{
            {page.left(), page.y() + 4}, {page.right(), page.y() + 4}, Ink::Grid, 0.5, false, ""});
    };
    place(table.header, true, Ink::Text);
    for (const auto& cells : table.rows) place(cells, false, Ink::Text);
    page.advance(4);
    for (const std::string& note : table.notes) paragraph(page, note, kBody - 1, Ink::Faint);
}

// A drawing set into the page at (x, y), scaled by `scale`.
void placeDrawing(PageWriter& page, const Drawing& drawing, double x, double y, double scale) {
    // Moves a point from the drawing's own coordinates to the page: scaled about the drawing's
    // origin first, then shifted by (x, y).
    const auto at = [&](Position p) { return Position{x + p.x * scale, y + p.y * scale}; };
    // Each shape is copied and then changed, so ink, role and the other fields carry over
    // untouched. Line widths and text sizes are scaled along with the positions, or a reduced
    // picture would look too heavy. A new kind of shape needs its own branch here to appear on the
    // pages.
    for (const Shape& shape : drawing.shapes) {
        if (const auto* r = std::get_if<Rect>(&shape)) {
            Rect moved = *r;
            moved.x = x + r->x * scale;
            moved.y = y + r->y * scale;
            moved.width = r->width * scale;
            moved.height = r->height * scale;
            moved.strokeWidth = r->strokeWidth * scale;
            page.add(moved);
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            Line moved = *l;
            moved.from = at(l->from);
            moved.to = at(l->to);
            moved.width = l->width * scale;
            page.add(moved);
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            Polyline moved = *p;
            for (Position& point : moved.points) point = at(point);
            moved.width = p->width * scale;
            page.add(moved);
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            Text moved = *t;
            moved.at = at(t->at);
            moved.size = t->size * scale;
            page.add(moved);
        }
    }
}

}  // namespace

// Follows the order of sheetHtml, so a section added to one needs adding to the other at the same
// place.
std::vector<Drawing> sheetPages(const DesignSheet& sheet) {
    PageWriter page(sheet.paper);

    // The title block.
    paragraph(page, sheet.title, 20, Ink::Text, "title", true);
    page.advance(4);
    for (const std::string& line : sheet.titleLines) paragraph(page, line, kBody, Ink::Steel);
    page.advance(6);

    // The warnings in a box, where there are any.
    if (!sheet.warnings.empty()) {
        // The lines are wrapped before anything is drawn because the box needs its height first.
        // The width is less by 24, for a padding of 12 on either side.
        std::vector<std::string> lines;
        for (const std::string& w : sheet.warnings)
            for (std::string& line : wrapped(w, kBody, page.width() - 24)) lines.push_back(line);
        const double height = 30 + static_cast<double>(lines.size()) * kRow;
        // The box is kept on one page: the room covers its height and the step of 6 made before
        // it.
        page.room(height + 8);
        page.advance(6);
        // The box is added ahead of its text, so the filled area comes first in the drawing and
        // the words after it.
        page.add(Rect{page.left(), page.y(), page.width(), height, Ink::Sand, Ink::Red, 1.5,
                      "warnings"});
        // The text has its own running position while the page's cursor stays at the top of the
        // box until the whole box is stepped over below.
        double y = page.y() + 20;
        page.text(page.left() + 12, y, sheet.warningsHeading, kHeading - 1, Anchor::Start, true,
                  Ink::Red, "heading");
        for (const std::string& line : lines) {
            y += kRow;
            page.text(page.left() + 12, y, line, kBody, Anchor::Start, false, Ink::Text, "warning");
        }
        page.advance(height + 4);
    }

    placeGroups(page, {&sheet.core});
    page.heading(sheet.windingsHeading);
    placeTable(page, sheet.windings);

    // The window, as wide as the page allows and never larger than drawn.
    const double scale = std::min(1.0, page.width() / std::max(1.0, sheet.window.width));
    const double height = sheet.window.height * scale;
    // Room for heading and picture is asked for together, before the heading is written. The
    // heading alone would ask for less, stay at the foot of the page and leave its picture to the
    // next one, or let it run off.
    page.room(height + kHeading * 2 + 20);
    page.heading(sheet.windowHeading);
    placeDrawing(page, sheet.window, page.left(), page.y(), scale);
    // placeDrawing does not move the cursor, so the picture's scaled height is added here.
    page.advance(height);

    // Holds pointers into sheet.results, which stays unchanged for the whole call, so the groups
    // need not be copied.
    std::vector<const SheetGroup*> groups;
    for (const SheetGroup& group : sheet.results) groups.push_back(&group);
    placeGroups(page, groups);
    page.heading(sheet.leakageHeading);
    placeTable(page, sheet.leakage);

    if (!sheet.spice.empty()) {
        // The circuit model always starts on a page of its own, as the print style of the HTML
        // sheet also asks.
        page.newPage();
        page.heading(sheet.spiceHeading);
        std::size_t start = 0;
        // Goes through the text line by line; a newline at the very end does not add another blank
        // line, because the loop stops once start reaches the size.
        while (start < sheet.spice.size()) {
            std::size_t end = sheet.spice.find('\n', start);
            if (end == std::string::npos) end = sheet.spice.size();
            const std::string line = sheet.spice.substr(start, end - start);
            // A line too long for the page goes on in a line of its own that a simulator
            // reads as its continuation: "+" for an element, "*" for a comment.
            const std::string more = line.rfind('*', 0) == 0 ? "* " : "+ ";
            bool first = true;
            // The 20 taken off the width leave room for the mark put in front of continued parts,
            // which wrapped does not know about. An element line that breaks into three gives its
            // first part as it is and two lines that begin with "+ ".
            for (const std::string& part : wrapped(line, kBody - 1, page.width() - 20)) {
                page.room(kRow);
                page.advance(kRow - 1);
                page.text(page.left(), page.y(), first ? part : more + part, kBody - 1,
                          Anchor::Start, false, Ink::Text, "spice");
                first = false;
            }
            // wrapped gives nothing for an empty line, so the blank line of the text is shown here
            // as a small gap.
            if (line.empty()) page.advance(6);
            start = end + 1;
        }
    }
    // The move turns the writer into an rvalue, as pages() demands, and hands over the finished
    // drawings without copying them.
    return std::move(page).pages();
}

}  // namespace trafoc
