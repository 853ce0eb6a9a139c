#pragma once
// `trafoc render-report IN.prn -o OUT`: a saved printer stream (one report or several appended)
// as the FX-80 prints it. Plain text is rendered here; PDF and PNG pages by the trafoc-render
// helper, which this command hands over to.

#include "commands/command_line.h"
#include "commands/command_result.h"

namespace trafoc {

// Runs the command; gives the exit status (0 done, 1 input or output failed, 2 no helper, 3
// more pages than --max-pages) and its one-line message. PDF and PNG pages: the helper takes
// over this process, its messages and status are the command's.
CommandResult runRenderReport(const RenderReportOptions& options);

}  // namespace trafoc
