#include "dialogue/core_selection.h"

#include <algorithm>
#include <string>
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
constexpr std::string_view kLongNumberPicture = "##### ";
constexpr std::string_view kTypePicture = "   &  ";
constexpr std::string_view kLeftRatingPicture = "  ###.#     ";
// A rating of an own table beyond the left picture's three places takes the blank before it.
constexpr std::string_view kWideLeftRatingPicture = " ####.#     ";
constexpr double kWidestLeftRating = 999.95;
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

// Where the number cell of the n-th row of the page stands: 1 to 18 on the left, 19 to 36 on
// the right.
int screenRowOf(int n) { return (n <= kRowsPerHalf ? n : n - kRowsPerHalf) + kTableTopRow; }
int numberColumnOf(int n) { return n <= kRowsPerHalf ? 9 : 42; }

// The most characters of a type code the type cell shows (the built-in codes have six); a longer
// code of an own table is cut where a character begins, so the rating cell keeps its place.
constexpr std::size_t kTypeCellWidth = 7;

std::string_view typeCellText(std::string_view code) {
    if (code.size() <= kTypeCellWidth) return code;
    std::size_t end = kTypeCellWidth;
    while (end > 0 && (static_cast<unsigned char>(code[end]) & 0xC0) == 0x80) --end;
    return code.substr(0, end);
}

// The three cells of table row r, the n-th of its page, from the cursor on: each cell's colours
// are set first, so the gap before a cell is filled in the colours of that cell. A row number of
// four or five digits takes the blank before the number and the one after it.
void printCoreCells(Console& console, const DesignTables& tables, int r, int n,
                    const CellColours& colours) {
    const CoreRecord& core = tables.core(r);
    const bool left = n <= kRowsPerHalf;

    console.setColours(colours.numberForeground, colours.numberBackground);
    spacesTo(console, numberColumnOf(n));
    console.printPicture(r < 1000 ? kNumberPicture : kLongNumberPicture, r);
    console.setColours(colours.typeForeground, colours.typeBackground);
    spacesTo(console, left ? 17 : 48);
    console.printPicture(kTypePicture, typeCellText(core.typeCode));
    console.setColours(colours.ratingForeground, colours.ratingBackground);
    spacesTo(console, left ? 29 : 60);
    const std::string_view leftPicture =
        core.ratedPower < kWidestLeftRating ? kLeftRatingPicture : kWideLeftRatingPicture;
    console.printPicture(left ? leftPicture : kRightRatingPicture, core.ratedPower);
}

// The rows a page of the screen holds, and the first row of the page that shows row `row`.
constexpr int kRowsPerPage = 2 * kRowsPerHalf;
int firstRowOfPage(int row) { return row < 1 ? 1 : (row - 1) / kRowsPerPage * kRowsPerPage + 1; }

// "... <1-36> ": the range of core numbers the table has.
std::string chooseCoreText(Language language, int coreCount) {
    std::string prompt(text(language, TextKey::ChooseCore));
    if (const std::size_t at = prompt.find("36"); at != std::string::npos)
        prompt.replace(at, 2, std::to_string(coreCount));
    return prompt;
}

}  // namespace

void showCoreTable(Console& console, double secondaryPower, Language language,
                   const DesignTables& tables) {
    const int marked = firstAdequateCore(secondaryPower, tables);
    const int first = firstRowOfPage(marked);
    const int last = std::min(first + kRowsPerPage - 1, tables.coreCount());
    printHeader(console, kTableTopRow, language);
    for (int n = 1; n <= kRowsPerHalf; ++n) {
        const int left = first + n - 1;
        const int right = left + kRowsPerHalf;
        if (left > last) break;
        console.moveTo(screenRowOf(n), numberColumnOf(n));
        printCoreCells(console, tables, left, n, kPlain);
        if (right <= last) printCoreCells(console, tables, right, n + kRowsPerHalf, kPlain);
        console.endLine();
    }
    printHeader(console, kBottomHeaderRow, language);

    if (marked != 0) {
        const int n = marked - first + 1;
        console.moveTo(screenRowOf(n), numberColumnOf(n));
        printCoreCells(console, tables, marked, n, kMarked);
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

        const DesignTables& tables = *dialogue.tables;
        showCoreTable(console, design.secondaryPower, dialogue.language, tables);

        console.moveTo(2, 1);
        console.setColours(colour::kYellow, colour::kBlack);
        console.printBlanks(8);
        console.printText(chooseCoreText(dialogue.language, tables.coreCount()));
        console.setColours(colour::kWhite, colour::kBlack);
        console.moveTo(2, std::max(53, console.column()));
        double entry = console.readNumber();

        if (chooseCore(design, entry, tables)) return FlowStage::StartElectricalDesign;
        console.beep();
    }
}

}  // namespace trafoc
