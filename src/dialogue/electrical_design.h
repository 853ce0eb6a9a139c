#pragma once
// The screen of the electrical design, one stage a question: input power, flux density, turns,
// current density and the wires. Each stage goes on where the one before left the screen.

#include "dialogue/flow.h"

namespace trafoc {

// Stage StartElectricalDesign: input power, the core-loss estimate and the first line of the
// design screen. Returns AskFluxDensity (TitleReturnPrompt when there is no secondary power).
FlowStage startElectricalDesign(Dialogue& dialogue);

// Stage AskFluxDensity: flux-density questions, starting on the line the cursor stands on,
// until one is accepted; stores it in the design. Returns ShowTurns.
FlowStage askFluxDensity(Dialogue& dialogue);

// Stage ShowTurns: turns per volt and turns. Returns AskCurrentDensity, or EnterSpecification
// when the windings cannot be wound.
FlowStage showTurns(Dialogue& dialogue);

// Stage AskCurrentDensity: recommended and chosen current density. Returns SizeConductors, or
// AskFluxDensity when no current density can be taken at this flux density.
FlowStage askCurrentDensity(Dialogue& dialogue);

// Stage SizeConductors: primary current, wire diameters and layers, then the RETURN wait.
// Returns AskInterleaving, or StartUp after the overload warning.
FlowStage sizeConductors(Dialogue& dialogue);

// The message for a winding whose values leave the range of the calculation, with the RETURN
// wait; the dialogue then goes back to the entry of the windings.
void showOutOfRange(Dialogue& dialogue, int windingNumber);

}  // namespace trafoc
