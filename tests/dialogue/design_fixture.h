#pragma once
// A design as the winding entry and the core selection hand it to the electrical design, and a
// helper that writes the expected text of a screen row from pieces at fixed columns.

#include <string>
#include <utility>
#include <vector>

#include "design/design_state.h"
#include "tables/core_table.h"

namespace trafoc::test {

// Primary 220 V at 50 Hz; one secondary of 12 V and 1 A (12 W); the given core of the table.
inline void specifyWorkedDesign(DesignState& design, WindingSet& windings, int core = 10) {
    design = DesignState{};
    windings = WindingSet{};
    design.frequency = 50;
    design.lossNumber = static_cast<double>(2.8f);
    design.secondaryPower = 12;
    design.coreNumber = core;
    design.chosenCore = coreRow(core);
    windings.secondaryCount = 1;
    windings[0].voltage = 220;
    windings[1].voltage = 12;
    windings[1].current = 1;
}

// A row of the screen as rowText gives it: each piece starts at its column (from 1), blanks in
// between, trailing blanks removed.
inline std::string rowOf(std::vector<std::pair<int, std::string>> pieces) {
    std::string row;
    for (const auto& [column, text] : pieces) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (row.size() < at) row.resize(at, ' ');
        row.replace(at, text.size(), text);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

}  // namespace trafoc::test
