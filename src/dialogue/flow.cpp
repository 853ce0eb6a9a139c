/*
 * Drives the program as a chain of stages that share one Dialogue: runDialogue begins at StartUp,
 * and each result of runStage is the next stage to run, until End comes back. The stages hand one
 * another nothing but that return value, so whatever a later stage needs has to be left in the
 * Dialogue. The other functions serve the stages with prompts in the dialogue's language, the
 * operator's entries gathered into one value, and the time stamp.
 */
#include "dialogue/flow.h"

#include <vector>

#include "console/prompts.h"
#include "dialogue/core_selection.h"
#include "dialogue/electrical_design.h"
#include "dialogue/menu.h"
#include "dialogue/printed_report.h"
#include "dialogue/results_screen.h"
#include "dialogue/specification_entry.h"
#include "dialogue/title_screen.h"
#include "dialogue/winding_prescription.h"
#include "dialogue/window_check.h"

namespace trafoc {

// The whole order of questions: each stage names the one that follows it.
FlowStage runStage(Dialogue& dialogue, FlowStage stage) {
    // Without a default label, a compiler that checks switches over enumerations can point out a
    // stage added without a case. A value that matches no case ends the dialogue.
    switch (stage) {
        case FlowStage::StartUp:
            return startUp(dialogue);
        case FlowStage::TitleReturnPrompt:
            return titleReturnPrompt(dialogue);
        case FlowStage::EnterSpecification:
            return enterSpecification(dialogue);
        case FlowStage::SelectCore:
            return selectCore(dialogue);
        case FlowStage::StartElectricalDesign:
            return startElectricalDesign(dialogue);
        case FlowStage::AskFluxDensity:
            return askFluxDensity(dialogue);
        case FlowStage::ShowTurns:
            return showTurns(dialogue);
        case FlowStage::AskCurrentDensity:
            return askCurrentDensity(dialogue);
        case FlowStage::SizeConductors:
            return sizeConductors(dialogue);
        case FlowStage::AskInterleaving:
            return askInterleaving(dialogue);
        case FlowStage::CheckWindow:
            return checkWindow(dialogue);
        case FlowStage::ShowWindingPrescription:
            return showWindingPrescription(dialogue);
        case FlowStage::EvaluatePerformance:
            return evaluatePerformance(dialogue);
        case FlowStage::ShowResults:
            return showResults(dialogue);
        case FlowStage::MainMenu:
            return mainMenu(dialogue);
        case FlowStage::PrintReport:
            return printReport(dialogue);
        case FlowStage::End:
            return FlowStage::End;
    }
    return FlowStage::End;
}

void waitForReturn(Dialogue& dialogue) {
    // The two arguments select the console overload of the same name, so this is no recursion.
    waitForReturn(dialogue.console, say(dialogue, TextKey::ReturnPrompt));
}

void showReturnPromptAt(Dialogue& dialogue, int row, int column) {
    showReturnPromptAt(dialogue.console, row, column, say(dialogue, TextKey::ReturnPrompt));
}

void adviseAndWait(Dialogue& dialogue, std::initializer_list<TextKey> advice) {
    std::vector<std::string_view> lines;
    for (TextKey key : advice) lines.push_back(say(dialogue, key));
    adviseAndWait(dialogue.console, lines, say(dialogue, TextKey::ReturnPrompt));
}

bool readYesNo(Dialogue& dialogue) {
    // front() needs a text that is not empty: Czech gives 'a' and 'n', English 'y' and 'n'.
    return readYesNo(dialogue.console, say(dialogue, TextKey::YesKey).front(),
                     say(dialogue, TextKey::NoKey).front());
}

DesignRequest enteredRequest(const Dialogue& dialogue) {
    const WindingSet& w = dialogue.windings;
    DesignRequest request;
    request.primaryVoltage = w[0].voltage;
    request.secondaryCount = w.secondaryCount;
    request.frequency = dialogue.design.frequency;
    request.lossNumber = dialogue.design.lossNumber;
    // Winding 0 is the primary, so the secondaries move down by one: with three of them, w[1] to
    // w[3] fill secondaries[0] to secondaries[2].
    for (int k = 1; k <= w.lastIndex(); ++k)
        request.secondaries[static_cast<std::size_t>(k - 1)] = {w[k].voltage, w[k].current};
    return request;
}

DesignChoices enteredChoices(const Dialogue& dialogue) {
    const DesignState& d = dialogue.design;
    // Filled by position: the order must follow the members of DesignChoices, and the two
    // densities swapped would still compile.
    return {d.coreNumber, d.fluxDensity, d.currentDensity, dialogue.interleaved};
}

StampedTime readStamp(Clock& clock) {
    // One reading supplies both date and time, so they cannot fall on either side of midnight.
    const ClockReading reading = clock.now();
    return roundToSecond({reading.year, reading.month, reading.day, reading.secondsOfDay});
}

void runDialogue(Dialogue& dialogue) {
    FlowStage stage = FlowStage::StartUp;
    while (stage != FlowStage::End) stage = runStage(dialogue, stage);
}

}  // namespace trafoc
