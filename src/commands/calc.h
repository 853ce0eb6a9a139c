#pragma once
// `trafoc calc`: one design through the engine, nothing interactive.

#include <iosfwd>
#include <string>

#include "commands/picture_output.h"
#include "commands/table_options.h"
#include "documents/command_values.h"

namespace CLI {
class App;
}

namespace trafoc {

struct CalcOptions {
    WindingOptions windings;
    std::string core = "auto";                   // --core N|auto
    std::string flux;                            // --flux T (required without --design)
    std::string currentDensity = "recommended";  // --current-density A/mm2|recommended
    std::string interleave = "yes";              // --interleave yes|no
    std::string design;                          // --design FILE|- (instead of the above)
    std::string format = "text";                 // --format text|json|svg|pdf|png
    PictureOptions pictures;                     // -o FILE, --picture FILE
    TableOptions tables;            // --core-table, --wire-table, --frequency, --loss-number
    std::istream* input = nullptr;  // where --design - reads; null: the standard input
};

// Registers the subcommand `calc` and its options.
void addCalcCommand(CLI::App& app, CalcOptions& options);

// Evaluates the design: 0 it fits, 3 refused by a rule, 2 a wrong option or design file.
int runCalc(const CalcOptions& options, std::ostream& out, std::ostream& err);

}  // namespace trafoc
