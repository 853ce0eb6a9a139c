/*
 * Works out the figures of the accepted design and shows them on one graphics screen.
 * evaluatePerformance has to run first: it leaves its figures in the dialogue's design and
 * windings, where showResults reads them. The sheet is built from the top down, and the helpers
 * pass the text cursor on through the console, so their order decides the rows. Once the sheet is
 * complete an observer, if there is one, is told of the design, and RETURN leads to the menu.
 */
#include "dialogue/results_screen.h"

#include <string_view>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/date_time_text.h"
#include "design/evaluation.h"
#include "design/performance_evaluation.h"
#include "dialogue/result_lines.h"
#include "dialogue/screen_grids.h"

namespace trafoc {
namespace {

// Row 2 takes the core type and rows 3 to 12 the ten values. With rows of 16 pixels the text ends
// at pixel 191, just above the frame's bottom edge at 200; one more entry in kResultLines would
// run into that edge.
void showResultLines(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const DesignState& design = dialogue.design;
    console.endLine();  // row 1 stays empty; the frame's top edge runs through it
    console.setForeground(colour::kLightCyan);
    console.printBlanks(11);
    console.printText(say(dialogue, TextKey::CoreTypeC));
    console.setForeground(colour::kYellow);
    console.tabTo(41);
    console.printText(design.chosenCore.typeCode);
    console.endLine();

    for (const ResultLine& line : kResultLines) {
        console.setForeground(colour::kLightCyan);
        console.printBlanks(11);
        console.printText(say(dialogue, line.label));
        console.tabTo(36);
        showResultValue(console, design.*line.quantity);
        console.tabTo(57);
        console.printText(say(dialogue, line.unit));
        console.endLine();
    }
}

// The no-load table: the resistances of every winding, the no-load voltage of each secondary.
void showNoLoadTable(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const WindingSet& windings = dialogue.windings;
    console.moveTo(16, 11);
    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::NoLoadTableHeading));
    console.endLine();
    // The second line end leaves row 17 free under the heading. The primary stands on row 18 and
    // secondary k on row 18 + k, so seven secondaries end on row 25.
    console.endLine();

    console.setForeground(colour::kLightGreen);
    console.tabTo(7);
    console.printText("0");
    console.setForeground(colour::kYellow);
    console.tabTo(17);
    console.printText("-");
    console.tabTo(36);
    console.printPicture("######.###", round3(windings[0].dcResistance));
    console.tabTo(61);
    console.printText("-");
    console.endLine();

    for (int k = 1; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        console.setForeground(colour::kLightGreen);
        console.tabTo(6);
        console.printNumber(k);
        console.setForeground(colour::kYellow);
        console.tabTo(13);
        console.printPicture("####.###", w.noLoadVoltage);
        console.tabTo(36);
        console.printPicture("######.###", round3(w.dcResistance));
        console.tabTo(56);
        console.printPicture("#####.###", round3(w.operatingResistance));
        console.endLine();
    }
}

void showDateLine(Dialogue& dialogue, const StampedTime& stamp) {
    Console& console = dialogue.console;
    console.setForeground(colour::kWhite);
    // Skips one row below the table, so the date moves with the number of secondaries: two of them
    // end on row 20 and put it on row 22, seven put it on row 27, still above the prompt on row
    // 29.
    console.endLine();
    console.printBlanks(17);
    console.printText(say(dialogue, TextKey::DesignFinishedOn));
    console.printText(designDateText(stamp));
    console.printText(say(dialogue, TextKey::DesignFinishedAt));
    // Cuts the time to its first five characters; the printed report prints the whole text, from
    // its own reading of the clock.
    console.printText(timeText(stamp).substr(0, 5));
    console.printText(say(dialogue, TextKey::DesignFinishedHours));
    console.endLine();
}

}  // namespace

void showResultValue(Console& console, double value) {
    console.setForeground(colour::kYellow);
    console.printPicture("#######.###", value);
    console.setForeground(colour::kLightGreen);
}

FlowStage evaluatePerformance(Dialogue& dialogue) {
    computePerformance(dialogue.design, dialogue.windings);
    return FlowStage::ShowResults;
}

FlowStage showResults(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const double count = dialogue.windings.secondaryCount;

    // The prescription leaves the graphics screen on; a direct entry switches to it.
    console.showGraphicsScreen();
    showResultLines(dialogue);
    drawGrid(console, std::array{kResultFrame});

    showNoLoadTable(dialogue);
    drawGrid(console, noLoadTableGrid(count));

    showDateLine(dialogue, readStamp(dialogue.clock));

    console.moveTo(29, 28);
    console.setForeground(colour::kLightMagenta);
    console.printText(say(dialogue, TextKey::ContinuePrompt));
    if (dialogue.observer != nullptr) {
        // The observer is called before the wait for RETURN and receives references to a local and
        // to temporaries, so it must copy whatever it wants to keep.
        Evaluation shown = fittingEvaluation(dialogue.design, dialogue.windings);
        shown.tables = dialogue.tables;
        dialogue.observer->resultsShown(enteredRequest(dialogue), enteredChoices(dialogue), shown);
    }
    console.waitForKey(kKeyReturn);
    return FlowStage::MainMenu;
}

}  // namespace trafoc
