#include "commands/tables.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/exit_status.h"
#include "commands/table_options.h"
#include "documents/table_file.h"

namespace trafoc {

void addTablesCommand(CLI::App& app, TablesOptions& options) {
    CLI::App* tables = app.add_subcommand(
        "tables", "Write the built-in core or wire table as CSV, to start an own table from");
    tables->add_option("TABLE", options.table, "cores or wires")->type_name("cores|wires");
    tables
        ->add_option("--core-table", options.coreTable,
                     "write the cores as calc, search and sweep read them from this CSV file")
        ->type_name("FILE");
    tables
        ->add_option("--wire-table", options.wireTable,
                     "write the wires as calc, search and sweep read them from this CSV file")
        ->type_name("FILE");
    tables->footer(
        "The header row names the columns; --core-table and --wire-table of calc, search and\n"
        "sweep read a table of the same layout (columns in any order, # comment lines).\n");
}

CommandResult runTables(const TablesOptions& options, std::ostream& out) {
    TableKind kind = TableKind::Cores;
    if (options.table.empty()) return {kStatusUsage, "name the table: cores or wires"};
    if (options.table == "wires") {
        kind = TableKind::Wires;
    } else if (options.table != "cores") {
        return {kStatusUsage, "expected cores or wires, got " + quotedText(options.table)};
    }
    TableOptions files;
    files.coreTable = options.coreTable;
    files.wireTable = options.wireTable;
    const auto read = readTableOptions(files);
    if (const auto* error = std::get_if<std::string>(&read)) return {kStatusUsage, *error};
    out << tableCsv(std::get<TableSource>(read).tables, kind);
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    return {kStatusFits, ""};
}

}  // namespace trafoc
