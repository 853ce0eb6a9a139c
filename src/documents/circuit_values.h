#pragma once
// What the SPICE model and the MAS document of a design are made of: its entries, the
// method's evaluation and, for a design that fits, the second look at it (working temperature,
// the resistances there, the leakage of every pair of windings, the magnetising inductance and
// the core-loss resistance), gathered once so that both writers read the same values.

#include <optional>

#include "design/working_figures.h"
#include "documents/design_file.h"

namespace trafoc {

// The evaluation is always made with the tables of these entries, so that it stays valid
// however the values are copied or moved.
struct CircuitValues {
    DesignEntries entries;
    Evaluation evaluation;
    std::optional<WorkingFigures> working;  // for a design that fits

    explicit CircuitValues(const DesignEntries& designEntries);
    CircuitValues(const CircuitValues& other);
    CircuitValues& operator=(const CircuitValues& other);
};

// The design of the entries evaluated, with its second look under the entries' working
// conditions (ambient, limit, mains tolerance) where it fits.
CircuitValues circuitValues(const DesignEntries& entries);

}  // namespace trafoc
