#pragma once
// The ten result lines of the results screen and of the printed report, in their order.

#include "design/design_state.h"
#include "dialogue/texts.h"

namespace trafoc {

struct ResultLine {
    Text label;
    double DesignState::*quantity;
    Text unit;
};

// The Czech current density's label ends in a blank: the report prints it before the value's
// tab.
inline constexpr ResultLine kResultLines[] = {
    {Text::LossNumber, &DesignState::lossNumber, Text::UnitLossNumber},
    {Text::FluxDensity, &DesignState::fluxDensity, Text::UnitFluxDensity},
    {Text::CurrentDensity, &DesignState::currentDensity, Text::UnitCurrentDensity},
    {Text::TurnsPerVolt, &DesignState::turnsPerVolt, Text::UnitTurnsPerVolt},
    {Text::CoreLoss, &DesignState::coreLoss, Text::UnitWatt},
    {Text::CopperLoss, &DesignState::copperLoss, Text::UnitWatt},
    {Text::Efficiency, &DesignState::transformerEfficiency, Text::UnitPercent},
    {Text::TemperatureRise, &DesignState::temperatureRise, Text::UnitTemperatureRise},
    {Text::NoLoadCurrent, &DesignState::noLoadCurrent, Text::UnitAmpere},
    {Text::InputPower, &DesignState::inputPower, Text::UnitWatt},
};

}  // namespace trafoc
