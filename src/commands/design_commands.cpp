#include "commands/design_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "commands/calc.h"
#include "commands/exit_status.h"
#include "platform/message_text.h"

namespace trafoc {

namespace {

constexpr std::string_view kProgram = "trafoc";

struct DesignApp {
    CLI::App app{"", std::string(kProgram)};
    CalcOptions calc;
    SearchOptions search;
    SweepOptions sweep;
};

// The program with the one subcommand calc, search or sweep that `name` names: CLI11's own
// help and messages.
std::unique_ptr<DesignApp> buildDesignApp(std::string_view name,
                                               const DesignCommandLimits& limits) {
    auto cli = std::make_unique<DesignApp>();
    CLI::App& app = cli->app;
    app.description("Designs single-phase mains transformers on C-cores");
    app.require_subcommand(1, 1);
    cli->search.mostDesigns = limits.searchDesigns;
    cli->sweep.mostDesigns = limits.sweepDesigns;
    if (name == "calc") addCalcCommand(app, cli->calc);
    if (name == "search") addSearchCommand(app, cli->search);
    if (name == "sweep") addSweepCommand(app, cli->sweep);
    return cli;
}

}  // namespace

bool isDesignCommand(std::string_view firstArgument) {
    return firstArgument == "calc" || firstArgument == "search" || firstArgument == "sweep";
}

int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits) {
    auto cli = buildDesignApp(args.empty() ? std::string_view{} : args.front(), limits);
    CLI::App& app = cli->app;
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kStatusFits;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kStatusFits;
    } catch (const CLI::ParseError& e) {
        err << kProgram << ": " << oneLine(e.what()) << '\n';
        return kStatusUsage;
    }
    const std::string name = app.get_subcommands().front()->get_name();
    if (name == "calc") return runCalc(cli->calc, out, err);
    if (name == "search") return runSearch(cli->search, out, err);
    return runSweep(cli->sweep, out, err);
}

}  // namespace trafoc
