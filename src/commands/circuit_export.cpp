/*
 * Writes a design as a circuit model, in SPICE or MAS form. circuitOptionsProblem is to run first;
 * runCircuitExport then builds the whole text in memory before it touches the output, so a design
 * with no model leaves the stream or the file as it was.
 */
#include "commands/circuit_export.h"

#include <ostream>

#include "commands/exit_status.h"
#include "documents/circuit_values.h"
#include "documents/mas_document.h"
#include "documents/spice_model.h"
#include "platform/file_output.h"

namespace trafoc {

bool isCircuitFormat(const std::string& format) { return format == "spice" || format == "mas"; }

std::string circuitOptionsProblem(const CircuitExportOptions& options) {
    if (options.spiceTemperature != "working" && options.spiceTemperature != "cold")
        return "--spice-temperature: expected working or cold, got " +
               quotedText(options.spiceTemperature);
    if (!options.spiceName.empty()) {
        if (options.format != "spice") return "--spice-name: for --format spice";
        if (auto problem = spiceNameProblem(options.spiceName)) return *problem;
    }
    // The option's default is "working", so giving that value cannot be told from leaving the
    // option out, and it passes with any format; "cold" with mas is refused.
    if (options.spiceTemperature != "working" && options.format != "spice")
        return "--spice-temperature: for --format spice";
    return "";
}

CommandResult runCircuitExport(const CircuitExportOptions& options, const DesignEntries& entries,
                               std::ostream& out) {
    const CircuitValues values = circuitValues(entries);
    std::string text;
    if (options.format == "spice") {
        // Any text but "cold" means the working temperature here, which relies on
        // circuitOptionsProblem having refused a misspelt one.
        const SpiceTemperature temperature =
            options.spiceTemperature == "cold" ? SpiceTemperature::Cold : SpiceTemperature::Working;
        auto circuit = spiceCircuit(values, temperature);
        if (auto* reason = std::get_if<std::string>(&circuit))
            return {kStatusRefused, "no SPICE model: " + *reason};
        const std::string name =
            options.spiceName.empty() ? defaultSpiceName(values) : options.spiceName;
        text = spiceModelText(values, std::get<SpiceCircuit>(circuit), name, TRAFOC_VERSION);
    } else {
        // Every format other than spice lands here, so a caller has to ask isCircuitFormat first.
        auto document = masDocument(values, TRAFOC_VERSION);
        if (auto* reason = std::get_if<std::string>(&document))
            return {kStatusRefused, "no MAS document: " + *reason};
        text = std::get<nlohmann::ordered_json>(document).dump(2) + '\n';
    }
    if (options.output.empty() || options.output == "-") {
        out << text;
        out.flush();
        if (!out) return {kStatusOutputFailed, "cannot write the output"};
        return {kStatusFits, ""};
    }
    // An empty reason means the file was written.
    if (const std::string reason = writeWholeFile(options.output, text); !reason.empty())
        return {kStatusOutputFailed, "cannot write " + quotedText(options.output) + ": " + reason};
    return {kStatusFits, ""};
}

}  // namespace trafoc
