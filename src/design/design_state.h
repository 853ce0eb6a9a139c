#pragma once
// The design in memory: the scalar quantities and the eight windings.

#include <array>
#include <cmath>

#include "tables/core_table.h"

namespace trafoc {

struct Winding {
    double voltage = 0;  // V
    double current = 0;  // A
    double turns = 0;
    double wireDiameter = 0;        // mm, bare copper
    double insulatedDiameter = 0;   // mm, over enamel
    double resistancePerMetre = 0;  // ohm/m
    double layers = 0;
    double interleaveCount = 0;
    double interleaveThickness = 0;  // mm
    double dcResistance = 0;         // ohm
    double operatingResistance = 0;  // ohm
    double voltageDrop = 0;          // V
    double noLoadVoltage = 0;        // V
    bool operator==(const Winding&) const = default;
};

inline constexpr int kMaxSecondaries = 7;

struct WindingSet {
    // Index 0 is the primary, 1 to 7 the secondaries.
    std::array<Winding, kMaxSecondaries + 1> winding{};
    // The count as entered (1 to 7, possibly with a fraction).
    double secondaryCount = 0;

    // The highest winding index the loops reach: the whole part of the count.
    int lastIndex() const {
        if (!(secondaryCount >= 0)) return 0;
        if (secondaryCount >= kMaxSecondaries) return kMaxSecondaries;
        return static_cast<int>(std::floor(secondaryCount));
    }

    Winding& operator[](int k) { return winding[static_cast<std::size_t>(k)]; }
    const Winding& operator[](int k) const { return winding[static_cast<std::size_t>(k)]; }
    bool operator==(const WindingSet&) const = default;
};

// floor(x * 1000 + 0.5) / 1000: halfway values go up, towards plus infinity, for negative
// values too. A value so large that its thousandths overflow is returned unchanged.
inline double round3(double x) {
    // A value so large that its thousandths overflow has no fraction left to round.
    const double thousandths = x * 1000;
    if (!std::isfinite(thousandths)) return x;
    return std::floor(thousandths + 0.5) / 1000;
}

struct DesignState {
    double frequency = 0;   // Hz
    double lossNumber = 0;  // W/kg
    double secondaryPower = 0;
    double coreNumber = 0;  // as entered
    CoreRecord chosenCore{};
    double inputPower = 0;
    double coreLoss = 0;
    double fluxDensity = 0;
    double turnsPerVolt = 0;
    double lossFraction = 0;
    double secondaryTurnsFactor = 0;
    double recommendedCurrentDensity = 0;
    double currentDensity = 0;
    double requiredDiameter = 0;
    double windingBuild = 0;
    double availableBuild = 0;
    double buildReserve = 0;
    double copperLoss = 0;
    double totalLoss = 0;
    double transformerEfficiency = 0;
    double temperatureRise = 0;
    double magnetizingField = 0;
    double activeNoLoadCurrent = 0;
    double magnetizingCurrent = 0;
    double noLoadCurrent = 0;
    bool operator==(const DesignState&) const = default;
};

// Every quantity of a winding and of the design by its name, in the order declared: for
// design files and for checks that walk all of them.
struct WindingQuantity {
    const char* name;
    double Winding::*member;
};
inline constexpr WindingQuantity kWindingQuantities[] = {
    {"voltage", &Winding::voltage},
    {"current", &Winding::current},
    {"turns", &Winding::turns},
    {"wireDiameter", &Winding::wireDiameter},
    {"insulatedDiameter", &Winding::insulatedDiameter},
    {"resistancePerMetre", &Winding::resistancePerMetre},
    {"layers", &Winding::layers},
    {"interleaveCount", &Winding::interleaveCount},
    {"interleaveThickness", &Winding::interleaveThickness},
    {"dcResistance", &Winding::dcResistance},
    {"operatingResistance", &Winding::operatingResistance},
    {"voltageDrop", &Winding::voltageDrop},
    {"noLoadVoltage", &Winding::noLoadVoltage},
};

struct DesignQuantity {
    const char* name;
    double DesignState::*member;
};
inline constexpr DesignQuantity kDesignQuantities[] = {
    {"frequency", &DesignState::frequency},
    {"lossNumber", &DesignState::lossNumber},
    {"secondaryPower", &DesignState::secondaryPower},
    {"coreNumber", &DesignState::coreNumber},
    {"inputPower", &DesignState::inputPower},
    {"coreLoss", &DesignState::coreLoss},
    {"fluxDensity", &DesignState::fluxDensity},
    {"turnsPerVolt", &DesignState::turnsPerVolt},
    {"lossFraction", &DesignState::lossFraction},
    {"secondaryTurnsFactor", &DesignState::secondaryTurnsFactor},
    {"recommendedCurrentDensity", &DesignState::recommendedCurrentDensity},
    {"currentDensity", &DesignState::currentDensity},
    {"requiredDiameter", &DesignState::requiredDiameter},
    {"windingBuild", &DesignState::windingBuild},
    {"availableBuild", &DesignState::availableBuild},
    {"buildReserve", &DesignState::buildReserve},
    {"copperLoss", &DesignState::copperLoss},
    {"totalLoss", &DesignState::totalLoss},
    {"transformerEfficiency", &DesignState::transformerEfficiency},
    {"temperatureRise", &DesignState::temperatureRise},
    {"magnetizingField", &DesignState::magnetizingField},
    {"activeNoLoadCurrent", &DesignState::activeNoLoadCurrent},
    {"magnetizingCurrent", &DesignState::magnetizingCurrent},
    {"noLoadCurrent", &DesignState::noLoadCurrent},
};

}  // namespace trafoc
