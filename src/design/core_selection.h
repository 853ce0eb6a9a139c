#pragma once
#include "shell/flow.h"

namespace trafoc {

// The number (1 to 36) of the first core in the table whose rated power reaches the secondary
// power, or 0 when none does.
int firstAdequateCore(double secondaryPower);

// The table row an entered core number picks: the entry rounded to the nearest whole number,
// a value exactly halfway going to the even neighbour; 0 when the entry lies outside 1 to 36.
int coreRowForEntry(double entry);

// The core table screen and the choice of a core 1 to 36.
FlowStage selectCore(Dialogue& dialogue);

// The header rows and the 36 table rows, with the first adequate core blinking.
void showCoreTable(Console& console, double secondaryPower);

}  // namespace trafoc
