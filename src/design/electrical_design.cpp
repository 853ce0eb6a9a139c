#include "design/electrical_design.h"

#include <cmath>
#include <limits>

#include "design/overload_warning.h"
#include "design/winding_buildup.h"
#include "tables/wire_table.h"

namespace trafoc {

namespace {

// The constants of the electrical design, held in single precision.
inline constexpr double kFormFactorTerm = static_cast<double>(4.44f);  // 4.44 = 4 x 1.11
inline constexpr double kIronFill = static_cast<double>(0.9f);
inline constexpr double kCopperResistivity = static_cast<double>(0.01786f);  // ohm mm2 / m
inline constexpr double kPrimaryCurrentEfficiency = static_cast<double>(0.85f);
inline constexpr double kRoundConductorFactor = static_cast<double>(1.13f);  // 2 / sqrt(pi)

bool representableAt(const DesignState& design, const WindingSet& windings, double fluxDensity) {
    DesignState trialDesign = design;
    WindingSet trialWindings = windings;
    trialDesign.fluxDensity = fluxDensity;
    calculateTurns(trialDesign, trialWindings);
    return turnsRepresentable(trialDesign, trialWindings);
}

}  // namespace

// ---- Pure calculations -------------------------------------------------------------------

void estimateInputPower(DesignState& design) {
    design.inputPower = round3(design.secondaryPower / design.chosenCore.efficiency);
    design.coreLoss = (design.inputPower - design.secondaryPower) / 2;
}

double turnsPerVoltFor(double frequency, double fluxDensity, double ironSection) {
    return 10000 / (frequency * kFormFactorTerm * fluxDensity * ironSection * kIronFill);
}

void calculateTurns(DesignState& design, WindingSet& windings) {
    design.turnsPerVolt =
        turnsPerVoltFor(design.frequency, design.fluxDensity, design.chosenCore.ironSection);
    windings[0].turns = std::floor(windings[0].voltage * design.turnsPerVolt + 0.5);
    design.lossFraction = design.coreLoss / design.inputPower;
    design.secondaryTurnsFactor = 1 / (1 - design.lossFraction);
    const int last = windings.lastIndex();
    for (int k = 1; k <= last; ++k) {
        // The secondaries get more turns, so that they give their voltage under load.
        windings[k].turns = std::floor(0.5 + design.turnsPerVolt * windings[k].voltage *
                                                 design.secondaryTurnsFactor);
    }
}

int firstTurnsOutOfRange(const WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        if (!(windings[k].turns <= kMostTurns)) return k;
    }
    return -1;
}

void discardTurns(DesignState& design, WindingSet& windings) {
    design.turnsPerVolt = 0;
    for (int k = 0; k <= windings.lastIndex(); ++k) windings[k].turns = 0;
}

bool turnsRepresentable(const DesignState& design, const WindingSet& windings) {
    return design.turnsPerVolt <= kMostTurns && firstTurnsOutOfRange(windings) < 0;
}

bool fluxDensityAccepted(const DesignState& design, const WindingSet& windings,
                         double fluxDensity) {
    if (!(fluxDensity > 0 && fluxDensity <= kMaxFluxDensity)) return false;
    if (representableAt(design, windings, fluxDensity)) return true;
    // Too small a flux density is refused like any other out of range; when not even the
    // largest one helps, the voltages are at fault and the turns step says so.
    return !representableAt(design, windings, kMaxFluxDensity);
}

void recommendCurrentDensity(DesignState& design) {
    design.recommendedCurrentDensity =
        round3(100 * design.lossFraction /
               (kCopperResistivity * 2 * design.turnsPerVolt * design.chosenCore.meanTurnLength));
    design.currentDensity = design.recommendedCurrentDensity;
}

bool currentDensityAccepted(double currentDensity, double recommended) {
    return currentDensity > 0 && recommended <= currentDensity &&
           currentDensity <= kMaxCurrentDensity;
}

bool currentDensityRangeEmpty(double recommended) { return recommended > kMaxCurrentDensity; }

double primaryCurrentFor(double inputPower, double primaryVoltage) {
    return round3(inputPower / (kPrimaryCurrentEfficiency * primaryVoltage));
}

double requiredDiameterFor(double current, double currentDensity) {
    const double diameter = std::sqrt(current / currentDensity) * kRoundConductorFactor;
    // A conductor section too large for a double (a current density near zero) is thicker than
    // every wire; the largest double stands for it, so the design keeps a finite number and the
    // overload warning follows.
    return std::isinf(diameter) ? std::numeric_limits<double>::max() : diameter;
}

bool sizeWinding(DesignState& design, WindingSet& windings, int k) {
    Winding& w = windings[k];
    design.requiredDiameter = requiredDiameterFor(w.current, design.currentDensity);
    const int row = selectWire(design.requiredDiameter);
    if (row == 0) return false;
    const WireRecord& wire = wireRow(row);
    w.wireDiameter = wire.bareDiameter;
    w.insulatedDiameter = wire.overDiameter;
    w.resistancePerMetre = wire.ohmPerMetre;
    return true;
}

int sizeWindings(DesignState& design, WindingSet& windings) {
    windings[0].current = primaryCurrentFor(design.inputPower, windings[0].voltage);
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        if (!sizeWinding(design, windings, k)) return k;
    }
    return -1;
}

// ---- Dialogue ----------------------------------------------------------------------------

FlowStage startElectricalDesign(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    estimateInputPower(design);
    console.clearScreen();
    console.setForeground(11);
    console.printText(" Primarni prikon :");
    console.tabTo(41);
    console.printNumber(design.inputPower);
    console.setForeground(10);
    console.tabTo(60);
    console.printText("[W]");
    console.endLine();
    if (!(design.inputPower > 0)) {
        // Secondaries of less than half a milliwatt in all: there is no loss to share out.
        console.beep();
        console.setForeground(12);
        console.endLine();
        console.printText(" Program neresi PS = 0 W ");
        console.endLine();
        return FlowStage::TitleReturnPrompt;
    }
    return FlowStage::AskFluxDensity;
}

void askFluxDensityEntry(Dialogue& dialogue) {
    Console& console = dialogue.console;
    for (;;) {
        console.setForeground(11);
        console.endLine();
        console.printText(" Doporucene syceni jadra :");
        console.tabTo(42);
        console.printText("1.0 - 1.6");
        console.setForeground(10);
        console.tabTo(60);
        console.printText("[T]");
        console.endLine();
        console.setForeground(14);
        console.endLine();
        console.printText(" Zvolte syceni jadra");
        console.tabTo(40);
        const double entry = console.readNumber();
        // A refused entry is asked again below it, without a word.
        if (fluxDensityAccepted(dialogue.design, dialogue.windings, entry)) {
            dialogue.design.fluxDensity = entry;
            return;
        }
    }
}

void showOutOfRange(Console& console, int windingNumber) {
    console.beep();
    console.setForeground(15);
    console.printText(" Vinuti c.");
    console.printNumber(windingNumber);
    console.printText("mimo rozsah vypoctu !");
    console.endLine();
    console.setForeground(14);
    console.endLine();
    console.printText(" Zmente zadani vinuti !");
    console.endLine();
    console.endLine();
    waitForReturn(console);
}

std::optional<FlowStage> computeTurns(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    WindingSet& windings = dialogue.windings;

    console.setForeground(11);
    console.endLine();
    calculateTurns(design, windings);
    if (!turnsRepresentable(design, windings)) {
        const int k = firstTurnsOutOfRange(windings);
        discardTurns(design, windings);
        showOutOfRange(console, k < 0 ? 0 : k);
        return FlowStage::EnterSpecification;
    }
    console.printText(" Pocet zavitu na 1 V  : ");
    console.tabTo(41);
    console.printNumber(round3(design.turnsPerVolt));
    console.setForeground(10);
    console.tabTo(60);
    console.printText("[zav]");
    console.endLine();
    console.endLine();
    console.endLine();

    console.setForeground(11);
    console.printText(" Pocet zavitu prim. vinuti:");
    console.setForeground(15);
    console.tabTo(35);
    console.printText("n 0");
    console.setForeground(11);
    console.tabTo(41);
    console.printNumber(windings[0].turns);
    console.setForeground(10);
    console.tabTo(60);
    console.printText("[zav]");
    console.endLine();
    console.endLine();

    if (windings[0].turns < 1) {
        // A primary without a turn cannot be wound; only a higher primary voltage (or a lower
        // flux density, chosen again on the way) mends it.
        console.beep();
        console.setForeground(15);
        console.printText(" Pocet zavitu prim. vinuti je 0 !");
        console.endLine();
        console.setForeground(14);
        console.endLine();
        console.printText(" Zvyste primarni napeti !");
        console.endLine();
        console.endLine();
        waitForReturn(console);
        return FlowStage::EnterSpecification;
    }

    console.setForeground(11);
    console.printText(" Pocet zavitu sek. vinuti :");
    const int last = windings.lastIndex();
    for (int k = 1; k <= last; ++k) {
        console.setForeground(15);
        console.tabTo(35);
        console.printText("n");
        console.printNumber(k);
        console.setForeground(11);
        console.tabTo(41);
        console.printNumber(windings[k].turns);
        console.setForeground(10);
        console.tabTo(60);
        console.printText("[zav]");
        console.endLine();
    }
    console.endLine();
    return std::nullopt;
}

bool askCurrentDensity(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    recommendCurrentDensity(design);
    for (;;) {
        console.setForeground(11);
        console.printText(" Doporucena proudova hustota :");
        console.tabTo(41);
        console.printPicture("##.#", design.recommendedCurrentDensity);
        console.setForeground(10);
        console.tabTo(60);
        console.printText("[A/mm2]");
        console.endLine();
        console.endLine();

        console.setForeground(14);
        console.printText(" Zvolte proud.hustotu  <");
        console.printPicture("##.#", design.recommendedCurrentDensity);
        console.printText(" - 5 >");
        console.tabTo(40);
        design.currentDensity = console.readNumber({}, true);
        console.setForeground(10);
        console.tabTo(60);
        console.printText("[A/mm2]");
        console.endLine();
        if (currentDensityAccepted(design.currentDensity, design.recommendedCurrentDensity)) {
            return true;
        }
        console.endLine();
        console.setForeground(12);
        console.beep();
        console.printText(" Zadana hodnota mimo rozsah !");
        console.endLine();
        console.endLine();
        console.setForeground(11);
        // Above 5 A/mm2 recommended no entry can be taken: only another flux density helps.
        if (currentDensityRangeEmpty(design.recommendedCurrentDensity)) return false;
    }
}

std::optional<FlowStage> sizeConductors(Dialogue& dialogue) {
    Console& console = dialogue.console;
    WindingSet& windings = dialogue.windings;

    // The wires are chosen first; the overload warning clears the screen, so a winding without
    // a wire shows nothing of the rows before it.
    const int failing = sizeWindings(dialogue.design, windings);
    if (failing >= 0) {
        showOverloadWarning(console, failing);
        return FlowStage::StartUp;
    }
    console.endLine();
    console.setForeground(11);
    console.printText(" Prumery vodicu :");
    for (int k = 0; k <= windings.lastIndex(); ++k) {
        console.setForeground(11);
        console.tabTo(30);
        console.printText("d");
        console.printNumber(k);
        console.tabTo(41);
        console.printPicture("##.###", windings[k].wireDiameter);
        console.setForeground(10);
        console.tabTo(60);
        console.printText("[mm]");
        console.endLine();
    }
    return std::nullopt;
}

FlowStage askFluxDensity(Dialogue& dialogue) {
    askFluxDensityEntry(dialogue);
    if (auto next = computeTurns(dialogue)) return *next;
    if (!askCurrentDensity(dialogue)) return FlowStage::AskFluxDensity;
    if (auto next = sizeConductors(dialogue)) return *next;
    computeLayers(dialogue.design, dialogue.windings);
    waitForReturn(dialogue.console);
    askInterleaving(dialogue);
    return checkWindow(dialogue);
}

}  // namespace trafoc
