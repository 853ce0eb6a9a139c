#pragma once
// calc --format sheet: the design sheet of a design into -o FILE, as one self-contained HTML
// file (FILE.html, or standard output without -o) or a PDF document (FILE.pdf, by the
// trafoc-render helper).

#include <iosfwd>
#include <string>

#include "commands/command_result.h"
#include "commands/picture_output.h"
#include "design/evaluation.h"
#include "design/working_figures.h"
#include "documents/design_file.h"

namespace CLI {
class App;
}

namespace trafoc {

struct SheetOptions {
    std::string title;            // --title TEXT; empty: from the voltages
    std::string language = "en";  // --language en|cs
    std::string paper = "a4";     // --paper a4|letter
};

// --title, --language and --paper of calc.
void addSheetOptions(CLI::App& command, SheetOptions& options);

// What is wrong with the sheet's options ("" when nothing): -o FILE of --format sheet ends in
// .html or .pdf (and no --picture), and the sheet's options need --format sheet.
std::string sheetOptionsProblem(const std::string& format, const SheetOptions& options,
                                const PictureOptions& pictures);

// Writes the sheet of the design (at the working conditions of its entries) into `path` (empty or
// "-": the HTML on `out`): status 0 when written, 3 for a design that does not fit (no sheet), 1
// when the file cannot be made.
CommandResult writeDesignSheet(const DesignEntries& entries, const Evaluation& e,
                               const SheetOptions& options, const std::string& path,
                               std::ostream& out);

}  // namespace trafoc
