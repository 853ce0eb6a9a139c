#pragma once
// The design sheet: the whole transformer on a few A4 (or Letter) pages for the workshop and
// the file. A title block, the core, the winding table in winding order (what to wind, with
// what, in what order), the window drawn to scale, the figures of the method with the same
// digits as the dialogue, the design at its working temperature and at high mains, the leakage
// and short-circuit voltages, the warnings in a box, and the circuit model's text on a page of
// its own. One content, two forms: HTML in one self-contained file (inline SVG and CSS, with a
// print stylesheet), and drawings, one a page, that trafoc-render makes a PDF of.

#include <string>
#include <vector>

#include "design/evaluation.h"
#include "design/working_figures.h"
#include "documents/design_file.h"
#include "render/drawing.h"
#include "render/paper.h"

namespace trafoc {

// The sheet is written in English or in Czech (with its diacritics: the sheet is not bound to
// the printer's character set).
enum class SheetLanguage { English, Czech };

struct SheetSettings {
    std::string title;  // empty: from the voltages
    SheetLanguage language = SheetLanguage::English;
    Paper paper = Paper::A4;
    std::string date;     // as shown in the title block
    std::string version;  // the program's
    std::string spice;    // the circuit model's text; empty: no such page
};

// One figure of the sheet: what it is, its value as shown, its unit, and the key of calc's
// JSON it shows ("design.coreLoss", "working.temperature"; empty where it has none), so that a
// reader of the sheet can find every figure.
struct SheetFigure {
    std::string label;
    std::string value;
    std::string unit;
    std::string key;
};

struct SheetGroup {
    std::string heading;
    std::vector<SheetFigure> figures;
};

// A table with a heading row; cells of the first column are labels, the others figures.
struct SheetTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Per row, the JSON key of its figures (may be empty): a winding's figure with '#' for the
    // winding of its column, or a block whose column keys follow it.
    std::vector<std::string> keys;
    // Per column, what follows the row's key ("inductance"); empty for a winding table.
    std::vector<std::string> columnKeys;
    // Per column, the unit its figures are shown in where calc's JSON has another (mH for H).
    std::vector<std::string> columnUnits;
    std::vector<std::string> notes;  // lines under the table
};

struct DesignSheet {
    SheetLanguage language = SheetLanguage::English;
    Paper paper = Paper::A4;
    std::string title;
    std::vector<std::string> titleLines;  // the request in words, the date, the version
    SheetGroup core;
    std::string windingsHeading;
    SheetTable windings;
    std::string windowHeading;
    Drawing window;  // the winding window to scale
    std::vector<SheetGroup> results;
    std::string leakageHeading;
    SheetTable leakage;
    std::string warningsHeading;
    std::vector<std::string> warnings;
    std::string spiceHeading;
    std::string spice;
};

// The sheet of a design that fits.
DesignSheet designSheet(const DesignEntries& entries, const Evaluation& fitting,
                        const WorkingFigures& working, const SheetSettings& settings);

// The sheet as one self-contained HTML document.
std::string sheetHtml(const DesignSheet& sheet);

// The sheet as drawings, one a page of its paper (96 units an inch).
std::vector<Drawing> sheetPages(const DesignSheet& sheet);

// The width of a text in DejaVu Sans at `size`, a close estimate from the face's advance
// widths (never much under the real one), for laying out the pages.
double estimatedTextWidth(std::string_view text, double size, bool bold = false);

}  // namespace trafoc
