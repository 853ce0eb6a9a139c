#pragma once
// What the SPICE model and the MAS document of a design are made of: its entries, the
// method's evaluation and, for a design that fits, the second look at it (working temperature,
// the resistances there, the leakage of every pair of windings, the magnetising inductance and
// the core-loss resistance), gathered once so that both writers read the same values.

#include <optional>

#include "design/working_figures.h"
#include "documents/design_file.h"

namespace trafoc {

struct CircuitValues {
    DesignEntries entries;
    Evaluation evaluation;
    std::optional<WorkingFigures> working;  // for a design that fits
};

// The design of the entries evaluated, with its second look under these conditions where it
// fits. The evaluation reads the tables of `entries`, which must outlive the values.
CircuitValues circuitValues(const DesignEntries& entries, const WorkingConditions& conditions = {});

}  // namespace trafoc
