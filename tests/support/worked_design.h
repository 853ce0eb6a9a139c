#pragma once
// The worked design: primary 220 V at 50 Hz, one secondary of 12 V and 1 A (12 W), core 10
// ("12 005"), 1.2 T, 3.2 A/mm2, interleaved windings. Two stages of it: as the winding entry and
// the core selection hand it to the electrical design, and as the dialogue holds it after the
// results screen. The figures of the finished design were printed once from a run of the
// dialogue to 17 significant digits and are kept here as literals, so that the screens and the
// report are tested against fixed values and not against a second copy of the formulas. Only the
// engine's headers are needed: the engine's own tests use it too.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "design/design_state.h"
#include "design/electrical_design.h"
#include "tables/core_table.h"

namespace trafoc::test {

// Byte-for-byte equality of two plain records (the design types hold only doubles and views).
template <typename T>
bool sameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Primary 220 V at 50 Hz; one secondary of 12 V and 1 A (12 W); the given core of the table.
inline void specifyWorkedDesign(DesignState& design, WindingSet& windings, int core = 10) {
    design = DesignState{};
    windings = WindingSet{};
    design.frequency = 50;
    design.lossNumber = 2.7999999523162842;  // 2.8 in single precision
    design.secondaryPower = 12;
    design.coreNumber = core;
    design.chosenCore = coreRow(core);
    windings.secondaryCount = 1;
    windings[0].voltage = 220;
    windings[1].voltage = 12;
    windings[1].current = 1;
}

// The worked windings on a core, designed through the wire sizing at 1.2 T with the given current
// density.
inline void designThroughWires(DesignState& d, WindingSet& w, int core, double currentDensity) {
    specifyWorkedDesign(d, w, core);
    estimateInputPower(d);
    d.fluxDensity = 1.2;
    calculateTurns(d, w);
    recommendCurrentDensity(d);
    d.currentDensity = currentDensity;
    ASSERT_EQ(sizeWindings(d, w), -1);
}

// Core row 10 of the built-in table.
inline CoreRecord workedCore() {
    return {4, 4.5, 16, 12.6, 0.5, 0.69999999999999996, 9, 30, 77, "12 005", 14};
}

// The worked design as the dialogue leaves it after the results screen, every figure as the
// dialogue computed it.
inline void loadWorkedDesign(DesignState& d, WindingSet& w) {
    d = DesignState{};
    w = WindingSet{};
    d.frequency = 50;
    d.lossNumber = 2.7999999523162842;
    d.secondaryPower = 12;
    d.coreNumber = 10;
    d.chosenCore = workedCore();
    d.inputPower = 17.143000000000001;
    d.coreLoss = 0.9856000045776363;
    d.fluxDensity = 1.2;
    d.turnsPerVolt = 10.427093902271677;
    d.lossFraction = 0.15000291664236132;
    d.secondaryTurnsFactor = 1.1764746251243867;
    d.recommendedCurrentDensity = 3.1960000000000002;
    d.currentDensity = 3.2000000000000002;
    d.requiredDiameter = 0.63168920097808989;
    d.windingBuild = 7.4799999967217445;
    d.availableBuild = 8.0999997854232788;
    d.buildReserve = 16.888999999999999;
    d.copperLoss = 2.0374940424584582;
    d.totalLoss = 3.0230940470360945;
    d.transformerEfficiency = 79.877021087859589;
    d.temperatureRise = 42.401838581804959;
    d.magnetizingField = 0.94123212194442729;
    d.activeNoLoadCurrent = 0.0044800000208074378;
    d.magnetizingCurrent = 0.0065648273544511061;
    d.noLoadCurrent = 0.0079477895279243607;

    w.secondaryCount = 1;
    // voltage, current, turns, wire, insulated, ohm/m, layers, sheets, sheet thickness,
    // DC resistance, operating resistance, drop, no-load voltage
    w[0] = {220,
            0.091999999999999998,
            2294,
            0.19,
            0.22,
            0.58699999999999997,
            17,
            16,
            0.029999999329447746,
            169.66882420760615,
            0,
            0,
            0};
    w[1] = {12,
            1,
            147,
            0.63,
            0.68999999999999995,
            0.056000000000000001,
            4,
            3,
            0.10000000149011612,
            1.0372319768160583,
            2.0374940424584582,
            2.0374940424584582,
            14.037494042458459};
}

}  // namespace trafoc::test
