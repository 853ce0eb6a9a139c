#include "dialogue/core_selection.h"

#include <string_view>

#include "console/colours.h"
#include "design/core_choice.h"
#include "tables/core_table.h"

namespace trafoc {

namespace {

constexpr int kTableTopRow = 4;  // the upper header row
constexpr int kBottomHeaderRow = 23;
constexpr int kRowsPerHalf = 18;

constexpr std::string_view kNumberPicture = " ###  ";
constexpr std::string_view kTypePicture = "   &  ";
constexpr std::string_view kLeftRatingPicture = "  ###.#     ";
constexpr std::string_view kRightRatingPicture = " #####    ";

// The cell colours: number, type and rating, plain and blinking.
struct CellColours {
    int numberForeground;
    int numberBackground;
    int typeForeground;
    int typeBackground;
    int ratingForeground;
    int ratingBackground;
};
using namespace colour;
constexpr CellColours kPlain{kYellow, kMagenta, kBlack, kCyan, kBlack, kLightGrey};
constexpr CellColours kMarked{kYellow + kBlink, kMagenta,  kBlack + kBlink, kCyan,
                              kBlack + kBlink,  kLightGrey};

// Blanks in the current colours up to the given column, so that a gap takes the colour of the
// cell that follows it.
void spacesTo(Console& console, int column) {
    if (console.column() < column) console.printBlanks(column - console.column());
}

void printHeader(Console& console, int row, Language language) {
    console.moveTo(row, 9);
    console.setColours(colour::kWhite, colour::kBlue);
    console.printText(text(language, TextKey::CoreTableHeadingLeft));
    console.printText(text(language, TextKey::CoreTableHeadingRight));
    console.endLine();
}

// Where the number cell of table row r stands: rows 1 to 18 on the left, 19 to 36 on the right.
int screenRowOf(int r) { return (r <= kRowsPerHalf ? r : r - kRowsPerHalf) + kTableTopRow; }
int numberColumnOf(int r) { return r <= kRowsPerHalf ? 9 : 42; }

// The three cells of table row r, from the cursor on: each cell's colours are set first, so
// the gap before a cell is filled in the colours of that cell.
void printCoreCells(Console& console, int r, const CellColours& colours) {
    const CoreRecord& core = coreRow(r);
    const bool left = r <= kRowsPerHalf;

    console.setColours(colours.numberForeground, colours.numberBackground);
    spacesTo(console, numberColumnOf(r));
    console.printPicture(kNumberPicture, r);
    console.setColours(colours.typeForeground, colours.typeBackground);
    spacesTo(console, left ? 17 : 48);
    console.printPicture(kTypePicture, core.typeCode);
    console.setColours(colours.ratingForeground, colours.ratingBackground);
    spacesTo(console, left ? 29 : 60);
    console.printPicture(left ? kLeftRatingPicture : kRightRatingPicture, core.ratedPower);
}

}  // namespace

void showCoreTable(Console& console, double secondaryPower, Language language) {
    printHeader(console, kTableTopRow, language);
    for (int i = 1; i <= kRowsPerHalf; ++i) {
        console.moveTo(screenRowOf(i), numberColumnOf(i));
        printCoreCells(console, i, kPlain);
        printCoreCells(console, i + kRowsPerHalf, kPlain);
        console.endLine();
    }
    printHeader(console, kBottomHeaderRow, language);

    if (int marked = firstAdequateCore(secondaryPower); marked != 0) {
        console.moveTo(screenRowOf(marked), numberColumnOf(marked));
        printCoreCells(console, marked, kMarked);
    }
}

FlowStage selectCore(Dialogue& dialogue) {
    Console& console = dialogue.console;
    DesignState& design = dialogue.design;
    for (;;) {
        // Entered from the menu this leaves the graphics screen.
        console.showTextScreen();
        console.setColours(colour::kLightCyan, colour::kBlack);
        console.printBlanks(8);
        console.printText(say(dialogue, TextKey::SecondaryPowerIs));
        console.printNumber(design.secondaryPower);
        console.printText(" [W]");
        console.endLine();

        showCoreTable(console, design.secondaryPower, dialogue.language);

        console.moveTo(2, 1);
        console.setColours(colour::kYellow, colour::kBlack);
        console.printBlanks(8);
        console.printText(say(dialogue, TextKey::ChooseCore));
        console.setColours(colour::kWhite, colour::kBlack);
        console.moveTo(2, 53);
        double entry = console.readNumber();

        if (chooseCore(design, entry)) return FlowStage::StartElectricalDesign;
        console.beep();
    }
}

}  // namespace trafoc
