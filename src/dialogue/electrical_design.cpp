#include "dialogue/electrical_design.h"

#include "console/colours.h"
#include "console/prompts.h"
#include "design/electrical_design.h"
#include "design/winding_buildup.h"
#include "dialogue/overload_warning.h"

namespace trafoc {

FlowStage startElectricalDesign(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    estimateInputPower(design);
    console.clearScreen();
    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::PrimaryInputPower));
    console.tabTo(41);
    console.printNumber(design.inputPower);
    console.setForeground(colour::kLightGreen);
    console.tabTo(60);
    console.printText("[W]");
    console.endLine();
    if (!(design.inputPower > 0)) {
        // Secondaries of less than half a milliwatt in all: there is no loss to share out.
        console.beep();
        console.setForeground(colour::kLightRed);
        console.endLine();
        console.printText(say(dialogue, TextKey::PowerZero));
        console.endLine();
        return FlowStage::TitleReturnPrompt;
    }
    return FlowStage::AskFluxDensity;
}

FlowStage askFluxDensity(Dialogue& dialogue) {
    Console& console = dialogue.console;
    for (;;) {
        console.setForeground(colour::kLightCyan);
        console.endLine();
        console.printText(say(dialogue, TextKey::RecommendedFluxDensity));
        console.tabTo(42);
        console.printText("1.0 - 1.6");
        console.setForeground(colour::kLightGreen);
        console.tabTo(60);
        console.printText("[T]");
        console.endLine();
        console.setForeground(colour::kYellow);
        console.endLine();
        console.printText(say(dialogue, TextKey::ChooseFluxDensity));
        console.tabTo(40);
        const double entry = console.readNumber();
        // A refused entry is asked again below it, without a word.
        if (fluxDensityAccepted(dialogue.design, dialogue.windings, entry)) {
            dialogue.design.fluxDensity = entry;
            return FlowStage::ShowTurns;
        }
    }
}

void showOutOfRange(Dialogue& dialogue, int windingNumber) {
    Console& console = dialogue.console;
    console.beep();
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, TextKey::WindingNumber));
    console.printNumber(windingNumber);
    console.printText(say(dialogue, TextKey::OutOfDesignRange));
    console.endLine();
    adviseAndWait(dialogue, {TextKey::ChangeWindings});
}

namespace {

// One line of the design screen: the label from the cursor on, the value at column 41 and the
// unit at column 60 in light green.
void printQuantity(Console& console, std::string_view label, double value, std::string_view unit) {
    console.printText(label);
    console.tabTo(41);
    console.printNumber(value);
    console.setForeground(colour::kLightGreen);
    console.tabTo(60);
    console.printText(unit);
    console.endLine();
}

// The turns of winding k: its name in white at column 35, the turns in light cyan.
void printTurnsOf(Dialogue& dialogue, int k) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    console.setForeground(colour::kWhite);
    console.tabTo(35);
    // The primary is named as a text, without the trailing blank of a printed number.
    if (k == 0) {
        console.printText("n 0");
    } else {
        console.printText("n");
        console.printNumber(k);
    }
    console.setForeground(colour::kLightCyan);
    printQuantity(console, "", windings[k].turns, say(dialogue, TextKey::TurnsUnit));
}

}  // namespace

FlowStage showTurns(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    WindingSet& windings = dialogue.windings;

    console.setForeground(colour::kLightCyan);
    console.endLine();
    calculateTurns(design, windings);
    if (!turnsRepresentable(design, windings)) {
        const int k = firstTurnsOutOfRange(windings);
        discardTurns(design, windings);
        showOutOfRange(dialogue, k < 0 ? 0 : k);
        return FlowStage::EnterSpecification;
    }
    printQuantity(console, say(dialogue, TextKey::TurnsPerVoltIs), round3(design.turnsPerVolt),
                  say(dialogue, TextKey::TurnsUnit));
    console.endLine();
    console.endLine();

    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::PrimaryTurns));
    printTurnsOf(dialogue, 0);
    console.endLine();

    if (windings[0].turns < 1) {
        // A primary without a turn cannot be wound; only a higher primary voltage (or a lower
        // flux density, chosen again on the way) mends it.
        console.beep();
        console.setForeground(colour::kWhite);
        console.printText(say(dialogue, TextKey::PrimaryTurnsZero));
        console.endLine();
        adviseAndWait(dialogue, {TextKey::RaisePrimaryVoltage});
        return FlowStage::EnterSpecification;
    }

    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::SecondaryTurns));
    for (int k = 1; k <= windings.lastIndex(); ++k) printTurnsOf(dialogue, k);
    console.endLine();
    return FlowStage::AskCurrentDensity;
}

FlowStage askCurrentDensity(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    recommendCurrentDensity(design);
    for (;;) {
        console.setForeground(colour::kLightCyan);
        console.printText(say(dialogue, TextKey::RecommendedCurrentDensity));
        console.tabTo(41);
        console.printPicture("##.#", design.recommendedCurrentDensity);
        console.setForeground(colour::kLightGreen);
        console.tabTo(60);
        console.printText("[A/mm2]");
        console.endLine();
        console.endLine();

        console.setForeground(colour::kYellow);
        console.printText(say(dialogue, TextKey::ChooseCurrentDensity));
        console.printPicture("##.#", design.recommendedCurrentDensity);
        console.printText(" - 5 >");
        console.tabTo(40);
        design.currentDensity = console.readNumber({}, true);
        console.setForeground(colour::kLightGreen);
        console.tabTo(60);
        console.printText("[A/mm2]");
        console.endLine();
        if (currentDensityAccepted(design.currentDensity, design.recommendedCurrentDensity)) {
            return FlowStage::SizeConductors;
        }
        console.endLine();
        console.setForeground(colour::kLightRed);
        console.beep();
        console.printText(say(dialogue, TextKey::ValueOutOfRange));
        console.endLine();
        console.endLine();
        console.setForeground(colour::kLightCyan);
        // Above 5 A/mm2 recommended no entry can be taken: only another flux density helps.
        if (currentDensityRangeEmpty(design.recommendedCurrentDensity))
            return FlowStage::AskFluxDensity;
    }
}

FlowStage sizeConductors(Dialogue& dialogue) {
    Console& console = dialogue.console;
    WindingSet& windings = dialogue.windings;

    // The wires are chosen first; the overload warning clears the screen, so a winding without
    // a wire shows nothing of the rows before it.
    const int failing = sizeWindings(dialogue.design, windings, *dialogue.tables);
    if (failing >= 0) {
        showOverloadWarning(dialogue, failing);
        return FlowStage::StartUp;
    }
    console.endLine();
    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::WireDiameters));
    for (int k = 0; k <= windings.lastIndex(); ++k) {
        console.setForeground(colour::kLightCyan);
        console.tabTo(30);
        console.printText("d");
        console.printNumber(k);
        console.tabTo(41);
        console.printPicture("##.###", windings[k].wireDiameter);
        console.setForeground(colour::kLightGreen);
        console.tabTo(60);
        console.printText("[mm]");
        console.endLine();
    }
    computeLayers(dialogue.design, windings);
    waitForReturn(dialogue);
    return FlowStage::AskInterleaving;
}

}  // namespace trafoc
