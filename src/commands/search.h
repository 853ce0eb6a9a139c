#pragma once
// `trafoc search`: every core of a range, a grid of flux densities and of current densities,
// with and without interleaves; the designs the dialogue accepts that meet the constraints,
// ranked, the best few with the keys that give them in the dialogue.

#include <iosfwd>
#include <optional>
#include <string>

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

struct SearchOptions {
    WindingOptions windings;
    std::string cores;                  // --cores A-B; empty: every core of the table
    std::string flux = "1.0:1.6:0.01";  // --flux START:STOP:STEP
    std::string currentDensity = "recommended:5:0.05";  // --current-density
    std::string interleave = "yes";                     // --interleave yes|no|either
    // The constraints; not given: none (an empty value is an error, not "no constraint").
    std::optional<std::string> maxRise, minEfficiency, minReserve, maxRegulation;
    std::string by = "core";      // --by core|loss|rise|efficiency|copper|mass
    std::string each = "core";    // --each core|design
    std::string top = "10";       // --top N
    std::string format = "text";  // --format text|json|svg
    PictureOptions pictures;      // -o FILE
    TableOptions tables;          // --core-table, --wire-table, --frequency, --loss-number
    long long mostDesigns = kMostSearchDesigns;  // not an option
    // Not an option: standard error is a terminal, so a long search shows its progress there.
    bool progressShown = false;
};

// Told while a search runs, instead of the terminal's progress line: the pairs of core and flux
// density done and their total (the browser page's progress bar). None by default; setting one
// replaces the last.
using SearchProgress = void (*)(long long done, long long total);
void setSearchProgress(SearchProgress listener);

// Registers the subcommand `search` and its options.
void addSearchCommand(CLI::App& app, SearchOptions& options);

// Runs the search: 0 when a design meets the constraints, 3 when none does (the constraint
// that excluded the most designs named), 2 a wrong option.
int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace trafoc
