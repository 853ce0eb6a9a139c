#pragma once
// `trafoc tables cores|wires`: a built-in table as CSV, the start of an own table.

#include <iosfwd>
#include <string>

#include "commands/command_result.h"

namespace CLI {
class App;
}

namespace trafoc {

struct TablesOptions {
    std::string table;  // cores or wires
};

// Registers the subcommand `tables` and its argument.
void addTablesCommand(CLI::App& app, TablesOptions& options);

// Writes the table: 0, 1 when the output cannot be written, 2 for another word than cores or
// wires.
CommandResult runTables(const TablesOptions& options, std::ostream& out);

}  // namespace trafoc
