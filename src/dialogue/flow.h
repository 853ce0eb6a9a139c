#pragma once
// The spine of the dialogue: the stages in the order the operator meets them, the one design
// they work on, and the loop that runs them.

#include "console/console.h"
#include "console/printer_stream.h"
#include "design/date_time_text.h"
#include "design/design_state.h"

namespace trafoc {

enum class FlowStage {
    StartUp,
    TitleReturnPrompt,
    EnterSpecification,
    SelectCore,
    StartElectricalDesign,
    AskFluxDensity,
    ShowTurns,
    AskCurrentDensity,
    SizeConductors,
    AskInterleaving,
    CheckWindow,
    ShowWindingPrescription,
    EvaluatePerformance,
    ShowResults,
    MainMenu,
    PrintReport,
    End,
};

// Everything one run of the program works on: the console, the clock, the printer target,
// and the single design.
struct Dialogue {
    Console& console;
    Clock& clock;
    ByteSink& printer;
    DesignState design{};
    WindingSet windings{};
};

// The moment the design is stamped with: the clock read now, to the nearest second.
StampedTime readStamp(Clock& clock);

// Runs one stage operation and returns the stage that follows it.
FlowStage runStage(Dialogue& dialogue, FlowStage stage);

// Runs the stages from StartUp until End.
void runDialogue(Dialogue& dialogue);

}  // namespace trafoc
