#include "design/winding_buildup.h"

#include <cmath>

#include "design/electrical_design.h"
#include "design/performance_evaluation.h"

namespace trafoc {

namespace {

// The constants of the build-up, held in single precision.
inline constexpr double kLayerThreshold = static_cast<double>(0.9f);  // a tenth starts a layer
inline constexpr double kWindowFill = static_cast<double>(0.9f);
// mm, each of the two sheets of varnished cloth between neighbouring windings
inline constexpr double kVarnishedClothThickness = static_cast<double>(0.1f);

}  // namespace

// ---- Pure calculations -------------------------------------------------------------------

double layersFor(double rawLayerCount) { return std::floor(kLayerThreshold + rawLayerCount); }

double interleaveThicknessFor(double wireDiameter) {
    if (wireDiameter <= 0.25) return kPaperK30Thickness;
    if (wireDiameter < 0.5) return kPaperS1Thickness;
    return kPressboardThickness;
}

void computeLayers(const DesignState& design, WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        Winding& w = windings[k];
        w.layers = layersFor(w.insulatedDiameter * w.turns / design.chosenCore.layerLength);
        if (w.layers <= 1) {
            w.interleaveCount = 0;
            w.interleaveThickness = 0;
        } else {
            // One sheet between each pair of neighbouring layers.
            w.interleaveCount = w.layers - 1;
            w.interleaveThickness = interleaveThicknessFor(w.wireDiameter);
        }
    }
}

void removeInterleaves(WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        windings[k].interleaveCount = 0;
        windings[k].interleaveThickness = 0;
    }
}

void calculateBuild(DesignState& design, const WindingSet& windings) {
    design.windingBuild = 0;
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        const Winding& w = windings[k];
        design.windingBuild = design.windingBuild + w.insulatedDiameter * w.layers +
                              w.interleaveThickness * w.interleaveCount;
    }
    design.availableBuild = design.chosenCore.buildHeight * kWindowFill;
    // Two sheets at each boundary between neighbouring windings, the count taken as entered.
    design.windingBuild =
        design.windingBuild + windings.secondaryCount * 2 * kVarnishedClothThickness;
}

bool buildFits(const DesignState& design) { return design.windingBuild <= design.availableBuild; }

double missingShare(double windingBuild, double availableBuild) {
    if (!std::isfinite(windingBuild)) return 100;
    return std::floor(10 * ((windingBuild - availableBuild) / windingBuild) * 100 + 0.5) / 10;
}

double buildReserveFor(double buildHeight, double windingBuild) {
    return round3(100 * (buildHeight - windingBuild) / buildHeight);
}

double shownReserve(double buildReserve) { return std::floor(10 * buildReserve + 0.5) / 10; }

// ---- Dialogue ----------------------------------------------------------------------------

void askInterleaving(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.clearScreen();
    console.setColours(14, 0);
    console.endLine();
    console.endLine();
    console.printText(" Pozadujete vinuti s proklady    <a/n>   ?  ");
    const bool interleaved = readYesNo(console);
    console.setForeground(15);
    console.printText(interleaved ? "ano" : "ne");
    console.endLine();
    if (!interleaved) removeInterleaves(dialogue.windings);
}

FlowStage checkWindow(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;

    console.endLine();
    calculateBuild(design, dialogue.windings);
    if (!buildFits(design)) {
        console.endLine();
        console.beep();
        console.setForeground(15);
        console.printText(" Male okenko jadra cislo");
        console.printNumber(design.coreNumber);
        console.printText(" ( chybi");
        console.printNumber(missingShare(design.windingBuild, design.availableBuild));
        console.printText("% )");
        console.endLine();
        console.setForeground(14);
        console.endLine();
        console.printText(" Zvolte vetsi jadro !");
        console.endLine();
        console.endLine();
        waitForReturn(console);
        return FlowStage::SelectCore;
    }

    design.buildReserve = buildReserveFor(design.chosenCore.buildHeight, design.windingBuild);
    console.setForeground(11);
    console.printText(" Rezerva vysky vinuti je ");
    console.printNumber(shownReserve(design.buildReserve));
    console.printText(" %");
    console.endLine();
    console.setForeground(14);
    console.endLine();
    console.printText(" Vyhovuje    <a/n>   ?");
    console.endLine();
    if (!readYesNo(console)) {
        console.clearScreen();
        console.endLine();
        return FlowStage::AskFluxDensity;
    }
    // Values too extreme to evaluate (a secondary current of a few 1e-300 A) would reach the
    // result screens as infinities; the windings have to be entered anew first.
    const int unevaluable = firstUnevaluableWinding(design, dialogue.windings);
    if (unevaluable >= 0) {
        console.endLine();
        showOutOfRange(console, unevaluable);
        return FlowStage::EnterSpecification;
    }
    return FlowStage::ShowWindingPrescription;
}

}  // namespace trafoc
