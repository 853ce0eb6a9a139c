#pragma once
// The options calc, search and sweep share: the windings (--primary V, --secondary V:A), and for
// the tables and the mains --core-table FILE, --wire-table FILE, --frequency HZ and
// --loss-number W/KG.

#include <optional>
#include <string>

#include "design/evaluation.h"
#include "documents/command_values.h"
#include "documents/table_file.h"

namespace CLI {
class App;
}

namespace trafoc {

struct TableOptions {
    std::string coreTable;   // --core-table FILE; empty: the built-in cores
    std::string wireTable;   // --wire-table FILE; empty: the built-in wires
    std::string frequency;   // --frequency HZ; empty: 50 Hz
    std::string lossNumber;  // --loss-number W/KG; empty: the iron's 2.8 W/kg
};

// Registers --primary and --secondary.
void addWindingOptions(CLI::App& command, WindingOptions& options);

// Registers --ambient, --thermal-class, --max-temperature and --mains-tolerance; `limitWhat`
// says what the limit does on this subcommand.
void addWorkingOptions(CLI::App& command, WorkingTexts& options, const char* limitWhat);

// Registers the four options on a subcommand.
void addTableOptions(CLI::App& command, TableOptions& options);

// The tables the options name, each file read and checked.
Read<TableSource> readTableOptions(const TableOptions& options);

// --frequency (16 to 400 Hz) and --loss-number (above 0) into the request. A loss number given
// is the double nearest to the decimal written, as every number of the command line; the
// default is the iron's 2.8 W/kg held in single precision, as the dialogue holds it.
std::optional<std::string> readMains(const TableOptions& options, DesignRequest& request);

}  // namespace trafoc
