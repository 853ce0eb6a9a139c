/*
 * Converts designs to MAS JSON documents and back. Writing first asks for the equivalent circuit;
 * a refusal is passed on, and otherwise circuit, evaluation and working figures fill the document.
 * A section "trafoc" carries the entries themselves, and reading takes them from there when it is
 * present. For other documents the entries are derived from the first operating point, the core
 * shape and the primary's turns and wire. Winding 0 is the primary throughout, and the order of
 * the windings links the lists.
 */
#include "documents/mas_document.h"

#include <cmath>
#include <string_view>

#include "design/electrical_design.h"
#include "documents/design_text.h"
#include "documents/spice_model.h"

namespace trafoc {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Used both ways: writing turns RMS into peak, 230 V into about 325.27 V, and reading divides a
// peak by it.
constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kPi = 3.14159265358979323846;

// The sides MAS names, one per winding: each winding of a mains transformer is isolated from
// the others.
constexpr std::string_view kIsolationSides[] = {"primary", "secondary", "tertiary",  "quaternary",
                                                "quinary", "senary",    "septenary", "octonary"};

std::string windingLabel(int k) {
    return k == 0 ? std::string("primary") : "secondary " + std::to_string(k);
}

// nlohmann/json takes a braced list of pairs that each start with a text as an object, here
// {"nominal": value}; the larger braced lists below are built the same way.
OrderedJson nominal(double value) { return {{"nominal", value}}; }

// A sinusoidal quantity of this RMS value.
OrderedJson sinusoid(double rms) {
    return {{"processed",
             {{"label", "sinusoidal"}, {"peak", rms * kSqrt2}, {"offset", 0}, {"rms", rms}}}};
}

// An integer is written as 120, a double as 120.0. The cast drops a fraction, so the value has to
// be whole already.
OrderedJson count(double value) { return static_cast<long long>(value); }

// The sections of a design file that hold its entries, for the section "trafoc".
OrderedJson entriesSection(const DesignEntries& entries, const Evaluation& e) {
    const OrderedJson design = designDocument(entries, e);
    OrderedJson section = OrderedJson::object();
    for (const char* key : {"format", "request", "choices", "core", "coreTable", "wireTable"}) {
        // The own tables are recorded only where the design uses them; the test is needed because
        // [] on a const object must not be given a missing key.
        if (design.contains(key)) section[key] = design[key];
    }
    return section;
}

}  // namespace

std::variant<OrderedJson, std::string> masDocument(const CircuitValues& values,
                                                   std::string_view version) {
    // A MAS transformer needs what the circuit model needs: a design that fits, its working
    // temperature and its magnetising inductance.
    auto circuit = spiceCircuit(values, SpiceTemperature::Working);
    if (auto* reason = std::get_if<std::string>(&circuit)) return *reason;
    const SpiceCircuit& c = std::get<SpiceCircuit>(circuit);
    const Evaluation& e = values.evaluation;
    // Dereferenced without a check of its own, so it has to stay after the return above, which
    // leaves when the circuit cannot be made.
    const WorkingFigures& working = *values.working;
    const double ambient = working.conditions.ambient;
    const DesignState& d = e.design;
    const CoreRecord& core = d.chosenCore;
    const int last = e.windings.lastIndex();
    const std::string method = "trafoc " + std::string(version);

    OrderedJson requirements = OrderedJson::object();
    requirements["name"] = defaultSpiceName(values);
    requirements["magnetizingInductance"] = nominal(c.magnetizingInductance);
    // Primary turns over those of each secondary: 500 to 50 gives 10. The primary has no entry, so
    // this list is one shorter than the isolation sides.
    OrderedJson ratios = OrderedJson::array();
    for (int k = 1; k <= last; ++k)
        ratios.push_back(nominal(e.windings[0].turns / e.windings[k].turns));
    requirements["turnsRatios"] = ratios;
    OrderedJson sides = OrderedJson::array();
    for (int k = 0; k <= last; ++k) sides.push_back(kIsolationSides[k]);
    requirements["isolationSides"] = sides;
    // Left out when there is no limit, instead of writing an empty value.
    if (working.limit) requirements["operatingTemperature"] = {{"maximum", *working.limit}};

    OrderedJson excitations = OrderedJson::array();
    for (int k = 0; k <= last; ++k) {
        const Winding& w = e.windings[k];
        excitations.push_back({{"name", windingLabel(k)},
                               {"frequency", d.frequency},
                               {"current", sinusoid(w.current)},
                               {"voltage", sinusoid(w.voltage)}});
    }
    OrderedJson inputs = {
        {"designRequirements", requirements},
        {"operatingPoints", OrderedJson::array({{{"name", "full load at nominal mains"},
                                                 {"conditions", {{"ambientTemperature", ambient}}},
                                                 {"excitationsPerWinding", excitations}}})}};

    // Lengths leave in metres although the design holds them in mixed units: 25 cm divided by 100
    // is 0.25 m, 40 mm by 1000 is 0.04 m, and a section of 6 cm2 by 10000 is 0.0006 m2.
    const auto metres = [](double cm) { return cm / 100; };
    OrderedJson shape = {{"type", "custom"},
                         {"family", "c"},
                         {"name", std::string(core.typeCode)},
                         {"dimensions",
                          {{"ironSection", core.ironSection / 10000},
                           {"magneticPathLength", metres(core.magneticPathLength)},
                           {"meanTurnLength", metres(core.meanTurnLength)},
                           {"windowBuild", core.buildHeight / 1000},
                           {"windowLength", core.layerLength / 1000}}}};
    OrderedJson magneticCore = {
        {"name", "C-core " + std::string(core.typeCode)},
        {"functionalDescription",
         {{"type", "twoPieceSet"},
          {"material", "electrical steel, " + exactNumber(d.lossNumber) + " W/kg at 1.5 T and " +
                           exactNumber(d.frequency) + " Hz"},
          {"shape", shape},
          {"gapping", OrderedJson::array()},
          {"numberStacks", 1}}}};
    OrderedJson windings = OrderedJson::array();
    for (int k = 0; k <= last; ++k) {
        const Winding& w = e.windings[k];
        // Written in the order of the excitations, one for one. Millimetres become metres, 0.5 mm
        // giving 0.0005; reading multiplies the conducting diameter by 1000 again, so the two
        // factors belong together.
        windings.push_back({{"name", windingLabel(k)},
                            {"numberTurns", count(w.turns)},
                            {"numberParallels", 1},
                            {"isolationSide", kIsolationSides[k]},
                            {"wire",
                             {{"type", "round"},
                              {"name", "enamelled copper " + exactNumber(w.wireDiameter) + " mm"},
                              {"material", "copper"},
                              {"conductingDiameter", nominal(w.wireDiameter / 1000)},
                              {"outerDiameter", nominal(w.insulatedDiameter / 1000)}}}});
    }
    OrderedJson magnetic = {{"core", magneticCore},
                            {"coil",
                             {{"bobbin", "C-core " + std::string(core.typeCode)},
                              {"functionalDescription", windings}}}};

    // Taken from the circuit, which was asked for at the working temperature, to go with the
    // temperature written next to them below.
    OrderedJson resistances = OrderedJson::array();
    for (const SpiceWinding& s : c.windings) resistances.push_back(s.resistance);
    OrderedJson leakage = OrderedJson::array();
    for (const SpiceCoupling& pair : c.couplings) {
        // Only pairs with the primary in first place are kept: of 0-1, 0-2 and 1-2 the first two.
        if (pair.first == 0) leakage.push_back(nominal(pair.leakage));
    }
    // The core loss is the design's figure, while the winding loss is the one at the working
    // temperature, not d.copperLoss. The loss per mass of 12 W on 4 kg is 3 W/kg. The reluctance
    // is the square of the primary turns over the magnetising inductance: 500 turns and 5 H give
    // 50000 per henry.
    OrderedJson output = {
        {"coreLosses",
         {{"origin", "simulation"},
          {"methodUsed", method + ": loss number x (B / 1.5 T)^2 x core mass x 1.1"},
          {"magneticFluxDensity",
           {{"processed", {{"label", "sinusoidal"}, {"peak", d.fluxDensity}, {"offset", 0}}}}},
          {"temperature", c.temperature},
          {"massLosses", d.coreLoss / core.coreMass},
          {"coreLosses", d.coreLoss}}},
        {"windingLosses",
         {{"origin", "simulation"},
          {"methodUsed", method + ": copper loss at the working temperature"},
          {"temperature", c.temperature},
          {"windingLosses", working.copperLoss},
          {"dcResistancePerWinding", resistances}}},
        {"temperature",
         {{"origin", "simulation"},
          {"methodUsed", method + ": rise 1080 x total loss / cooling surface"},
          {"initialTemperature", ambient},
          {"maximumTemperature", c.temperature}}},
        {"inductance",
         {{"magnetizingInductance",
           {{"origin", "simulation"},
            {"methodUsed", method + ": U1 / (2 pi f Im)"},
            {"magnetizingInductance", nominal(c.magnetizingInductance)},
            {"coreReluctance",
             e.windings[0].turns * e.windings[0].turns / c.magnetizingInductance}}},
          {"leakageInductance",
           {{"origin", "simulation"},
            {"methodUsed", method + ": layered windings, referred to the primary"},
            {"leakageInductancePerWinding", leakage}}}}}};

    // The section "trafoc" brings the entries back as they were. Without it, reading would derive
    // the flux and current density from turns and wire, and would set interleaving on.
    OrderedJson document = {{"masConformance", "B"},
                            {"inputs", inputs},
                            {"magnetic", magnetic},
                            {"outputs", OrderedJson::array({output})},
                            {"trafoc", entriesSection(values.entries, e)}};
    return document;
}

bool isMasDocument(const Json& document) {
    return document.is_object() &&
           (document.contains("magnetic") || document.contains("masConformance"));
}

namespace {

// Walks a foreign document and names the first thing missing, by its path.
class MasReader {
  public:
    // Shared by all lookups: once it is set, they return null or nothing and leave it alone. A
    // chain can therefore run to its end unchecked, with one test before the results are used.
    std::optional<std::string> error;

    // The path is that of the parent, and the key is added for the message: "inputs" and
    // "operatingPoints" give "inputs.operatingPoints". The pointer leads into the caller's
    // document and is valid only while that lives unchanged.
    const Json* at(const Json* from, std::string_view path, std::string_view key) {
        if (error || from == nullptr) return nullptr;
        const std::string where = std::string(path) + (path.empty() ? "" : ".") + std::string(key);
        if (!from->is_object() || !from->contains(key)) {
            fail(where, "missing");
            return nullptr;
        }
        return &(*from)[std::string(key)];
    }
    const Json* item(const Json* from, std::string_view path, std::size_t index) {
        if (error || from == nullptr) return nullptr;
        if (!from->is_array() || from->size() <= index) {
            fail(std::string(path) + "[" + std::to_string(index) + "]", "missing");
            return nullptr;
        }
        return &(*from)[index];
    }
    // Here path names the value itself, not its parent. Zero and negative numbers are refused;
    // turns and wire diameter, for instance, become divisors later.
    std::optional<double> number(const Json* value, std::string_view path) {
        if (error || value == nullptr) return std::nullopt;
        if (!value->is_number()) {
            fail(path, "not a number");
            return std::nullopt;
        }
        const double x = value->get<double>();
        if (!std::isfinite(x) || !(x > 0)) {
            fail(path, "not above 0");
            return std::nullopt;
        }
        return x;
    }
    // The RMS value of a sinusoidal signal: "rms", else "peak" over the root of 2.
    std::optional<double> rms(const Json* signal, std::string_view path) {
        const Json* processed = at(signal, path, "processed");
        if (error) return std::nullopt;
        const std::string where = std::string(path) + ".processed";
        // Where "rms" is present it decides alone: a bad value is an error, and the peak is not
        // tried instead.
        if (processed->is_object() && processed->contains("rms"))
            return number(&(*processed)["rms"], where + ".rms");
        if (processed->is_object() && processed->contains("peak")) {
            auto peak = number(&(*processed)["peak"], where + ".peak");
            if (peak) return *peak / kSqrt2;
            return std::nullopt;
        }
        fail(where + ".rms", "missing");
        return std::nullopt;
    }
    void fail(std::string_view path, std::string_view what) {
        if (!error) error = "MAS document: " + std::string(path) + ": " + std::string(what);
    }
};

// A type code as a shape name may give it: without blanks, and without a leading "C" or
// "C-core".
std::string codeKey(std::string_view name) {
    // Both sides of a comparison go through here: "C-core 12a" becomes "Ccore12a" and then "12a",
    // and "C 12a" ends the same. Upper and lower case stay distinct.
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '-' && c != '_') key += c;
    }
    for (std::string_view prefix : {"Ccore", "ccore", "C", "c"}) {
        // The prefix goes only when a digit follows, so a code such as "CM5" keeps its letters.
        // The length test comes first so that the character after the prefix exists.
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
            key[prefix.size()] >= '0' && key[prefix.size()] <= '9') {
            key.erase(0, prefix.size());
            break;
        }
    }
    return key;
}

}  // namespace

Read<DesignEntries> readMasDocument(const Json& document, const TableSource& given) {
    // This section settles everything: the MAS sections beside it are not read, so changes made
    // only there have no effect.
    if (document.contains("trafoc")) {
        const Json& section = document["trafoc"];
        if (!section.is_object() || isMasDocument(section))
            return std::string(
                "MAS document: \"trafoc\": wrong type (expected the entries of a "
                "design file)");
        auto read = readDesignFile(section.dump(), given);
        if (auto* error = std::get_if<std::string>(&read))
            return "MAS document, section \"trafoc\": " + *error;
        return read;
    }
    MasReader m;
    // No step is checked on its own: a missing key makes the pointers that depend on it null, and
    // the test after the chain returns the first path. Past that test none of them is null.
    const Json* inputs = m.at(&document, "", "inputs");
    const Json* points = m.at(inputs, "inputs", "operatingPoints");
    const Json* point = m.item(points, "inputs.operatingPoints", 0);
    const Json* excitations = m.at(point, "inputs.operatingPoints[0]", "excitationsPerWinding");
    const Json* magnetic = m.at(&document, "", "magnetic");
    const Json* coil = m.at(magnetic, "magnetic", "coil");
    const Json* windings = m.at(coil, "magnetic.coil", "functionalDescription");
    const Json* core = m.at(magnetic, "magnetic", "core");
    const Json* coreFunction = m.at(core, "magnetic.core", "functionalDescription");
    const Json* shape = m.at(coreFunction, "magnetic.core.functionalDescription", "shape");
    if (m.error) return *m.error;
    const std::string excitationPath = "inputs.operatingPoints[0].excitationsPerWinding";
    if (!excitations->is_array() || excitations->size() < 2 || excitations->size() > 8)
        return "MAS document: " + excitationPath + ": expected the primary and 1 to 7 secondaries";

    DesignEntries entries;
    entries.tables = given;
    DesignRequest& request = entries.request;
    const std::size_t count = excitations->size();
    request.secondaryCount = static_cast<double>(count - 1);
    double primaryCurrent = 0;
    for (std::size_t k = 0; k < count && !m.error; ++k) {
        const std::string path = excitationPath + "[" + std::to_string(k) + "]";
        const Json* excitation = &(*excitations)[k];
        auto frequency = m.number(m.at(excitation, path, "frequency"), path + ".frequency");
        auto voltage = m.rms(m.at(excitation, path, "voltage"), path + ".voltage");
        auto current = m.rms(m.at(excitation, path, "current"), path + ".current");
        // Needed before the optionals are dereferenced, as an error leaves at least one of them
        // empty.
        if (m.error) break;
        // Each winding must give a valid frequency, but only the primary's is used.
        if (k == 0) {
            request.frequency = *frequency;
            request.primaryVoltage = *voltage;
            primaryCurrent = *current;
        } else {
            request.secondaries[k - 1] = {*voltage, *current};
        }
    }
    if (m.error) return *m.error;

    // The core: the shape's name (or the shape given as a name) among the type codes.
    std::string shapeName;
    if (shape->is_string()) {
        shapeName = shape->get<std::string>();
    } else {
        const Json* name = m.at(shape, "magnetic.core.functionalDescription.shape", "name");
        if (m.error) return *m.error;
        if (!name->is_string())
            return std::string(
                "MAS document: magnetic.core.functionalDescription.shape.name: not a text");
        shapeName = name->get<std::string>();
    }
    const DesignTables& tables = entries.tables.tables;
    int number = 0;
    // Rows count from 1, which leaves 0 to mean not found; the first matching row wins.
    for (int n = 1; n <= tables.coreCount() && number == 0; ++n) {
        if (codeKey(tables.core(n).typeCode) == codeKey(shapeName)) number = n;
    }
    if (number == 0)
        return "MAS document: the core's shape " + quotedText(shapeName) +
               " is no type of the core table in use";
    entries.choices.coreNumber = number;

    // The flux density from the primary's turns: the turns per volt it gives, against those of
    // 1 T on this core.
    if (!windings->is_array() || windings->size() != count)
        return "MAS document: magnetic.coil.functionalDescription: expected " +
               std::to_string(count) + " windings, one for each excitation of the operating point";
    // Only the primary is read, by position; the turns and wires of the secondaries are not taken
    // over.
    const Json* primary = m.item(windings, "magnetic.coil.functionalDescription", 0);
    const std::string primaryPath = "magnetic.coil.functionalDescription[0]";
    auto turns = m.number(m.at(primary, primaryPath, "numberTurns"), primaryPath + ".numberTurns");
    const Json* wire = m.at(primary, primaryPath, "wire");
    if (m.error) return *m.error;
    if (!wire->is_object())
        return "MAS document: " + primaryPath +
               ".wire: given by name only (its conducting diameter is missing)";
    auto diameter = m.number(m.at(m.at(wire, primaryPath + ".wire", "conductingDiameter"),
                                  primaryPath + ".wire.conductingDiameter", "nominal"),
                             primaryPath + ".wire.conductingDiameter.nominal");
    if (m.error) return *m.error;
    // The turns per volt fall in inverse proportion to the flux density, so the value at 1 T times
    // the voltage over the actual turns gives it: 4 turns/V, 230 V and 736 turns make 4 x 230 /
    // 736 = 1.25 T.
    const double perVoltAtOneTesla =
        turnsPerVoltFor(request.frequency, 1, tables.core(number).ironSection);
    entries.choices.fluxDensity = perVoltAtOneTesla * request.primaryVoltage / *turns;
    // Millimetres give the density in A/mm2: 0.5 A in a wire of 0.5 mm, about 0.196 mm2, is about
    // 2.55 A/mm2.
    const double millimetres = *diameter * 1000;
    entries.choices.currentDensity = primaryCurrent / (kPi / 4 * millimetres * millimetres);
    // Not read from the document: each design derived this way has interleaves.
    entries.choices.interleaved = true;
    // A tiny diameter can be above 0 and still have a square that underflows to 0, making the
    // quotient infinite. Only finiteness is tested here, not the range a design allows.
    if (!std::isfinite(entries.choices.fluxDensity) ||
        !std::isfinite(*entries.choices.currentDensity))
        return std::string(
            "MAS document: the flux density or the current density leaves the "
            "range of a double");
    return entries;
}

}  // namespace trafoc
