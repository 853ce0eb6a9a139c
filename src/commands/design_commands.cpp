#include "commands/design_commands.h"

#include <ostream>
#include <string>
#include <vector>

#include "commands/calc.h"
#include "commands/command_values.h"
#include "commands/exit_status.h"
#include "commands/search.h"
#include "commands/sweep.h"

namespace trafoc {

namespace {

// A parser's message on one line: control bytes become '?'.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7f ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

bool isDesignCommand(std::string_view firstArgument) {
    return firstArgument == "calc" || firstArgument == "search" || firstArgument == "sweep";
}

int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits) {
    CLI::App app{"Designs single-phase mains transformers on C-cores", "trafoc"};
    app.require_subcommand(1, 1);
    CalcOptions calc;
    SearchOptions search;
    SweepOptions sweep;
    search.mostDesigns = limits.searchDesigns;
    sweep.mostDesigns = limits.sweepDesigns;
    addCalcCommand(app, calc);
    addSearchCommand(app, search);
    addSweepCommand(app, sweep);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "trafoc: " << oneLine(e.what()) << '\n';
        return kStatusUsage;
    }
    CLI::App* chosen = app.get_subcommands().front();
    const std::string name = chosen->get_name();
    if (name == "calc") return runCalc(calc, out, err);
    if (name == "search") return runSearch(search, out, err);
    return runSweep(sweep, out, err);
}

}  // namespace trafoc
