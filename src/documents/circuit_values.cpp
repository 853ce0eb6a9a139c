/*
 * Evaluates the entries and derives the working figures from that evaluation only if the design
 * fits; otherwise working stays empty, so test it before use.
 */
#include "documents/circuit_values.h"

namespace trafoc {

CircuitValues circuitValues(const DesignEntries& entries, const WorkingConditions& conditions) {
    CircuitValues values{entries,
                         evaluateDesign(entries.request, entries.choices, entries.tables.tables),
                         std::nullopt};
    if (values.evaluation.fits())
        values.working = computeWorkingFigures(values.evaluation, conditions);
    return values;
}

}  // namespace trafoc
