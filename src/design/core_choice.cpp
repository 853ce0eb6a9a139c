/*
 * Finds a row of the core table in two ways, by the first rated power that reaches a load or by an
 * entered number. Rows count from 1, which leaves 0 free to mean that no row was found.
 */
#include "design/core_choice.h"

#include <cmath>

#include "tables/core_table.h"

namespace trafoc {

int firstAdequateCore(double secondaryPower, const DesignTables& tables) {
    for (int r = 1; r <= tables.coreCount(); ++r) {
        if (secondaryPower <= tables.core(r).ratedPower) return r;
    }
    return 0;
}

int coreRowForEntry(double entry, int rowCount) {
    if (!(entry >= 1 && entry <= rowCount)) return 0;
    // Explicit round-half-to-even, independent of the floating-point rounding mode.
    double whole = std::floor(entry);
    double fraction = entry - whole;  // exact for numbers of this size
    int row = static_cast<int>(whole);
    // With 36 rows, 2.5 stays at 2 and 3.5 goes to 4, while 36.2 has already been turned away
    // above.
    if (fraction > 0.5 || (fraction == 0.5 && row % 2 != 0)) ++row;
    return row;
}

bool chooseCore(DesignState& design, double entry, const DesignTables& tables) {
    const int row = coreRowForEntry(entry, tables.coreCount());
    if (row == 0) return false;
    design.coreNumber = entry;
    design.chosenCore = tables.core(row);
    return true;
}

}  // namespace trafoc
