#include "dialogue/window_check.h"

#include "console/colours.h"
#include "console/prompts.h"
#include "design/evaluation.h"
#include "design/performance_evaluation.h"
#include "design/winding_buildup.h"
#include "dialogue/electrical_design.h"

namespace trafoc {

FlowStage askInterleaving(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.clearScreen();
    console.setColours(colour::kYellow, colour::kBlack);
    console.endLine();
    console.endLine();
    console.printText(say(dialogue, TextKey::AskInterleaves));
    const bool interleaved = readYesNo(dialogue);
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, interleaved ? TextKey::YesWord : TextKey::NoWord));
    console.endLine();
    dialogue.interleaved = interleaved;
    if (!interleaved) removeInterleaves(dialogue.windings);
    return FlowStage::CheckWindow;
}

namespace {

// The window is too small: the core and the missing share, then either the advice of a larger
// core (SelectCore) or, when no core of the table could carry these windings at any flux
// density and current density, the advice to change them (EnterSpecification).
FlowStage showWindowTooSmall(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const DesignState& design = dialogue.design;
    console.endLine();
    console.beep();
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, TextKey::WindowTooSmall));
    console.printNumber(design.coreNumber);
    console.printText(say(dialogue, TextKey::ShortBy));
    console.printNumber(missingShare(design.windingBuild, design.availableBuild));
    console.printText("% )");
    console.endLine();
    const bool anotherCore = someCoreCanCarry(design, dialogue.windings, *dialogue.tables);
    if (anotherCore)
        adviseAndWait(dialogue, {TextKey::ChooseLargerCore});
    else
        adviseAndWait(dialogue, {TextKey::FitsNoCore, TextKey::ChangeWindings});
    return anotherCore ? FlowStage::SelectCore : FlowStage::EnterSpecification;
}

// The reserve and the operator's acceptance: ShowWindingPrescription, AskFluxDensity on a
// cleared screen when rejected, EnterSpecification when the design cannot be evaluated.
FlowStage acceptReserve(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    design.buildReserve = buildReserveFor(design.chosenCore.buildHeight, design.windingBuild);
    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::WindowReserveIs));
    console.printNumber(shownReserve(design.buildReserve));
    console.printText(" %");
    console.endLine();
    console.setForeground(colour::kYellow);
    console.endLine();
    console.printText(say(dialogue, TextKey::AcceptReserve));
    console.endLine();
    if (!readYesNo(dialogue)) {
        console.clearScreen();
        console.endLine();
        return FlowStage::AskFluxDensity;
    }
    // Values too extreme to evaluate (a secondary current of a few 1e-300 A) would reach the
    // result screens as infinities; the windings have to be entered anew first.
    const int unevaluable = firstUnevaluableWinding(design, dialogue.windings);
    if (unevaluable >= 0) {
        console.endLine();
        showOutOfRange(dialogue, unevaluable);
        return FlowStage::EnterSpecification;
    }
    return FlowStage::ShowWindingPrescription;
}

}  // namespace

FlowStage checkWindow(Dialogue& dialogue) {
    dialogue.console.endLine();
    calculateBuild(dialogue.design, dialogue.windings);
    return buildFits(dialogue.design) ? acceptReserve(dialogue) : showWindowTooSmall(dialogue);
}

}  // namespace trafoc
