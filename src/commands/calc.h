#pragma once
// `trafoc calc`: one design through the engine, nothing interactive.

#include <iosfwd>
#include <string>

#include "commands/command_result.h"
#include "commands/picture_output.h"
#include "commands/sheet_output.h"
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
    std::string format;  // --format text|json|svg|pdf|png|spice|mas|sheet; empty: from -o FILE
    std::string spiceTemperature = "working";  // --spice-temperature working|cold
    std::string spiceName;                     // --spice-name NAME
    PictureOptions pictures;                   // -o FILE, --picture FILE
    SheetOptions sheet;                        // --title, --language, --paper
    TableOptions tables;   // --core-table, --wire-table, --frequency, --loss-number
    WorkingTexts working;  // --ambient, --thermal-class, --max-temperature, --mains-tolerance
    std::istream* input = nullptr;  // where --design - reads; null: the standard input
};

// Registers the subcommand `calc` and its options.
void addCalcCommand(CLI::App& app, CalcOptions& options);

// Evaluates the design: 0 it fits, 3 refused by a rule, 2 a wrong option or design file. A
// refusal is said through `voice` before a picture beside the design is written.
CommandResult runCalc(const CalcOptions& options, std::ostream& out, const CommandVoice& voice);

}  // namespace trafoc
