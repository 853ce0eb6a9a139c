#pragma once
// The core table and the choice of a core.

#include "dialogue/flow.h"

namespace trafoc {

// Stage SelectCore: the core table screen and the choice of a core 1 to 36 (or to the rows of an
// own table). Returns StartElectricalDesign.
FlowStage selectCore(Dialogue& dialogue);

// The header rows and the 36 table rows, with the first adequate core blinking. An own table
// shows the 36 rows (or fewer, at its end) that hold that core, or its first 36 when no core is
// rated for the power; every row number of the table can be chosen.
void showCoreTable(Console& console, double secondaryPower, Language language,
                   const DesignTables& tables = builtInTables());

}  // namespace trafoc
