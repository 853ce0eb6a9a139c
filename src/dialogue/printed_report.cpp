#include "dialogue/printed_report.h"

#include <string>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/date_time_text.h"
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
    out.printByte(kEsc);
    out.printText("D");
    for (unsigned char stop : stops) out.printByte(stop);
    out.printByte(0);
}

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

void printTitle(PrinterStream& out, const StampedTime& stamp) {
    out.printByte(kShiftOut);
    out.printBlanks(1);
    out.printText(printDateText(stamp));
    out.printBlanks(4);
    out.printText("Trafo C");
    out.printBlanks(5);
    out.printText(timeText(stamp));
    out.endLine();
    out.printByte(kShiftOut);
    out.printBlanks(1);
    out.printText(std::string(35, '-'));
    out.endLine();
}

void printWindingTable(PrinterStream& out, const WindingSet& windings) {
    setTabStops(out, {16, 29, 44, 59});
    out.endLine();
    emptyLine(out);
    out.printText("  Vinuti\t U [V]\t  I [A]\tn [zav]\td [mm]");
    out.endLine();
    out.printText("  ------\t -----\t  -----\t-------\t------");
    out.endLine();
    for (int k = 0; k <= windings.lastIndex(); ++k) {
        const Winding& w = windings[k];
        out.printBlanks(4);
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

void printNoLoadTable(PrinterStream& out, const WindingSet& windings) {
    out.printText("  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]");
    out.endLine();
    out.printText("  ------   --------------------    --------------    --------------------");
    out.endLine();
    // The stops are sent at the start of the primary's row, with no line end after them.
    setTabStops(out, {4, 16, 35, 56});
    out.printText("\t 0\t   -\t");
    out.printPicture("######.###", round3(windings[0].dcResistance));
    out.printText("\t    -");
    out.endLine();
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

void printInterleaveTable(PrinterStream& out, const WindingSet& windings) {
    out.printText("  Vinuti      Vrstev   Pocet prokladu           Material");
    out.endLine();
    out.printText("  ------      ------   --------------           --------");
    out.endLine();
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
        out.printText(interleaveMaterialText(windings, k));
        out.endLine();
    }
    emptyLine(out);
    out.printText("  Proklady mezi vinutimi:  2x lakovana tkanina 0,1mm");
    out.printText(" CSN 502612");
    out.endLine();
    emptyLine(out);
}

void printResultList(PrinterStream& out, const DesignState& design) {
    setTabStops(out, {25, 40});
    out.endLine();
    out.printText("  Typ jadra C");
    out.printByte(kTab);
    out.printBlanks(5);
    out.printText(design.chosenCore.typeCode);
    out.endLine();
    for (const ResultLine& line : kResultLines) {
        out.printBlanks(2);
        out.printText(line.label);
        printResultValue(out, design.*line.quantity);
        out.printText(line.unit);
        out.endLine();
    }
    out.printText("  Rezerva v okenku");
    printResultValue(out, design.buildReserve);
    out.printText("%");
    out.printByte(kCarriageReturn);
    out.endLine();
}

// Writes the report section by section and stops at the first fault, so that a printer that
// has failed is not fed the rest of the report.
void writeReport(PrinterStream& out, const Dialogue& dialogue, const StampedTime& stamp) {
    auto healthy = [&out] { return out.fault() == PrinterFault::None; };
    initialise(out);
    if (healthy()) printTitle(out, stamp);
    if (healthy()) printWindingTable(out, dialogue.windings);
    if (healthy()) printNoLoadTable(out, dialogue.windings);
    if (healthy()) printInterleaveTable(out, dialogue.windings);
    if (healthy()) printResultList(out, dialogue.design);
    if (healthy()) initialise(out);
}

void showSwitchOnPrompt(Console& console) {
    console.showTextScreen();
    console.moveTo(10, 28);
    console.setForeground(colour::kLightCyan);
    console.printText("Zapnete tiskarnu !");
    console.endLine();
    showReturnPromptAt(console, 23, 26);
}

// The detail of a fault as one row can show it: plain ASCII (anything else as '?'), cut to the
// width of the screen less a blank at each side.
std::string detailRow(std::string_view detail) {
    std::string row;
    for (char c : detail) {
        const auto byte = static_cast<unsigned char>(c);
        row += byte >= 32 && byte < 127 ? c : '?';
        if (row.size() == static_cast<std::size_t>(kColumns - 2)) break;
    }
    return row;
}

// The fault in light red in the middle of row 10 of a cleared text screen, the target and the
// reason (when the sink knows them) in the middle of row 12, and the RETURN wait.
void showFault(Console& console, PrinterFault fault, std::string_view detail) {
    const std::string_view text = printerFaultText(fault);
    console.setColours(colour::kYellow, colour::kBlack);
    console.clearScreen();
    console.moveTo(10, static_cast<int>(kColumns - text.size()) / 2 + 1);
    console.setColours(colour::kLightRed, colour::kBlack);
    console.printText(text);
    console.endLine();
    if (const std::string row = detailRow(detail); !row.empty()) {
        console.moveTo(12, (kColumns - static_cast<int>(row.size())) / 2 + 1);
        console.setColours(colour::kLightGrey, colour::kBlack);
        console.printText(row);
        console.endLine();
    }
    showReturnPromptAt(console, 23, 26);
    console.waitForKey(kKeyReturn);
}

}  // namespace

void printResultValue(PrinterStream& printer, double value) {
    printer.printByte(kTab);
    printer.printPicture("#######.###", value);
    printer.printByte(kTab);
}

std::string_view printerFaultText(PrinterFault fault) {
    switch (fault) {
        case PrinterFault::None:
            return {};
        case PrinterFault::CannotOpen:
            return " Tiskarnu nelze otevrit ! ";
        case PrinterFault::WriteFailed:
            return " Chyba tiskarny, tisk nebyl dokoncen ! ";
        case PrinterFault::DiskFull:
            return " Neni misto pro tisk, tisk nebyl dokoncen ! ";
        case PrinterFault::Timeout:
            return " Tiskarna neodpovida, tisk nebyl dokoncen ! ";
        case PrinterFault::CommandFailed:
            return " Tiskovy prikaz selhal, tisk nebyl dokoncen ! ";
    }
    return " Chyba tiskarny, tisk nebyl dokoncen ! ";
}

FlowStage printReport(Dialogue& dialogue) {
    Console& console = dialogue.console;
    showSwitchOnPrompt(console);
    console.waitForKey(kKeyReturn);

    const StampedTime stamp = readStamp(dialogue.clock);
    PrinterStream printer(dialogue.printer);
    PrinterFault fault = printer.open();
    if (fault == PrinterFault::None) {
        writeReport(printer, dialogue, stamp);
        fault = printer.close();
    }
    if (fault != PrinterFault::None) showFault(console, fault, dialogue.printer.faultDetail());

    console.setGraphicsScreen();
    return FlowStage::MainMenu;
}

}  // namespace trafoc
