#include "documents/circuit_values.h"

namespace trafoc {

CircuitValues::CircuitValues(const DesignEntries& designEntries)
    : entries(designEntries),
      evaluation(evaluateDesign(entries.request, entries.choices, entries.tables.tables)) {
    if (evaluation.fits()) working = computeWorkingFigures(evaluation, entries.working);
}

CircuitValues::CircuitValues(const CircuitValues& other)
    : entries(other.entries), evaluation(other.evaluation), working(other.working) {
    evaluation.tables = &entries.tables.tables;
}

CircuitValues& CircuitValues::operator=(const CircuitValues& other) {
    if (this != &other) {
        entries = other.entries;
        evaluation = other.evaluation;
        working = other.working;
        evaluation.tables = &entries.tables.tables;
    }
    return *this;
}

CircuitValues circuitValues(const DesignEntries& entries) { return CircuitValues(entries); }

}  // namespace trafoc
