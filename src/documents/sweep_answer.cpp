#include "documents/sweep_answer.h"

#include "documents/design_text.h"

namespace trafoc {

void writeSweepCsvHeader(std::ostream& out, bool varyFlux) {
    out << (varyFlux ? "fluxDensity" : "currentDensity")
        << ",transformerEfficiency,temperatureRise,coreLoss,copperLoss,buildReserve,missingShare,"
           "status\n";
}

void writeSweepCsvRow(std::ostream& out, const SweepSample& p) {
    const Evaluation& e = p.evaluation;
    const DesignState& d = e.design;
    if (p.value) out << exactNumber(*p.value);
    out << ',';
    if (e.fits()) {
        out << exactNumber(d.transformerEfficiency) << ',' << exactNumber(d.temperatureRise) << ','
            << exactNumber(d.coreLoss) << ',' << exactNumber(d.copperLoss) << ','
            << exactNumber(d.buildReserve) << ',';
    } else {
        out << ",,,,,";
    }
    if (e.refusal == Refusal::WindowTooSmall) out << exactNumber(e.missingShare);
    out << ',' << refusalName(e.refusal) << '\n';
}

}  // namespace trafoc
