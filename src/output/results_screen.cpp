/*
 * Shows the finished design on one screen and waits for Return before going back to the main menu.
 * showResults writes the result lines, the no-load table and the date line in that order, drawing
 * each frame after the text of its block. Much of the text is placed by the cursor running on from
 * line to line, so the order matters. Besides displaying, it stores the no-load voltages in the
 * dialogue's windings.
 */
#include "output/results_screen.h"

#include <string_view>

#include "output/date_time_text.h"
#include "output/screen_grids.h"

namespace trafoc {
namespace {

// One row of the list: the member pointer picks the field of DesignState, so a single loop can
// print all the quantities.
struct ResultLine {
    std::string_view label;
    double DesignState::*quantity;
    std::string_view unit;
};

// The ten result lines, rows 3 to 12, in this order.
constexpr ResultLine kResultLines[] = {
    {"Ztratove cislo", &DesignState::lossNumber, "W/kg"},
    {"Syceni jadra", &DesignState::fluxDensity, "T"},
    {"Str.proud.hustota", &DesignState::currentDensity, "A/mm2"},
    {"Pocet zav. na 1 V", &DesignState::turnsPerVolt, "zav"},
    {"Ztraty v jadru", &DesignState::coreLoss, "W"},
    {"Ztraty ve vinuti", &DesignState::copperLoss, "W"},
    {"Ucinnost trafa", &DesignState::transformerEfficiency, "%"},
    {"Otepleni trafa", &DesignState::temperatureRise, "'C"},
    {"Proud naprazdno", &DesignState::noLoadCurrent, "A"},
    {"Prikon ze site", &DesignState::inputPower, "W"},
};

// Counts on the cursor starting at the top: with row 1 skipped and the core type on row 2, the
// loop begins on row 3.
void showResultLines(Console& console, const DesignState& design) {
    console.endLine();  // row 1 stays empty; the frame's top edge runs through it
    console.setForeground(11);
    console.printBlanks(11);
    console.printText("Typ C jadra");
    console.setForeground(14);
    console.tabTo(41);
    console.printText(design.chosenCore.typeCode);
    console.endLine();

    for (const ResultLine& line : kResultLines) {
        console.setForeground(11);
        console.printBlanks(11);
        console.printText(line.label);
        console.tabTo(36);
        showResultValue(console, design.*line.quantity);
        console.tabTo(57);
        console.printText(line.unit);
        console.endLine();
    }
}

// The no-load table; sets the no-load voltage of each secondary just before its row.
void showNoLoadTable(Console& console, WindingSet& windings) {
    console.moveTo(16, 11);
    console.setForeground(11);
    console.printText("Napeti naprazdno [V]     ss odpor [ohm]    Provozni odpor [ohm]");
    console.endLine();
    console.endLine();

    // Winding 0 shows only its DC resistance; the other two columns get a dash.
    console.setForeground(10);
    console.tabTo(7);
    console.printText("0");
    console.setForeground(14);
    console.tabTo(17);
    console.printText("-");
    console.tabTo(36);
    console.printPicture("######.###", round3(windings[0].dcResistance));
    console.tabTo(61);
    console.printText("-");
    console.endLine();

    for (int k = 1; k <= windings.lastIndex(); ++k) {
        Winding& w = windings[k];
        console.setForeground(10);
        console.tabTo(6);
        console.printNumber(k);
        console.setForeground(14);
        // Worked out afresh from two stored values, so showing the screen again does not add the
        // drop twice: 12 V with a drop of 0.8 V gives 12.8 V each time.
        w.noLoadVoltage = w.voltageDrop + w.voltage;
        console.tabTo(13);
        console.printPicture("####.###", w.noLoadVoltage);
        console.tabTo(36);
        console.printPicture("######.###", round3(w.dcResistance));
        console.tabTo(56);
        console.printPicture("#####.###", round3(w.operatingResistance));
        console.endLine();
    }
}

// Sets no row of its own, so the line lands below wherever the cursor was left; it has to come
// after the table.
void showDateLine(Console& console, const ClockReading& reading) {
    const StampedTime stamp = roundToSecond(reading);
    console.setForeground(15);
    console.endLine();
    console.printBlanks(17);
    console.printText("Navrh ukoncen dne  ");
    console.printText(designDateText(stamp));
    console.printText("  v  ");
    console.printText(timeText(stamp).substr(0, 5));
    console.printText("  hodin");
    console.endLine();
}

}  // namespace

// Leaves colour 10 set, which the unit text in showResultLines relies on; a caller wanting another
// colour must set it afterwards.
void showResultValue(Console& console, double value) {
    console.setForeground(14);
    console.printPicture("#######.###", value);
    console.setForeground(10);
}

FlowStage showResults(Dialogue& dialogue) {
    Console& console = dialogue.console;
    const double count = dialogue.windings.secondaryCount;

    // The prescription leaves the graphics screen on; a direct entry switches to it.
    if (console.model().mode() == ScreenMode::Graphics)
        console.clearScreen();
    else
        console.setGraphicsScreen();
    showResultLines(console, dialogue.design);
    drawGrid(console, std::array{kResultFrame});

    showNoLoadTable(console, dialogue.windings);
    drawGrid(console, noLoadTableGrid(count));

    showDateLine(console, dialogue.clock.now());

    console.moveTo(29, 28);
    console.setForeground(13);
    console.printText("Dale klavesou <RETURN>");
    console.waitForKey(kKeyReturn);
    return FlowStage::MainMenu;
}

}  // namespace trafoc
