#pragma once
// `trafoc tables cores|wires`: a built-in table as CSV, the start of an own table, or an own
// table file as the designing commands read it.

#include <iosfwd>
#include <string>

#include "commands/command_result.h"

namespace CLI {
class App;
}

namespace trafoc {

struct TablesOptions {
    std::string table;      // cores or wires
    std::string coreTable;  // --core-table FILE: the cores as read from FILE
    std::string wireTable;  // --wire-table FILE: the wires as read from FILE
};

// Registers the subcommand `tables` and its argument.
void addTablesCommand(CLI::App& app, TablesOptions& options);

// Writes the table (the built-in one, or an own table file as calc reads it): 0, 1 when the
// output cannot be written, 2 for another word than cores or wires or a table file refused.
CommandResult runTables(const TablesOptions& options, std::ostream& out);

}  // namespace trafoc
