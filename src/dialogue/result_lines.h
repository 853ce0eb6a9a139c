#pragma once
// The ten result lines of the results screen and of the printed report, in their order.

#include "design/design_state.h"
#include "dialogue/texts.h"

namespace trafoc {

struct ResultLine {
    TextKey label;
    double DesignState::*quantity;
    TextKey unit;
};

// The Czech current density's label ends in a blank: the report prints it before the value's
// tab.
inline constexpr ResultLine kResultLines[] = {
    {TextKey::LossNumber, &DesignState::lossNumber, TextKey::UnitLossNumber},
    {TextKey::FluxDensity, &DesignState::fluxDensity, TextKey::UnitFluxDensity},
    {TextKey::CurrentDensity, &DesignState::currentDensity, TextKey::UnitCurrentDensity},
    {TextKey::TurnsPerVolt, &DesignState::turnsPerVolt, TextKey::UnitTurnsPerVolt},
    {TextKey::CoreLoss, &DesignState::coreLoss, TextKey::UnitWatt},
    {TextKey::CopperLoss, &DesignState::copperLoss, TextKey::UnitWatt},
    {TextKey::Efficiency, &DesignState::transformerEfficiency, TextKey::UnitPercent},
    {TextKey::TemperatureRise, &DesignState::temperatureRise, TextKey::UnitTemperatureRise},
    {TextKey::NoLoadCurrent, &DesignState::noLoadCurrent, TextKey::UnitAmpere},
    {TextKey::InputPower, &DesignState::inputPower, TextKey::UnitWatt},
};

}  // namespace trafoc
