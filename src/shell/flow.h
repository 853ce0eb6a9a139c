#pragma once
// The spine of the dialogue: the stages, the loop that runs them, the title screen, and the
// small helpers several screens share.

#include "design/design_state.h"
#include "shell/console.h"
#include "shell/printer_stream.h"

namespace trafoc {

enum class FlowStage {
    StartUp,
    TitleReturnPrompt,
    EnterSpecification,
    SelectCore,
    StartElectricalDesign,
    AskFluxDensity,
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

// Runs one stage operation and returns the stage that follows it.
FlowStage runStage(Dialogue& dialogue, FlowStage stage);

// Runs the stages from StartUp until End.
void runDialogue(Dialogue& dialogue);

FlowStage startUp(Dialogue& dialogue);
void titleReturnPrompt(Console& console);
void waitForReturn(Console& console);

// Reads single keys without echo until "a", "n" or RETURN (which counts as "a"); every other
// key, capitals included, is ignored. True for yes.
bool readYesNo(Console& console);

// floor(x * 1000 + 0.5) / 1000.
double round3(double x);

}  // namespace trafoc
