#pragma once
// The ten result lines of the results screen and of the printed report, in their order.

#include <string_view>

#include "design/design_state.h"

namespace trafoc {

struct ResultLine {
    std::string_view label;
    double DesignState::*quantity;
    std::string_view unit;
};

// The current density's label ends in a blank: the report prints it before the value's tab.
inline constexpr ResultLine kResultLines[] = {
    {"Ztratove cislo", &DesignState::lossNumber, "W/kg"},
    {"Syceni jadra", &DesignState::fluxDensity, "T"},
    {"Str.proud.hustota ", &DesignState::currentDensity, "A/mm2"},
    {"Pocet zav. na 1 V", &DesignState::turnsPerVolt, "zav"},
    {"Ztraty v jadru", &DesignState::coreLoss, "W"},
    {"Ztraty ve vinuti", &DesignState::copperLoss, "W"},
    {"Ucinnost trafa", &DesignState::transformerEfficiency, "%"},
    {"Otepleni trafa", &DesignState::temperatureRise, "'C"},
    {"Proud naprazdno", &DesignState::noLoadCurrent, "A"},
    {"Prikon ze site", &DesignState::inputPower, "W"},
};

}  // namespace trafoc
