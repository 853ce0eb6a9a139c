#pragma once
// The worked design (support/worked_design.h) loaded into a dialogue, and the same design with
// up to seven made-up secondaries for the screens that grow with the count.

#include "dialogue/flow.h"
#include "support/worked_design.h"

namespace trafoc::test {

inline void loadWorkedDesign(Dialogue& dialogue) {
    loadWorkedDesign(dialogue.design, dialogue.windings);
}

// The worked design with `count` secondaries (the count may have a fraction): secondaries from 2
// on are made up, the even ones on two layers with 0.065 mm sheets, the odd ones on one layer
// without interleaves, each with its own voltage, current and turns.
inline void loadDesignWithSecondaries(Dialogue& dialogue, double count) {
    loadWorkedDesign(dialogue);
    WindingSet& w = dialogue.windings;
    w.secondaryCount = count;
    for (int k = 2; k <= kMaxSecondaries; ++k) {
        Winding& s = w[k];
        s = w[1];
        s.voltage = 5 * k;
        s.current = k / 4.0;
        s.turns = 60 * k;
        const bool interleaved = k % 2 == 0;
        s.wireDiameter = interleaved ? 0.45 : 1.0;
        s.layers = interleaved ? 2 : 1;
        s.interleaveCount = interleaved ? 1 : 0;
        s.interleaveThickness = interleaved ? 0.064999997615814209 : 0;  // 0.065 mm paper
        s.dcResistance = k;
        s.operatingResistance = 2 * k;
        s.voltageDrop = k / 8.0;
        s.noLoadVoltage = s.voltage + s.voltageDrop;
    }
}

}  // namespace trafoc::test
