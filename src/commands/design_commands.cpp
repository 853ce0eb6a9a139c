/*
 * Takes calc, search, sweep or tables from raw arguments to an exit status. runDesignCommand
 * builds a CLI11 app that holds just the named subcommand, then parseAndRun checks the words, lets
 * CLI11 read them and calls the matching run function. The app and the option structs sit together
 * in one DesignApp, which carries the parsed values from the declarations to that call. Failures
 * travel back as a CommandResult, said as one line on `err` at the end.
 */
#include "commands/design_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "commands/argument_check.h"
#include "commands/calc.h"
#include "commands/exit_status.h"
#include "commands/help_format.h"
#include "commands/tables.h"
#include "console/message_text.h"
#include "documents/command_values.h"

namespace trafoc {

namespace {

// The add functions tie the app's options to these structs by reference, so app and structs must
// live equally long and stay at one address; hence the unique_ptr.
struct DesignApp {
    CLI::App app{"", "trafoc"};
    CalcOptions calc;
    SearchOptions search;
    SweepOptions sweep;
    TablesOptions tables;
};

// The program with the one subcommand calc, search, sweep or tables that `name` names (none
// for another name), its help laid out by DesignHelpFormatter; its arguments are checked by
// checkDesignArguments before CLI11 reads them.
std::unique_ptr<DesignApp> buildDesignApp(std::string_view name,
                                          const DesignCommandLimits& limits) {
    auto cli = std::make_unique<DesignApp>();
    CLI::App& app = cli->app;
    app.description("Designs single-phase mains transformers on C-cores");
    app.require_subcommand(1, 1);
    app.formatter(std::make_shared<DesignHelpFormatter>());
    // The caller's limits travel inside the option structs, because runSearch and runSweep are
    // handed nothing else of them.
    cli->search.mostDesigns = limits.searchDesigns;
    cli->sweep.mostDesigns = limits.sweepDesigns;
    cli->search.progress = limits.searchProgress;
    if (name == "calc") addCalcCommand(app, cli->calc);
    if (name == "search") addSearchCommand(app, cli->search);
    if (name == "sweep") addSweepCommand(app, cli->sweep);
    if (name == "tables") addTablesCommand(app, cli->tables);
    // With an empty filter get_subcommands gives the declared subcommands; without an argument it
    // would give the parsed ones, and nothing is parsed yet.
    for (CLI::App* sub : app.get_subcommands({})) sub->set_help_flag("-h,--help", "show this text");
    return cli;
}

// The arguments of calc, search, sweep or tables checked as every command line is
// (checkArguments), and --design with the options it replaces.
Read<std::vector<std::string>> checkDesignArguments(const CLI::App& app,
                                                    std::span<const std::string_view> args) {
    auto checked = checkArguments(app, args, NextValue::NoOptionLike);
    if (auto* error = std::get_if<std::string>(&checked)) return std::move(*error);
    std::set<std::string, std::less<>> given;
    // Just the name is kept, so "--flux=1.2" and "--flux 1.2" both count as "--flux".
    for (const std::string_view arg : args)
        if (arg.starts_with("--")) given.emplace(arg.substr(0, arg.find('=')));
    if (given.contains("--design")) {
        // The order of this list decides which option is named: with --design, --flux and --core
        // given, the message names --core.
        for (const char* other :
             {"--primary", "--secondary", "--core", "--flux", "--current-density", "--interleave",
              "--frequency", "--loss-number", "--ambient", "--thermal-class", "--max-temperature",
              "--mains-tolerance"})
            if (given.contains(other))
                return std::string("--design reads the whole design from the file; it excludes ") +
                       other;
    }
    return std::move(std::get<CheckedArguments>(checked).words);
}

// Plain words for what CLI11 still refuses after checkDesignArguments.
std::string plainParseError(const CLI::ParseError& error) {
    // For the text "--primary is required", dash is 0 and end is 9, which gives "--primary is
    // missing (see --help)". Without a "--" in the text, the general line below is used.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        const std::string text = error.what();
        const std::size_t dash = text.find("--");
        if (dash != std::string::npos) {
            const std::size_t end = text.find_first_of(" ,", dash);
            return text.substr(dash, end - dash) + " is missing (see --help)";
        }
    }
    return "the command line is not understood (see --help)";
}

// A subcommand's --help: status 1 with one line when the output cannot take it.
CommandResult showHelp(const std::string& text, std::ostream& out) {
    out << text;
    // Flushed before the test, since a full disk or a closed pipe may show only when the buffered
    // text is written out.
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the help to standard output"};
    return {kStatusHelpShown, ""};
}

}  // namespace

bool isDesignCommand(std::string_view firstArgument) {
    return firstArgument == "calc" || firstArgument == "search" || firstArgument == "sweep" ||
           firstArgument == "tables";
}

namespace {

// The subcommand's arguments read and the subcommand run.
CommandResult parseAndRun(DesignApp& cli, std::span<const std::string_view> args, std::ostream& out,
                          const CommandVoice& voice, std::istream* input) {
    CLI::App& app = cli.app;
    auto checked = checkDesignArguments(app, args);
    if (auto* error = std::get_if<std::string>(&checked)) return {kStatusUsage, std::move(*error)};
    const auto& arguments = std::get<std::vector<std::string>>(checked);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // Both help requests derive from ParseError in CLI11, so they must be caught before it, or
    // --help would end as a usage error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return showHelp(app.help(), out);
    } catch (const CLI::CallForAllHelp&) {
        return showHelp(app.help("", CLI::AppFormatMode::All), out);
    } catch (const CLI::ParseError& e) {
        return {kStatusUsage, plainParseError(e)};
    }
    // The front exists here: require_subcommand(1, 1) makes parse throw unless exactly one
    // subcommand was given.
    const std::string name = app.get_subcommands().front()->get_name();
    cli.calc.input = input;
    if (name == "calc") return runCalc(cli.calc, out, voice);
    if (name == "search") return runSearch(cli.search, out, voice);
    if (name == "tables") return runTables(cli.tables, out);
    return runSweep(cli.sweep, out, voice);
}

}  // namespace

int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits, std::istream* input) {
    const std::string_view command = args.empty() ? std::string_view{} : args.front();
    auto cli = buildDesignApp(command, limits);
    // No arguments or an unknown name declare nothing, and the message then stands under the
    // program's name alone.
    if (cli->app.get_subcommands({}).empty())
        return CommandVoice(err).finish(
            {kStatusUsage, "expected the subcommand calc, search or sweep"});
    const CommandVoice voice(err, command);
    // `args` still begins with the subcommand's name, which CLI11 needs in order to select it.
    return voice.finish(parseAndRun(*cli, args, out, voice, input));
}

}  // namespace trafoc
