#pragma once
// calc --format spice|mas: the design as a SPICE subcircuit or a MAS document, on standard
// output or, with -o FILE, into that file as a whole (or not at all).

#include <iosfwd>
#include <string>

#include "commands/command_result.h"
#include "documents/design_file.h"

namespace trafoc {

struct CircuitExportOptions {
    std::string format;                        // "spice" or "mas"
    std::string spiceTemperature = "working";  // --spice-temperature working|cold
    std::string spiceName;  // --spice-name NAME; empty: from the core and voltages
    std::string output;     // -o FILE; empty or "-": standard output
};

// Whether --format names one of these documents.
bool isCircuitFormat(const std::string& format);

// The options' own problem before any design is read ("" when none): --spice-temperature,
// --spice-name, and those two with another format.
std::string circuitOptionsProblem(const CircuitExportOptions& options);

// Writes the document of the design: status 0 when written, 3 when the design has none (a
// design that does not fit, runaway at the working temperature, no magnetising inductance),
// 1 when it cannot be written, with the reason in one line.
CommandResult runCircuitExport(const CircuitExportOptions& options, const DesignEntries& entries,
                               std::ostream& out);

}  // namespace trafoc
