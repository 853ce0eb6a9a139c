#include "dialogue/printed_report.h"

#include <string>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/date_time_text.h"
#include "design/winding_entry.h"
#include "dialogue/result_lines.h"
#include "dialogue/winding_prescription.h"

namespace trafoc {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kShiftOut = 14;  // double width up to the line end
constexpr unsigned char kTab = 9;
constexpr unsigned char kCarriageReturn = 13;

// ESC "D", the stop columns, NUL: sets the horizontal tab stops of the printer.
void setTabStops(PrinterStream& out, std::initializer_list<unsigned char> stops) {
    // The stops go out as raw column numbers, not as digits, and must rise from left to right. For
    // the winding table the bytes are 27, "D", 16, 29, 44, 59, 0. The closing 0 ends the list;
    // without it the printer would take the following text for more stops.
    out.printByte(kEsc);
    out.printText("D");
    for (unsigned char stop : stops) out.printByte(stop);
    out.printByte(0);
}

// ESC "@" puts the printer back to its power-on settings, which also drops tab stops and double
// width. The report begins and ends with it, so it neither inherits settings from an earlier job
// nor leaves its own behind.
void initialise(PrinterStream& out) {
    out.printByte(kEsc);
    out.printText("@");
    out.endLine();
}

// A line of its own that is only CR: with the line end it feeds one empty line.
void emptyLine(PrinterStream& out) {
    out.printByte(kCarriageReturn);
    out.endLine();
}

void printTitle(PrinterStream& out, const StampedTime& stamp, Language language) {
    out.printByte(kShiftOut);
    out.printBlanks(1);
    out.printText(printDateText(stamp));
    out.printBlanks(4);
    // The title has seven characters in both languages (the English one ends in a blank), which
    // keeps the time in the same column.
    out.printText(text(language, TextKey::ReportTitle));
    out.printBlanks(5);
    out.printText(timeText(stamp));
    out.endLine();
    // Double width ended with the previous line, so the rule under the title has to ask for it
    // again.
    out.printByte(kShiftOut);
    out.printBlanks(1);
    out.printText(std::string(35, '-'));
    out.endLine();
}

void printWindingTable(PrinterStream& out, const WindingSet& windings, Language language) {
    // Must come before the heading, because the heading and its rule contain tabs themselves and
    // line up with the rows through these stops.
    setTabStops(out, {16, 29, 44, 59});
    out.endLine();
    emptyLine(out);
    out.printText(text(language, TextKey::ReportWindingHeading));
    out.endLine();
    out.printText(text(language, TextKey::ReportWindingRule));
    out.endLine();
    // Index 0 is the primary, so this table has one row more than there are secondaries.
    for (int k = 0; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        out.printBlanks(4);
        // Four blanks and two digits end at column 6, well short of the first stop at 16. A wider
        // field that passed a stop would push the rest of its row one column on.
        out.printPicture("##", k);
        out.printByte(kTab);
        out.printPicture("####.#", w.voltage);
        out.printByte(kTab);
        out.printPicture("###.###", w.current);
        out.printByte(kTab);
        out.printPicture("######", w.turns);
        out.printByte(kTab);
        out.printPicture("##.###", w.wireDiameter);
        out.endLine();
    }
    emptyLine(out);
    emptyLine(out);
}

void printNoLoadTable(PrinterStream& out, const WindingSet& windings, Language language) {
    // This heading is spaced with blanks, so it does not depend on the winding table's stops still
    // in force here.
    out.printText(text(language, TextKey::ReportNoLoadHeading));
    out.endLine();
    out.printText(text(language, TextKey::ReportNoLoadRule));
    out.endLine();
    // The stops are sent at the start of the primary's row, with no line end after them.
    setTabStops(out, {4, 16, 35, 56});
    // The primary's row is written by hand: it has dashes where a secondary shows its no-load
    // voltage and its operating resistance. The tabs in the literals use the stops just set.
    out.printText("\t 0\t   -\t");
    out.printPicture("######.###", round3(windings[0].dcResistance));
    out.printText("\t    -");
    out.endLine();
    // Starts at 1 because the primary already has its row.
    for (int k = 1; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        out.printByte(kTab);
        out.printPicture("##", k);
        out.printByte(kTab);
        out.printPicture("####.###", w.noLoadVoltage);
        out.printByte(kTab);
        out.printPicture("######.###", round3(w.dcResistance));
        out.printByte(kTab);
        out.printPicture("#####.###", round3(w.operatingResistance));
        out.endLine();
    }
    emptyLine(out);
    emptyLine(out);
}

void printInterleaveTable(PrinterStream& out, const WindingSet& windings, Language language) {
    out.printText(text(language, TextKey::ReportInterleaveHeading));
    out.endLine();
    out.printText(text(language, TextKey::ReportInterleaveRule));
    out.endLine();
    // Blanks alone place these columns, so they stay aligned only while k has one digit, which the
    // limit of seven secondaries ensures.
    for (int k = 0; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        out.printBlanks(4);
        out.printNumber(k);
        out.printBlanks(8);
        out.printPicture("###", w.layers);
        out.printBlanks(9);
        out.printPicture("###", w.interleaveCount);
        out.printText(" x");
        out.printBlanks(9);
        out.printText(interleaveMaterialText(windings, k, language));
        out.endLine();
    }
    emptyLine(out);
    out.printText(text(language, TextKey::ReportBetweenWindings));
    out.endLine();
    emptyLine(out);
}

void printResultList(PrinterStream& out, const DesignState& design, Language language) {
    setTabStops(out, {25, 40});
    out.endLine();
    out.printText(text(language, TextKey::ReportCoreTypeC));
    out.printByte(kTab);
    out.printBlanks(5);
    out.printText(design.chosenCore.typeCode);
    out.endLine();
    // A design for other mains than the 50 Hz of every other design says so before the loss
    // number of its iron at that frequency.
    if (design.frequency != kMainsFrequency) {
        out.printText(text(language, TextKey::ReportMainsFrequency));
        printResultValue(out, design.frequency);
        out.printText(text(language, TextKey::UnitHertz));
        out.endLine();
    }
    for (const ResultLine& line : kResultLines) {
        out.printBlanks(2);
        out.printText(text(language, line.label));
        printResultValue(out, design.*line.quantity);
        out.printText(text(language, line.unit));
        out.endLine();
    }
    out.printText(text(language, TextKey::ReportWindowReserve));
    printResultValue(out, design.buildReserve);
    out.printText(text(language, TextKey::UnitPercent));
    out.printByte(kCarriageReturn);
    out.endLine();
}

// Writes the report section by section and stops at the first fault, so that a printer that
// has failed is not fed the rest of the report.
void writeReport(PrinterStream& out, const Dialogue& dialogue, const StampedTime& stamp) {
    // Asks the stream afresh at each call. The test stands between sections, so a section that has
    // begun runs to its end even if a fault occurs inside it.
    auto healthy = [&out] { return out.fault() == PrinterFault::None; };
    initialise(out);
    const Language language = dialogue.language;
    if (healthy()) printTitle(out, stamp, language);
    if (healthy()) printWindingTable(out, dialogue.windings, language);
    if (healthy()) printNoLoadTable(out, dialogue.windings, language);
    if (healthy()) printInterleaveTable(out, dialogue.windings, language);
    if (healthy()) printResultList(out, dialogue.design, language);
    if (healthy()) initialise(out);
}

// Only draws the prompt; printReport does the waiting.
void showSwitchOnPrompt(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.showTextScreen();
    console.moveTo(10, 28);
    console.setForeground(colour::kLightCyan);
    console.printText(say(dialogue, TextKey::SwitchPrinterOn));
    console.endLine();
    showReturnPromptAt(dialogue, 23, 26);
}

// The detail of a fault as one row can show it: plain ASCII (anything else as '?'), cut to the
// width of the screen less a blank at each side.
std::string detailRow(std::string_view detail) {
    std::string row;
    for (char c : detail) {
        // Plain char may be signed, which would make bytes from 128 up negative; the cast gives
        // the range test below values from 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        row += byte >= 32 && byte < 127 ? c : '?';
        if (row.size() == static_cast<std::size_t>(kColumns - 2)) break;
    }
    return row;
}

// The fault in light red in the middle of row 10 of a cleared text screen, the target and the
// reason (when the sink knows them) in the middle of row 12, and the RETURN wait.
void showFault(Dialogue& dialogue, PrinterFault fault, std::string_view detail) {
    Console& console = dialogue.console;
    const std::string_view message = printerFaultText(fault, dialogue.language);
    console.setColours(colour::kYellow, colour::kBlack);
    console.clearScreen();
    // Half of the free columns go to the left of the message, and the 1 is added because columns
    // count from 1. With 80 columns, a message of 26 characters starts at (80 - 26) / 2 + 1 = 28.
    // The subtraction is unsigned, so the message must not be longer than the row.
    console.moveTo(10, static_cast<int>(kColumns - message.size()) / 2 + 1);
    console.setColours(colour::kLightRed, colour::kBlack);
    console.printText(message);
    console.endLine();
    // An empty detail leaves row 12 blank.
    if (const std::string row = detailRow(detail); !row.empty()) {
        console.moveTo(12, (kColumns - static_cast<int>(row.size())) / 2 + 1);
        console.setColours(colour::kLightGrey, colour::kBlack);
        console.printText(row);
        console.endLine();
    }
    showReturnPromptAt(dialogue, 23, 26);
    console.waitForKey(kKeyReturn);
}

}  // namespace

// Relies on stops set beforehand: the first tab reaches the value column, the second the unit
// column. printResultList sets them to 25 and 40.
void printResultValue(PrinterStream& printer, double value) {
    printer.printByte(kTab);
    printer.printPicture("#######.###", value);
    printer.printByte(kTab);
}

std::string_view printerFaultText(PrinterFault fault, Language language) {
    switch (fault) {
        case PrinterFault::None:
            return {};
        case PrinterFault::CannotOpen:
            return text(language, TextKey::PrinterCannotOpen);
        // Leaves the switch for the general message at the end, which also serves a value outside
        // the enumeration.
        case PrinterFault::WriteFailed:
            break;
        case PrinterFault::DiskFull:
            return text(language, TextKey::PrinterDiskFull);
        case PrinterFault::Timeout:
            return text(language, TextKey::PrinterTimeout);
        case PrinterFault::CommandFailed:
            return text(language, TextKey::PrinterCommandFailed);
    }
    return text(language, TextKey::PrinterWriteFailed);
}

FlowStage printReport(Dialogue& dialogue) {
    Console& console = dialogue.console;
    showSwitchOnPrompt(dialogue);
    console.waitForKey(kKeyReturn);

    // Read after RETURN, so the report carries the time at which printing starts, not the time at
    // which the prompt appeared.
    const StampedTime stamp = readStamp(dialogue.clock);
    PrinterStream printer(dialogue.printer);
    PrinterFault fault = printer.open();
    if (fault == PrinterFault::None) {
        writeReport(printer, dialogue, stamp);
        // writeReport returns nothing, so the result of close() alone decides whether a fault is
        // shown after writing. After a failed open() neither of the two is called and the fault of
        // open() stands.
        fault = printer.close();
    }
    if (fault != PrinterFault::None) showFault(dialogue, fault, dialogue.printer.faultDetail());

    // The prompt and the fault message use the text screen; both paths have to switch back here,
    // before the menu is drawn.
    console.setGraphicsScreen();
    return FlowStage::MainMenu;
}

}  // namespace trafoc
