#include "shell/flow.h"

#include <cmath>

#include "design/core_selection.h"
#include "design/electrical_design.h"
#include "design/performance_evaluation.h"
#include "design/specification_entry.h"
#include "output/printed_report.h"
#include "output/results_screen.h"
#include "output/winding_prescription.h"
#include "shell/menu.h"

namespace trafoc {

FlowStage runStage(Dialogue& dialogue, FlowStage stage) {
    switch (stage) {
        case FlowStage::StartUp: return startUp(dialogue);
        case FlowStage::TitleReturnPrompt:
            titleReturnPrompt(dialogue.console);
            return FlowStage::EnterSpecification;
        case FlowStage::EnterSpecification: return enterSpecification(dialogue);
        case FlowStage::SelectCore: return selectCore(dialogue);
        case FlowStage::StartElectricalDesign: return startElectricalDesign(dialogue);
        case FlowStage::AskFluxDensity: return askFluxDensity(dialogue);
        case FlowStage::ShowWindingPrescription: return showWindingPrescription(dialogue);
        case FlowStage::EvaluatePerformance: return evaluatePerformance(dialogue);
        case FlowStage::ShowResults: return showResults(dialogue);
        case FlowStage::MainMenu: return mainMenu(dialogue);
        case FlowStage::PrintReport: return printReport(dialogue);
        case FlowStage::End: return FlowStage::End;
    }
    return FlowStage::End;
}

void runDialogue(Dialogue& dialogue) {
    FlowStage stage = FlowStage::StartUp;
    while (stage != FlowStage::End) stage = runStage(dialogue, stage);
}

FlowStage startUp(Dialogue&) { return FlowStage::EnterSpecification; }
void titleReturnPrompt(Console&) {}
void waitForReturn(Console&) {}

double round3(double x) { return std::floor(x * 1000 + 0.5) / 1000; }

}  // namespace trafoc
