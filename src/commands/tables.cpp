/*
 * Parsing stores the word after `tables` in the options; the run then checks it and streams the
 * matching built-in table as CSV.
 */
#include "commands/tables.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/exit_status.h"
#include "documents/table_file.h"

namespace trafoc {

// CLI11 keeps a reference to options.table and fills it while parsing, so `options` must outlive
// the parse.
void addTablesCommand(CLI::App& app, TablesOptions& options) {
    CLI::App* tables = app.add_subcommand(
        "tables", "Write the built-in core or wire table as CSV, to start an own table from");
    tables->add_option("TABLE", options.table, "cores or wires")->type_name("cores|wires");
    tables->footer(
        "The header row names the columns; --core-table and --wire-table of calc, search and\n"
        "sweep read a table of the same layout (columns in any order, # comment lines).\n");
}

CommandResult runTables(const TablesOptions& options, std::ostream& out) {
    TableKind kind = TableKind::Cores;
    // The argument is not marked required, so a missing word arrives here as an empty string.
    if (options.table.empty()) return {kStatusUsage, "name the table: cores or wires"};
    if (options.table == "wires") {
        kind = TableKind::Wires;
    } else if (options.table != "cores") {
        return {kStatusUsage, "expected cores or wires, got " + quotedText(options.table)};
    }
    out << tableCsv(builtInTables(), kind);
    // Flushed before the test, since a buffered write may fail only now.
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    return {kStatusFits, ""};
}

}  // namespace trafoc
