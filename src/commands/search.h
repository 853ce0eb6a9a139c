#pragma once
// `trafoc search`: every core of a range, a grid of flux densities and of current densities,
// with and without interleaves; the designs the dialogue accepts that meet the constraints,
// ranked, the best few with the keys that give them in the dialogue.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "commands/command_result.h"
#include "commands/picture_output.h"
#include "commands/table_options.h"
#include "documents/command_values.h"

namespace CLI {
class App;
}

namespace trafoc {

// The most designs one search may evaluate (an estimate from the grids, before it starts):
// a few seconds.
inline constexpr long long kMostSearchDesigns = 50'000'000;

// How a long search tells its progress (not an option).
struct SearchProgress {
    // Standard error is a terminal: a line there, shown after the first second and rewritten
    // a few times a second, erased at the end.
    bool shown = false;
    // Told instead of that line: the pairs of core and flux density done and their total (the
    // browser page's progress bar).
    std::function<void(long long done, long long total)> listener;
    // The time the line goes by (a test passes its own).
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

struct SearchOptions {
    WindingOptions windings;
    std::string cores;                  // --cores A-B; empty: every core of the table
    std::string flux = "1.0:1.6:0.01";  // --flux START:STOP:STEP
    std::string currentDensity = "recommended:5:0.05";  // --current-density
    std::string interleave = "yes";                     // --interleave yes|no|either
    // The constraints; not given: none (an empty value is an error, not "no constraint").
    std::optional<std::string> maxRise, minEfficiency, minReserve, maxRegulation;
    // --ambient, --thermal-class, --max-temperature (a constraint too: by default the class's
    // limit, none turns it off), --mains-tolerance.
    WorkingTexts working;
    std::string by = "core";    // --by core|loss|rise|efficiency|copper|mass|temperature
    std::string each = "core";  // --each core|design
    std::string top = "10";     // --top N
    std::string format;         // --format text|json|csv|svg; empty: from -o FILE, else text
    PictureOptions pictures;    // -o FILE
    TableOptions tables;        // --core-table, --wire-table, --frequency, --loss-number
    long long mostDesigns = kMostSearchDesigns;  // not an option
    // Not options: how a long search shows its progress (DesignCommandLimits).
    SearchProgress progress;
};

// Registers the subcommand `search` and its options.
void addSearchCommand(CLI::App& app, SearchOptions& options);

// Runs the search: 0 when a design meets the constraints, 3 when none does (the constraint
// that excluded the most designs named), 2 a wrong option.
// The progress of a long search is shown on the voice's stream.
CommandResult runSearch(const SearchOptions& options, std::ostream& out, const CommandVoice& voice);

}  // namespace trafoc
