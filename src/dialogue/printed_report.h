#pragma once
#include <string_view>

#include "console/printer_stream.h"
#include "dialogue/flow.h"

namespace trafoc {

// The printed report: asks for the printer to be switched on, waits for RETURN, writes the whole
// design to the printer and returns MainMenu on the graphics screen. A printer fault is shown on
// the text screen and acknowledged with RETURN before the menu comes back; the design is never
// changed.
FlowStage printReport(Dialogue& dialogue);

// HT, the value with three decimals in eleven characters, HT.
void printResultValue(PrinterStream& printer, double value);

// The message shown for a printer fault (empty for PrinterFault::None).
std::string_view printerFaultText(PrinterFault fault, Language language = Language::Czech);

}  // namespace trafoc
