/*
 * Holds the command-line options that several commands share, and reads those for the tables and
 * the mains. The add functions bind each option to a field of the caller's structure, which must
 * therefore live until the command line is parsed. Afterwards readTableOptions loads the CSV files
 * into a TableSource, and readMains puts the frequency and loss number into a DesignRequest. An
 * empty text means the option wasn't given, and a reader's error message begins with the option's
 * name.
 */
#include "commands/table_options.h"

#include <CLI/CLI.hpp>

#include "commands/document_files.h"
#include "documents/design_text.h"

namespace trafoc {

void addWindingOptions(CLI::App& command, WindingOptions& options) {
    command.add_option("--primary", options.primary, "primary voltage [V] (default 220)")
        ->type_name("V");
    // take_all keeps the value of each repeated `--secondary`, in the order given. The count of 1
    // to 7 is help text here; this registration doesn't enforce it.
    command
        .add_option("--secondary", options.secondaries,
                    "a secondary: voltage [V] and current [A]; 1 to 7 times, in order")
        ->type_name("V:A")
        ->take_all();
}

void addTableOptions(CLI::App& command, TableOptions& options) {
    command
        .add_option("--core-table", options.coreTable,
                    "design with the cores of a CSV file (trafoc tables cores shows the "
                    "layout); core numbers count its rows from 1")
        ->type_name("FILE");
    command
        .add_option("--wire-table", options.wireTable,
                    "design with the wires of a CSV file (trafoc tables wires shows the layout)")
        ->type_name("FILE");
    // The defaults of 50 and 2.8 are only words of the help here. Without the option readMains
    // leaves the request's own value, so a changed default must be changed in both places.
    command
        .add_option("--frequency", options.frequency,
                    "mains frequency [Hz], 16 to 400 (default 50); it enters the turns per volt")
        ->type_name("HZ");
    command
        .add_option("--loss-number", options.lossNumber,
                    "specific loss of the core iron at 1.5 T and that frequency [W/kg] (default "
                    "2.8); the efficiency factor and the temperature rise stay the core table's")
        ->type_name("W/KG");
}

// `limitWhat` ends the help of `--thermal-class` with what the limit does in the calling command;
// sweep, for one, says that its plot marks it. It must not be null, as it is appended to a string.
void addWorkingOptions(CLI::App& command, WorkingTexts& options, const char* limitWhat) {
    command
        .add_option("--ambient", options.ambient,
                    "ambient temperature [C], " + ambientRangeText() + " (default " +
                        exactNumber(kDefaultAmbient) +
                        "): the working temperature of the windings is reckoned from it")
        ->type_name("C");
    command
        .add_option("--thermal-class", options.thermalClass,
                    "the insulation's thermal class (default " +
                        std::string(thermalClassName(kDefaultThermalClass)) +
                        "), the limit of the average "
                        "winding temperature: " +
                        classLimitsText() + "; " + limitWhat)
        ->type_name("A|E|B|F|H");
    command
        .add_option("--max-temperature", options.maxTemperature,
                    "the limit of the average winding temperature [C] instead of the class's, "
                    "or none")
        ->type_name("C|none");
    command
        .add_option("--mains-tolerance", options.mainsTolerance,
                    "the highest mains above nominal, " + mainsToleranceRangeText() + " (default " +
                        exactNumber(kDefaultMainsTolerance) +
                        "), for the flux density and no-load current at high mains")
        ->type_name("%");
}

Read<TableSource> readTableOptions(const TableOptions& options) {
    TableSource source;
    // Pairs an option with the places its result goes. The members are references into `options`
    // and `source`, so the loop below fills `source` directly for both kinds of table.
    struct Given {
        const char* option;
        const std::string& path;
        TableKind kind;
        std::shared_ptr<const std::string>& text;
        bool& given;
    };
    // Cores come first: when both files are bad, the core table's error is the one told.
    const Given given[] = {
        {"--core-table", options.coreTable, TableKind::Cores, source.coreCsv, source.coresGiven},
        {"--wire-table", options.wireTable, TableKind::Wires, source.wireCsv, source.wiresGiven}};
    for (const Given& g : given) {
        if (g.path.empty()) continue;
        // Set even when the file turns out equal to the built-in table. Such a file leaves `given`
        // true but its CSV text unrecorded.
        g.given = true;
        std::string text;
        if (auto error = loadTableFile(g.path, text)) return std::string(g.option) + ": " + *error;
        // Held by a shared pointer, so copies of the TableSource share one text instead of each
        // copying the file.
        auto content = std::make_shared<const std::string>(std::move(text));
        // The name passed along joins option and quoted path, so that a message can say which file
        // is meant. An error drops the whole `source`, including a core table already read.
        if (auto error = readTable(*content, std::string(g.option) + " " + quotedText(g.path),
                                   g.kind, source.tables))
            return *error;
        // A table the same as the built-in one is the built-in table: nothing to record.
        const bool own =
            g.kind == TableKind::Cores ? source.tables.ownCores() : source.tables.ownWires();
        if (own) g.text = std::move(content);
    }
    return source;
}

// Nothing returned means success. The request is changed as each value is accepted: `--frequency
// 60` with a refused loss number leaves 60 in it, so a caller must drop the request on an error.
std::optional<std::string> readMains(const TableOptions& options, DesignRequest& request) {
    if (!options.frequency.empty()) {
        const auto frequency = parseNumber(options.frequency);
        // Text that is no number and a number out of range get the same message. The parse is
        // tested first, because the range test dereferences its result.
        if (!frequency || !frequencyAccepted(*frequency))
            return "--frequency: expected a frequency from 16 to 400 Hz, got " +
                   quotedText(options.frequency);
        request.frequency = *frequency;
    }
    // Independent of the frequency: `--frequency 60` alone leaves the request's loss number as it
    // was, though the help defines that number at the chosen frequency.
    if (!options.lossNumber.empty()) {
        const auto loss = parseNumber(options.lossNumber);
        if (!loss || !lossNumberAccepted(*loss))
            return "--loss-number: expected a loss number above 0 W/kg, got " +
                   quotedText(options.lossNumber);
        request.lossNumber = *loss;
    }
    return std::nullopt;
}

}  // namespace trafoc
