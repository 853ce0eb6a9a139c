#pragma once
// The second look at a design in words and as JSON: the working temperature and the figures
// there, high mains, leakage and short-circuit voltages, the circuit model's values, what to
// order, and the warnings of a design that runs too hot.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "design/evaluation.h"
#include "design/working_figures.h"

namespace trafoc {

// The limit as given: "class B, 120 C", "120 C", "none".
std::string temperatureLimitText(const TemperatureLimit& limit);

// One plain line for each warning of the figures (empty when there is none).
std::vector<std::string> workingWarnings(const WorkingFigures& figures);

// The "working" block of a design document: every figure with its unit in the key's
// documentation (temperatures in °C, rises in K, losses in W, shares in %, resistances in ohm,
// inductances in H, lengths in m, masses in kg).
nlohmann::ordered_json workingDocument(const WorkingFigures& figures);

// The conditions as the "choices" of a design document hold them: "ambient" [°C],
// "thermalClass" ("A" to "H") or "maxTemperature" ([°C] or "none"), "mainsTolerance" [%].
void addWorkingChoices(nlohmann::ordered_json& choices, const WorkingConditions& conditions);

// The text calc shows after the method's figures: the design at its working temperature, at
// high mains, its leakage, the circuit model's values, what to order, and the warnings.
std::string workingText(const Evaluation& fitting, const WorkingFigures& figures);

}  // namespace trafoc
