#pragma once
// `trafoc sweep`: one core, one quantity (the flux density or the current density) varied over
// a range, the other fixed; a table for a plot or a spreadsheet.

#include <iosfwd>
#include <string>
#include <vector>

#include "commands/command_result.h"
#include "commands/picture_output.h"
#include "commands/table_options.h"
#include "documents/command_values.h"

namespace CLI {
class App;
}

namespace trafoc {

// The most designs one sweep may evaluate.
inline constexpr long long kMostSweepDesigns = 1'000'000;

struct SweepOptions {
    WindingOptions windings;
    std::string core = "auto";       // --core N|auto
    std::vector<std::string> vary;   // --vary flux|current-density START:STOP:STEP
    std::string flux;                // --flux T: fixed when the current density varies
    std::string currentDensity;      // fixed when the flux density varies; empty: recommended
    std::string interleave = "yes";  // --interleave yes|no
    std::string format;              // --format csv|json|svg|pdf|png; empty: from -o FILE, else csv
    PictureOptions pictures;         // -o FILE
    TableOptions tables;             // --core-table, --wire-table, --frequency, --loss-number
    WorkingTexts working;  // --ambient, --thermal-class, --max-temperature, --mains-tolerance
    long long mostDesigns = kMostSweepDesigns;  // not an option
};

// Registers the subcommand `sweep` and its options.
void addSweepCommand(CLI::App& app, SweepOptions& options);

// Evaluates the designs along the range: 0 when at least one fits, 3 when none does, 2 a
// wrong option. Which core --core auto takes is said through `voice` before the rows.
CommandResult runSweep(const SweepOptions& options, std::ostream& out, const CommandVoice& voice);

}  // namespace trafoc
