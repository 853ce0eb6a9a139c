/*
 * Shows the finished winding data as two framed tables, on one screen or on two successive pages
 * depending on the number of secondaries. showWindingPrescription draws the winding table first,
 * then derives one row offset and hands it to both the interleave table and its grid, so that text
 * and frame move together. The two table functions only print text at fixed columns; the frames
 * come from separate grid descriptions, so a changed column or row has to be changed there as
 * well.
 */
#include "dialogue/winding_prescription.h"

#include "console/colours.h"
#include "console/prompts.h"
#include "design/interleave_material.h"
#include "dialogue/screen_grids.h"

namespace trafoc {
namespace {

// Above this many secondaries the interleave table moves to a page of its own.
constexpr double kSecondariesOnOnePage = 4;

void showWindingTable(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    console.moveTo(1, 28);
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, TextKey::PrescriptionTitle));
    console.endLine();

    console.moveTo(4, 19);
    console.setForeground(colour::kYellow);
    console.printText(say(dialogue, TextKey::WindingTableHeading));
    console.endLine();
    console.endLine();

    // Two line ends after the heading in row 4 put winding k in row 6 + k.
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

// Rows count from rowOffset: the title stands in row 10 + offset and winding k in row 15 + k +
// offset. With four secondaries the offset is 4, which gives rows 14 and 19 + k; on a page of its
// own they are 10 and 15 + k.
void showInterleaveTable(Dialogue& dialogue, double rowOffset) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    console.moveTo(nearestWhole(rowOffset + 10), 31);
    console.setForeground(colour::kWhite);
    console.printText(say(dialogue, TextKey::InterleaveTableTitle));
    console.endLine();

    console.moveTo(nearestWhole(rowOffset + 13), 17);
    console.setForeground(colour::kYellow);
    console.printText(say(dialogue, TextKey::InterleaveTableHeading));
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
        console.printText(interleaveMaterialText(windings, k, dialogue.language));
        console.endLine();
    }

    console.endLine();
    console.setForeground(colour::kWhite);
    console.tabTo(15);
    console.printText(say(dialogue, TextKey::BetweenWindings));
    console.endLine();
    console.setForeground(colour::kLightCyan);
    console.tabTo(15);
    console.printText(say(dialogue, TextKey::BetweenWindingsMaterial));
    console.endLine();
}

}  // namespace

// The indent is part of the returned string, so the caller only sets the column: from column 42 a
// material name starts in column 43, and the text for no material in column 49.
std::string interleaveMaterialText(const WindingSet& windings, int k, Language language) {
    const InterleaveMaterial material = interleaveMaterialOf(windings[k]);
    const std::size_t indent = material == InterleaveMaterial::None ? 7 : 1;
    return std::string(indent, ' ') += text(language, materialText(material));
}

// Must use the same limit as the page break in showWindingPrescription. An offset of 0 without a
// cleared screen would put the interleave title in row 10, on top of the row of winding 4.
double interleaveRowOffset(double secondaryCount) {
    return secondaryCount > kSecondariesOnOnePage ? 0 : secondaryCount;
}

FlowStage showWindingPrescription(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    const double count = windings.secondaryCount;

    // Switching to the graphics screen clears it; from the menu it is already on and is cleared.
    console.showGraphicsScreen();
    showWindingTable(dialogue);
    drawGrid(console, windingTableGrid(count));

    const double rowOffset = interleaveRowOffset(count);
    if (count > kSecondariesOnOnePage) {
        // The interleave table does not fit below the winding table: a page of its own.
        console.endLine();
        console.endLine();
        console.setForeground(colour::kLightMagenta);
        console.tabTo(28);
        console.printText(say(dialogue, TextKey::ContinuePrompt));
        console.endLine();
        // The wait has to come before the clearing, or the winding table would vanish before it
        // could be read.
        console.waitForKey(kKeyReturn);
        console.clearScreen();
    }

    showInterleaveTable(dialogue, rowOffset);
    console.setForeground(colour::kLightMagenta);
    // This prompt has a fixed row below the interleave table, while the one on the separate
    // winding page follows the cursor.
    console.moveTo(29, 28);
    console.printText(say(dialogue, TextKey::ContinuePrompt));
    drawGrid(console, interleaveTableGrid(count, rowOffset));

    console.waitForKey(kKeyReturn);
    return FlowStage::EvaluatePerformance;
}

}  // namespace trafoc
