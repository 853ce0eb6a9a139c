#pragma once
// Which core of the table a design uses: the one the table marks for a secondary power, and the
// row an entered core number picks.

#include "design/design_state.h"
#include "tables/design_tables.h"

namespace trafoc {

// The number (1 to 36, or to the rows of an own table) of the first core in the table whose
// rated power reaches the secondary power, or 0 when none does.
int firstAdequateCore(double secondaryPower, const DesignTables& tables = builtInTables());

// The table row an entered core number picks: the entry rounded to the nearest whole number,
// a value exactly halfway going to the even neighbour; 0 when the entry lies outside 1 to the
// number of rows (36 in the built-in table).
int coreRowForEntry(double entry, int rowCount = kCoreCount);

// Takes the core an entry picks into the design (the entry kept as typed); false, with the
// design unchanged, when the entry picks no row.
bool chooseCore(DesignState& design, double entry, const DesignTables& tables = builtInTables());

}  // namespace trafoc
