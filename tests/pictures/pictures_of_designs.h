#pragma once
// The designs the picture tests draw: the worked design (220 V; 12 V 1 A; core 10; 1.2 T;
// 3.2 A/mm2; interleaved), the same on core 9 whose window is too small, sweeps and a search's
// best designs.

#include <vector>

#include "design/evaluation.h"
#include "documents/design_file.h"
#include "pictures/search_plot.h"
#include "pictures/sweep_plot.h"

namespace trafoc::test {

inline DesignEntries workedEntries(double core = 10, bool interleaved = true) {
    DesignEntries entries;
    entries.request.primaryVoltage = 220;
    entries.request.secondaryCount = 1;
    entries.request.secondaries[0] = {12, 1};
    entries.choices = {core, 1.2, 3.2, interleaved};
    return entries;
}

// The flux density of the worked design from 0.5 T to 1.7 T in steps of 0.05 T: refused
// below 1.1 T (window), above 1.2 T (current density), above 1.6 T (flux density).
inline std::vector<SweepSample> fluxSweep() {
    std::vector<SweepSample> samples;
    DesignEntries entries = workedEntries();
    for (int i = 0; i <= 24; ++i) {
        entries.choices.fluxDensity = (50 + 5 * i) / 100.0;
        samples.push_back(
            {entries.choices.fluxDensity, evaluateDesign(entries.request, entries.choices)});
    }
    return samples;
}

// The designs of cores 12 to 20 at 1.2 T and the recommended current density, best first by
// total loss.
inline std::vector<SearchPlotDesign> searchDesigns() {
    std::vector<SearchPlotDesign> designs;
    for (int core = 12; core <= 20; ++core) {
        DesignEntries entries = workedEntries(core);
        entries.choices.currentDensity.reset();
        const Evaluation e = evaluateDesign(entries.request, entries.choices);
        if (e.fits()) designs.push_back({entries.choices, e});
    }
    std::sort(designs.begin(), designs.end(), [](const auto& a, const auto& b) {
        return a.evaluation.design.totalLoss < b.evaluation.design.totalLoss;
    });
    return designs;
}

}  // namespace trafoc::test
