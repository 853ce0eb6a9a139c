#pragma once
// Core and wire tables as CSV files: `trafoc tables cores|wires` writes a built-in table, and
// --core-table / --wire-table read an own one. The header row names the columns with the field
// names of the design files, in any order; a line whose first character (after blanks) is "#"
// is a comment, blank lines are skipped; UTF-8 with or without a byte-order mark, lines ended
// by LF or CR LF; a value may be quoted ("..." with "" for a quote). Values are separated by
// commas, or, in a file whose header holds a semicolon, by semicolons, and numbers may then
// have a decimal comma ("1,5"): the CSV a spreadsheet saves where the decimal mark is a comma,
// told apart file by file. Rows are numbered from 1
// in file order. Every rule the calculations rely on is checked as the table is read, and the
// first one broken is named in one line with the line and the column.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "documents/command_values.h"
#include "tables/design_tables.h"

namespace trafoc {

enum class TableKind { Cores, Wires };

// The tables a design is made with and, for each own one, the text of its file (recorded in
// design files, so that they reproduce the design without it).
struct TableSource {
    DesignTables tables;
    std::shared_ptr<const std::string> coreCsv;  // none: the built-in cores
    std::shared_ptr<const std::string> wireCsv;  // none: the built-in wires
    // Whether a table file was given (on the command line) for the cores, for the wires: it
    // then stands for the design even where its rows are the built-in ones.
    bool coresGiven = false;
    bool wiresGiven = false;
    // The same tables from the same texts.
    bool operator==(const TableSource& other) const;
};

// The largest table file read, and the most rows a table may have.
inline constexpr std::size_t kLargestTableFile = 1 << 20;
inline constexpr int kMostTableRows = 10'000;
// Every value of a table lies between these (in the table's units): the figures of every
// design made of such rows stay finite.
inline constexpr double kLeastTableValue = 1e-6;
inline constexpr double kMostTableValue = 1e6;

// The table of `tables` as CSV: the header row, then every row, each number written in the
// fewest digits that read back as the same double.
std::string tableCsv(const DesignTables& tables, TableKind kind);

// A text as one CSV value: quoted ("..." with "" for a quote) where it would not read back as
// itself.
std::string csvText(std::string_view text);

// Reads the text of a table file into `tables` (its cores or its wires); `name` is how the
// messages name the file. The message of the first rule broken, or nothing.
std::optional<std::string> readTable(std::string_view text, std::string_view name, TableKind kind,
                                     DesignTables& tables);

}  // namespace trafoc
