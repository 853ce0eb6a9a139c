#pragma once
// The text the subcommands show of a design: numbers as the dialogue shows them, the summary
// laid out like the printed report, the one line that names a refusal, and the keys that take
// the dialogue to the same design.

#include <iosfwd>
#include <string>

#include "design/evaluation.h"
#include "dialogue/texts.h"
#include "documents/design_file.h"

namespace trafoc {

// A figure as the screens and the report show it: rounded to thousandths, three decimals.
std::string shownNumber(double value);

// A number in the fewest digits that read back as the same number ("1.2", "3.196", "1e-05").
std::string exactNumber(double value);

// The summary of a design that fits: the core, the windings table (voltage, current, turns,
// wire), the no-load table (no-load voltage, resistances), the layers and interleaves, and the
// results with their units and the window reserve.
void writeDesignText(std::ostream& out, const DesignEntries& entries, const Evaluation& e);

// One line (without its end) that names the rule refusing a design and its figures.
std::string refusalMessage(const DesignEntries& entries, const Evaluation& e);

// The keystrokes, as a key script for `trafoc --keys`, that take the dialogue (in `language`)
// from its start to the results screen of this design (e as evaluated for the entries, and
// fitting).
std::string dialogueKeys(const DesignEntries& entries, const Evaluation& e,
                         Language language = Language::Czech);

// Whether the design is made as the dialogue makes it unless told otherwise: the built-in
// tables, 50 Hz and the iron's 2.8 W/kg.
bool dialogueCanDesign(const DesignEntries& entries);

// For a design the dialogue cannot make: the lines (without the last end of line) that name the
// frequency, the loss number and the tables it is made with, and that the efficiency factor and
// the temperature-rise model are the core table's. Empty otherwise.
std::string designBasisText(const DesignEntries& entries);

// The note a search gives with the keys of designs made with own tables or for other mains.
inline constexpr const char* kDialogueKeysNeedTheOptions =
    "the keys give these designs in the dialogue run with the same --core-table, --wire-table, "
    "--frequency and --loss-number";

// The material of winding k's interleave sheets in English ("paper K30, 0.03 mm").
std::string interleaveMaterial(const Winding& winding);

}  // namespace trafoc
