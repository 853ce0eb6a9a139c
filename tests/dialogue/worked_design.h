#pragma once
// The worked design as the dialogue leaves it after the results screen: 220 V primary, one
// secondary of 12 V and 1 A, core 10 ("12 005"), 1.2 T, 3.2 A/mm2, interleaved windings. The
// figures follow from the design formulas, worked out here at full precision so that the
// screens and the report round them themselves.

#include <cmath>
#include <cstring>
#include <type_traits>

#include "design/design_state.h"
#include "dialogue/flow.h"

namespace trafoc::test {

inline constexpr double kWorkedLossNumber = static_cast<double>(2.8f);
inline constexpr double kWorkedEmfFactor = static_cast<double>(4.44f);
inline constexpr double kWorkedIronFill = static_cast<double>(0.9f);
inline constexpr double kWorkedCentimetre = static_cast<double>(0.01f);
inline constexpr double kWorkedCoreLossMargin = static_cast<double>(1.1f);
inline constexpr double kWorkedField0 = static_cast<double>(0.81f);
inline constexpr double kWorkedField1 = static_cast<double>(5.296f);
inline constexpr double kWorkedField2 = static_cast<double>(6.088f);
inline constexpr double kWorkedField3 = static_cast<double>(2.409f);
inline constexpr double kWorkedPaperSheet = static_cast<double>(0.03f);
inline constexpr double kWorkedBoardSheet = static_cast<double>(0.1f);
inline constexpr double kWorkedOilPaperSheet = static_cast<double>(0.065f);

// Byte-for-byte equality of two plain records (the design types hold only doubles and views).
template <typename T>
bool sameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Core row 10 of the built-in table.
inline CoreRecord workedCore() { return {4, 4.5, 16, 12.6, 0.5, 0.7, 9, 30, 77, "12 005", 14}; }

inline void loadWorkedDesign(DesignState& d, WindingSet& w) {
    d = DesignState{};
    w = WindingSet{};
    d.frequency = 50;
    d.lossNumber = kWorkedLossNumber;
    d.secondaryPower = 12;
    d.coreNumber = 10;
    d.chosenCore = workedCore();
    d.inputPower = round3(d.secondaryPower / d.chosenCore.efficiency);  // 17.143
    d.fluxDensity = 1.2;
    d.turnsPerVolt = 10000 / (d.frequency * kWorkedEmfFactor * d.fluxDensity *
                              d.chosenCore.ironSection * kWorkedIronFill);  // 10.42709...
    d.recommendedCurrentDensity = 3.196;
    d.currentDensity = 3.2;

    w.secondaryCount = 1;
    w[0] = {220, 0.092, 2294, 0.19, 0.22, 0.587, 17, 16, kWorkedPaperSheet, 0, 0, 0, 0};
    w[1] = {12, 1, 147, 0.63, 0.69, 0.056, 4, 3, kWorkedBoardSheet, 0, 0, 0, 0};
    d.windingBuild = 7.48;
    d.availableBuild = 8.1;
    d.buildReserve = 16.889;

    for (int k = 0; k <= 1; ++k)
        w[k].dcResistance = d.chosenCore.meanTurnLength * w[k].resistancePerMetre *
                            kWorkedCentimetre * w[k].turns;  // 169.669 and 1.037
    w[1].operatingResistance =
        w[1].turns * w[0].dcResistance * w[0].current / (w[1].current * w[0].turns) +
        w[1].dcResistance;  // 2.037
    w[1].voltageDrop = w[1].current * w[1].operatingResistance;
    w[1].noLoadVoltage = w[1].voltageDrop + w[1].voltage;  // 14.037
    d.copperLoss = w[1].current * w[1].voltageDrop;
    const double b = d.fluxDensity;
    d.coreLoss = b * d.lossNumber * b * d.chosenCore.coreMass * kWorkedCoreLossMargin / 2.25;
    d.totalLoss = d.coreLoss + d.copperLoss;
    d.transformerEfficiency = d.secondaryPower * 100 / (d.totalLoss + d.secondaryPower);
    d.temperatureRise = 1080 * d.totalLoss / d.chosenCore.coolingSurface;
    d.magnetizingField =
        (-kWorkedField0 + b * kWorkedField1) - (b * kWorkedField2) * b + b * kWorkedField3 * b * b;
    d.activeNoLoadCurrent = d.coreLoss / w[0].voltage;
    d.magnetizingCurrent = d.chosenCore.magneticPathLength * d.magnetizingField / w[0].turns;
    d.noLoadCurrent = std::sqrt(d.magnetizingCurrent * d.magnetizingCurrent +
                                d.activeNoLoadCurrent * d.activeNoLoadCurrent);  // 0.00795
}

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
        s.interleaveThickness = interleaved ? kWorkedOilPaperSheet : 0;
        s.dcResistance = k;
        s.operatingResistance = 2 * k;
        s.voltageDrop = k / 8.0;
        s.noLoadVoltage = s.voltage + s.voltageDrop;
    }
}

}  // namespace trafoc::test
