#include "dialogue/winding_prescription.h"

#include "console/colours.h"
#include "console/prompts.h"
#include "design/winding_buildup.h"
#include "dialogue/screen_grids.h"

namespace trafoc {
namespace {

// Above this many secondaries the interleave table moves to a page of its own.
constexpr double kSecondariesOnOnePage = 4;

void showWindingTable(Console& console, const WindingSet& windings) {
    console.moveTo(1, 28);
    console.setForeground(colour::kWhite);
    console.printText("Navijeci predpis trafa");
    console.endLine();

    console.moveTo(4, 19);
    console.setForeground(colour::kYellow);
    console.printText("U [V]         I [A]       n [zav]       d [mm]");
    console.endLine();
    console.endLine();

    for (int k = 0; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        console.setForeground(colour::kLightGreen);
        console.tabTo(12);
        console.printNumber(k);
        console.setForeground(colour::kLightCyan);
        console.tabTo(17);
        console.printPicture("#####.#", w.voltage);
        console.tabTo(30);
        console.printPicture("####.###", w.current);
        console.tabTo(46);
        console.printPicture("#####", w.turns);
        console.tabTo(58);
        console.printPicture("##.###", w.wireDiameter);
        console.endLine();
    }
}

void showInterleaveTable(Console& console, const WindingSet& windings, double rowOffset) {
    console.moveTo(nearestWhole(rowOffset + 10), 31);
    console.setForeground(colour::kWhite);
    console.printText(" Proklady vinuti ");
    console.endLine();

    console.moveTo(nearestWhole(rowOffset + 13), 17);
    console.setForeground(colour::kYellow);
    console.printText("Vrstev   Pocet prokladu           Material");
    console.endLine();
    console.endLine();

    for (int k = 0; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        console.setForeground(colour::kLightGreen);
        console.tabTo(12);
        console.printNumber(k);
        console.setForeground(colour::kLightCyan);
        console.tabTo(18);
        console.printPicture("###", w.layers);
        console.tabTo(29);
        console.printPicture("###", w.interleaveCount);
        console.tabTo(33);
        console.printText("x");
        console.tabTo(42);
        console.printText(interleaveMaterialText(windings, k));
        console.endLine();
    }

    console.endLine();
    console.setForeground(colour::kWhite);
    console.tabTo(15);
    console.printText("Proklady mezi vinutimi :");
    console.endLine();
    console.setForeground(colour::kLightCyan);
    console.tabTo(15);
    console.printText("2x lakovana tkanina 0,1mm CSN 502612");
    console.endLine();
}

}  // namespace

std::string_view interleaveMaterialText(const WindingSet& windings, int k) {
    const Winding& w = windings[k];
    if (w.interleaveCount == 0) return "       bez prokladu";
    if (w.interleaveThickness == kPaperK30Thickness) return " papir K30 CSN 502612";
    if (w.interleaveThickness == kPaperS1Thickness) return " papir S1 CSN 502621";
    if (w.interleaveThickness == kPressboardThickness) return " lepenka 0,1mm CSN 503178";
    return "       bez prokladu";
}

double interleaveRowOffset(double secondaryCount) {
    return secondaryCount > kSecondariesOnOnePage ? 0 : secondaryCount;
}

FlowStage showWindingPrescription(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    const double count = windings.secondaryCount;

    // Switching to the graphics screen clears it; from the menu it is already on and is cleared.
    console.showGraphicsScreen();
    showWindingTable(console, windings);
    drawGrid(console, windingTableGrid(count));

    const double rowOffset = interleaveRowOffset(count);
    if (count > kSecondariesOnOnePage) {
        // The interleave table does not fit below the winding table: a page of its own.
        console.endLine();
        console.endLine();
        console.setForeground(colour::kLightMagenta);
        console.tabTo(28);
        console.printText(kContinuePrompt);
        console.endLine();
        console.waitForKey(kKeyReturn);
        console.clearScreen();
    }

    showInterleaveTable(console, windings, rowOffset);
    console.setForeground(colour::kLightMagenta);
    console.moveTo(29, 28);
    console.printText(kContinuePrompt);
    drawGrid(console, interleaveTableGrid(count, rowOffset));

    console.waitForKey(kKeyReturn);
    return FlowStage::EvaluatePerformance;
}

}  // namespace trafoc
