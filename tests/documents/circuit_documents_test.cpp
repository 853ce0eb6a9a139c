// The SPICE model and the MAS document of a design as text: what the subcircuit holds, when
// there is none, the names a simulator takes, and what the MAS reader takes from a document of
// another tool or refuses, naming what is missing. (ngspice and the MAS schema check them as
// their consumers in the commands' tests.)

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "documents/circuit_values.h"
#include "documents/mas_document.h"
#include "documents/spice_model.h"

namespace trafoc {
namespace {

using Json = nlohmann::json;

// The defaults are the worked design: core 10, 1.2 T, 12 V at 1 A, with 3.2 A/mm2 and interleaving
// fixed. The secondaries of a request count from 0, but in the windings of the results 0 is the
// primary, so secondaries[0] turns up as windings[1].
DesignEntries design(double flux = 1.2, double core = 10, double secondaryVoltage = 12) {
    DesignEntries entries;
    entries.request.primaryVoltage = 220;
    entries.request.secondaryCount = 1;
    entries.request.secondaries[0] = {secondaryVoltage, 1};
    entries.choices = {core, flux, 3.2, true};
    return entries;
}

// A refusal is recorded as a failure with its reason, and an empty circuit is returned. The fatal
// ASSERT macros cannot be used in a function that returns a value, so a caller has to check the
// size before it indexes the windings.
SpiceCircuit circuitOf(const CircuitValues& values, SpiceTemperature t) {
    auto circuit = spiceCircuit(values, t);
    if (auto* reason = std::get_if<std::string>(&circuit)) ADD_FAILURE() << *reason;
    return std::holds_alternative<SpiceCircuit>(circuit) ? std::get<SpiceCircuit>(circuit)
                                                         : SpiceCircuit{};
}

TEST(SpiceModel, TheWorkedDesignsSubcircuit) {
    const DesignEntries entries = design();  // its tables outlive the values
    const CircuitValues values = circuitValues(entries);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(values.working);
    const WorkingFigures& w = *values.working;
    const SpiceCircuit hot = circuitOf(values, SpiceTemperature::Working);
    ASSERT_EQ(hot.windings.size(), 2u);
    // Compared exactly: the working resistances must reach the model without any conversion.
    EXPECT_EQ(hot.windings[0].resistance, w.windings[0].dcResistance);
    EXPECT_EQ(hot.windings[1].resistance, w.windings[1].dcResistance);
    // The primary carries the whole magnetising inductance. The secondary's follows from the
    // square of the turns ratio, about 0.0041 of it.
    EXPECT_EQ(hot.windings[0].inductance, *w.magnetizingInductance);
    // 147 turns against 2294: Lm (147 / 2294)^2.
    EXPECT_NEAR(hot.windings[1].inductance,
                *w.magnetizingInductance * 147.0 * 147.0 / (2294.0 * 2294.0), 1e-12);
    // Two windings make one pair and so one coupling. Its factor is sqrt(1 - leakage / Lm), with
    // the leakage and Lm taken from the same working figures.
    ASSERT_EQ(hot.couplings.size(), 1u);
    EXPECT_NEAR(hot.couplings[0].factor,
                std::sqrt(1 - w.leakage[0].inductance / *w.magnetizingInductance), 1e-15);
    // With a factor of exactly 1 the leakage would have vanished from the model.
    EXPECT_LT(hot.couplings[0].factor, 1);

    const SpiceCircuit cold = circuitOf(values, SpiceTemperature::Cold);
    // The cold model takes its resistances from the evaluation and not from the working figures,
    // which is why it can still be made when the working temperature runs away.
    EXPECT_EQ(cold.windings[0].resistance, values.evaluation.windings[0].dcResistance);
    EXPECT_EQ(cold.temperature, 20);

    // The name and version are arbitrary here; the checks below look for both in the text.
    const std::string text = spiceModelText(values, hot, "TX", "9.9");
    EXPECT_NE(text.find("* trafoc 9.9: "), std::string::npos);
    EXPECT_NE(text.find("* Request: trafoc calc --primary 220 --secondary 12:1 --core 10 --flux "
                        "1.2 --current-density 3.2 --interleave yes\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n.subckt TX P_A P_B S1_A S1_B\n"), std::string::npos);
    // Only the leading digits are pinned, as the exact factor is checked above on the circuit
    // itself.
    EXPECT_NE(text.find("\nK0_1 LW0 LW1 0.99"), std::string::npos);
    EXPECT_NE(text.find("\nRFE N0 P_B "), std::string::npos);
    // ".ends TX" and its line end are nine characters, so nothing may follow the closing card.
    EXPECT_EQ(text.substr(text.size() - 9), ".ends TX\n");
    // Every line a comment or one of the cards the common simulators share.
    std::size_t at = 0;
    // Each pass steps from one line start to the next. The text closes with a line end, so the
    // last step lands on text.size() and the loop stops.
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // On an empty line this is the line end itself, which matches none of the allowed starts,
        // so blank lines fail as well.
        const char first = text[at];
        EXPECT_TRUE(first == '*' || first == 'R' || first == 'L' || first == 'K' ||
                    text.compare(at, 7, ".subckt") == 0 || text.compare(at, 5, ".ends") == 0)
            << text.substr(at, end - at);
        at = end + 1;
    }
}

TEST(SpiceModel, NoModelWhereAFigureCannotBeGiven) {
    // A window too small: the design does not fit.
    // The entries' tables outlive the values made of them.
    const DesignEntries tooSmall = design(1.2, 1);
    // Core 20 is large enough for the design to fit at 0.15 T, so the refusal below can only come
    // from the missing inductance.
    const DesignEntries lowFlux = design(0.15, 20);
    const DesignEntries worked = design();
    CircuitValues values = circuitValues(tooSmall);
    auto refused = spiceCircuit(values, SpiceTemperature::Working);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    // Only a telling part of the reason is matched, so the wording around it may change.
    EXPECT_NE(std::get<std::string>(refused).find("does not fit"), std::string::npos);

    // 0.15 T: the magnetising curve gives no field, so no magnetising inductance.
    values = circuitValues(lowFlux);
    // Shows that the working figures exist, and so that the refusal has another cause than a
    // design that does not fit.
    ASSERT_TRUE(values.working);
    refused = spiceCircuit(values, SpiceTemperature::Working);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_NE(std::get<std::string>(refused).find("no magnetising inductance"), std::string::npos);

    // Runaway: no model at the working temperature, one at 20 C; no MAS document.
    values = circuitValues(worked);
    // The flag is set by hand on a design that otherwise works, so it alone causes the refusals
    // that follow.
    values.working->runaway = true;
    refused = spiceCircuit(values, SpiceTemperature::Working);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_NE(std::get<std::string>(refused).find("runs away"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<SpiceCircuit>(spiceCircuit(values, SpiceTemperature::Cold)));
    EXPECT_TRUE(std::holds_alternative<std::string>(masDocument(values, "9.9")));
}

TEST(SpiceModel, NamesASimulatorTakes) {
    EXPECT_EQ(defaultSpiceName(circuitValues(design())), "TRAFOC_C10_220V_12V");
    // A dot is not allowed in a name, as "T.1" below shows, so the V takes the place of the
    // decimal point: 12.5 V becomes 12V5.
    EXPECT_EQ(defaultSpiceName(circuitValues(design(1.2, 10, 12.5))), "TRAFOC_C10_220V_12V5");
    for (const char* good : {"T", "my_transformer_2", "X1"}) EXPECT_FALSE(spiceNameProblem(good));
    // A line end would put cards of its own (a .control block runs commands) into the model.
    for (const char* bad : {"", "1T", "_T", "T X", "T\n.control", "T;", "T.1"})
        EXPECT_TRUE(spiceNameProblem(bad)) << bad;
    // 64 characters is the longest name accepted; one more is refused.
    EXPECT_FALSE(spiceNameProblem(std::string(64, 'T')));
    EXPECT_TRUE(spiceNameProblem(std::string(65, 'T')));
}

// The worked design's MAS document without trafoc's own section: as another tool writes it.
Json foreignWorked() {
    // The temporary from design() lives to the end of this statement, so its tables are still
    // there while the document is made.
    auto document = masDocument(circuitValues(design()), "9.9");
    EXPECT_TRUE(std::holds_alternative<nlohmann::ordered_json>(document));
    Json foreign = Json::parse(std::get<nlohmann::ordered_json>(document).dump());
    // With this section gone the reader has to work the entries out from the MAS fields alone.
    foreign.erase("trafoc");
    return foreign;
}

// Goes through the same reader as design files, so the tests also cover its telling the two kinds
// of document apart by their content.
Read<DesignEntries> readMas(const Json& document) { return readDesignFile(document.dump()); }

TEST(MasDocument, ADocumentOfAnotherToolMapsOntoTheCoreTable) {
    const auto read = readMas(foreignWorked());
    // The message after << is evaluated only on failure, when the variant does hold a string.
    ASSERT_TRUE(std::holds_alternative<DesignEntries>(read)) << std::get<std::string>(read);
    const DesignEntries& entries = std::get<DesignEntries>(read);
    EXPECT_EQ(entries.request.primaryVoltage, 220);
    EXPECT_EQ(entries.request.secondaryCount, 1);
    EXPECT_EQ(entries.request.secondaries[0], (SecondaryRequest{12, 1}));
    EXPECT_EQ(entries.request.frequency, 50);
    EXPECT_EQ(entries.working.ambient, 25);
    EXPECT_EQ(entries.choices.coreNumber, 10);
    // 2294 turns for 220 V at 10.4271 turns per volt at 1.2 T: 1.19998 T.
    EXPECT_NEAR(entries.choices.fluxDensity, 1.2 * 220 * 10.427093902271677 / 2294, 1e-12);
    // 0.092 A in 0.19 mm: 3.245 A/mm2.
    EXPECT_NEAR(*entries.choices.currentDensity, 0.092 / (M_PI / 4 * 0.19 * 0.19), 1e-9);
    // The derived flux density is the one at which 220 V needs exactly 2294 turns, while 1.2 T
    // gives 2293.96 before rounding. Evaluating the entries again must therefore lead back to the
    // same winding.
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    ASSERT_TRUE(e.fits());
    EXPECT_EQ(e.windings[0].turns, 2294);

    // A shape given by its name alone, as "C 12 005".
    Json byName = foreignWorked();
    // The whole shape object is replaced by a string; the name alone must still find core 10.
    byName["magnetic"]["core"]["functionalDescription"]["shape"] = "C 12 005";
    const auto named = readMas(byName);
    ASSERT_TRUE(std::holds_alternative<DesignEntries>(named)) << std::get<std::string>(named);
    EXPECT_EQ(std::get<DesignEntries>(named).choices.coreNumber, 10);

    // The ambient of the operating point is the design's.
    Json warm = foreignWorked();
    // 40 differs from the 25 read above, so a reader that fell back on a default would be caught.
    warm["inputs"]["operatingPoints"][0]["conditions"]["ambientTemperature"] = 40;
    const auto atForty = readMas(warm);
    ASSERT_TRUE(std::holds_alternative<DesignEntries>(atForty));
    EXPECT_EQ(std::get<DesignEntries>(atForty).working.ambient, 40);
}

TEST(MasDocument, ADocumentThatDoesNotMapIsRefusedNamingWhatIsMissing) {
    // The lambdas capture nothing, so they convert to the plain function pointer. Each one damages
    // a single place of a valid document.
    struct Case {
        const char* name;
        void (*change)(Json&);
        const char* message;
    };
    const Case cases[] = {
        {"no operating point", [](Json& d) { d["inputs"].erase("operatingPoints"); },
         "MAS document: inputs.operatingPoints: missing"},
        {"one winding",
         [](Json& d) { d["inputs"]["operatingPoints"][0]["excitationsPerWinding"].erase(1); },
         "MAS document: inputs.operatingPoints[0].excitationsPerWinding: expected the primary "
         "and 1 to 7 secondaries"},
        {"no primary voltage",
         [](Json& d) {
             // Excitation 0 is the primary; the case after this one changes excitation 1, the
             // secondary.
             d["inputs"]["operatingPoints"][0]["excitationsPerWinding"][0].erase("voltage");
         },
         "MAS document: inputs.operatingPoints[0].excitationsPerWinding[0].voltage: missing"},
        {"a current of 0",
         [](Json& d) {
             d["inputs"]["operatingPoints"][0]["excitationsPerWinding"][1]["current"]["processed"]
              ["rms"] = 0;
         },
         "MAS document: inputs.operatingPoints[0].excitationsPerWinding[1].current.processed."
         "rms: not above 0"},
        {"an ambient out of range",
         [](Json& d) {
             d["inputs"]["operatingPoints"][0]["conditions"]["ambientTemperature"] = 85;
         },
         "MAS document: inputs.operatingPoints[0].conditions.ambientTemperature: out of range "
         "(-40 to 70 C)"},
        {"a core not in the table",
         [](Json& d) { d["magnetic"]["core"]["functionalDescription"]["shape"]["name"] = "E 42"; },
         "MAS document: the core's shape 'E 42' is no type of the core table in use"},
        {"a winding fewer in the coil",
         [](Json& d) { d["magnetic"]["coil"]["functionalDescription"].erase(1); },
         "MAS document: magnetic.coil.functionalDescription: expected 2 windings, one for each "
         "excitation of the operating point"},
        {"the wire by name",
         [](Json& d) { d["magnetic"]["coil"]["functionalDescription"][0]["wire"] = "AWG 32"; },
         "MAS document: magnetic.coil.functionalDescription[0].wire: given by name only (its "
         "conducting diameter is missing)"},
        {"no turns",
         [](Json& d) { d["magnetic"]["coil"]["functionalDescription"][0].erase("numberTurns"); },
         "MAS document: magnetic.coil.functionalDescription[0].numberTurns: missing"},
        {"trafoc's section a MAS document",
         [](Json& d) {
             // A "magnetic" key marks the section as a MAS document, where the entries of a design
             // file belong.
             d["trafoc"] = {{"magnetic", 1}};
         },
         "MAS document: \"trafoc\": wrong type (expected the entries of a design file)"},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so that no damage carries over to the next.
        Json document = foreignWorked();
        c.change(document);
        const auto read = readMas(document);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.name;
        // The whole message is compared, so a change to a path or to the wording has to be made
        // here too.
        EXPECT_EQ(std::get<std::string>(read), c.message) << c.name;
    }
}

}  // namespace
}  // namespace trafoc
