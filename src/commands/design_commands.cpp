#include "commands/design_commands.h"

#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "commands/calc.h"
#include "commands/exit_status.h"
#include "commands/help_format.h"
#include "commands/tables.h"
#include "console/message_text.h"
#include "documents/command_values.h"

namespace trafoc {

namespace {

constexpr std::string_view kProgram = "trafoc";

struct DesignApp {
    CLI::App app{"", std::string(kProgram)};
    CalcOptions calc;
    SearchOptions search;
    SweepOptions sweep;
    TablesOptions tables;
};

// The program with the one subcommand calc, search or sweep that `name` names: CLI11's own
// help and messages.
std::unique_ptr<DesignApp> buildDesignApp(std::string_view name,
                                          const DesignCommandLimits& limits) {
    auto cli = std::make_unique<DesignApp>();
    CLI::App& app = cli->app;
    app.description("Designs single-phase mains transformers on C-cores");
    app.require_subcommand(1, 1);
    app.formatter(std::make_shared<DesignHelpFormatter>());
    cli->search.mostDesigns = limits.searchDesigns;
    cli->sweep.mostDesigns = limits.sweepDesigns;
    cli->search.progressShown = limits.progressShown;
    if (name == "calc") addCalcCommand(app, cli->calc);
    if (name == "search") addSearchCommand(app, cli->search);
    if (name == "sweep") addSweepCommand(app, cli->sweep);
    if (name == "tables") addTablesCommand(app, cli->tables);
    for (CLI::App* sub : app.get_subcommands({})) sub->set_help_flag("-h,--help", "show this text");
    return cli;
}

// The arguments of calc, search or sweep checked before CLI11 reads them, so that every wrong
// command line is told in plain words: an unknown option (with the closest name), a missing
// value, an option given twice, a stray argument, --design with the options it replaces. The
// arguments come back with every value after its option ("--flux=1.2" as "--flux", "1.2").
std::variant<std::vector<std::string>, std::string> checkDesignArguments(
    const CLI::App& sub, std::span<const std::string_view> args) {
    std::vector<std::string> names;
    std::size_t positionals = 0;  // the words a subcommand takes without an option (tables)
    for (const CLI::Option* option : sub.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        if (option->get_positional()) ++positionals;
    }
    std::vector<std::string> out{std::string(args.front())};
    std::map<std::string, int> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            out.emplace_back(arg);
            continue;
        }
        if (!arg.starts_with("-") || arg == "-") {
            if (positionals == 0) return "unexpected argument " + inQuotes(arg) + " (see --help)";
            --positionals;
            out.emplace_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name(arg.substr(0, equals));
        const CLI::Option* option = sub.get_option_no_throw(name);
        if (option == nullptr) {
            std::string message = "unknown option " + inQuotes(name);
            if (auto close = closestName(name, names)) message += "; did you mean " + *close + "?";
            return message + " (see --help)";
        }
        const bool repeatable = option->get_expected_max() == CLI::detail::expected_max_vector_size;
        if (++given[name] == 2 && !repeatable) return name + " is given twice; give it once";
        // --vary takes two values, every other option one.
        const int values = option->get_expected_min() > 1 ? option->get_expected_min() : 1;
        out.push_back(name);
        int taken = 0;
        if (equals != std::string_view::npos) {
            out.emplace_back(arg.substr(equals + 1));
            ++taken;
        }
        for (; taken < values; ++taken) {
            const bool optionNext = i + 1 < args.size() && args[i + 1].starts_with("--");
            if (i + 1 >= args.size() || optionNext) {
                if (values == 1) return name + " needs a value (see --help)";
                return name + " needs " + option->get_type_name() + ", " + std::to_string(values) +
                       " values; got " + std::to_string(taken) + " (see --help)";
            }
            out.emplace_back(args[++i]);
        }
    }
    if (given.count("--design") > 0) {
        for (const char* other :
             {"--primary", "--secondary", "--core", "--flux", "--current-density", "--interleave",
              "--frequency", "--loss-number"})
            if (given.count(other) > 0)
                return std::string("--design reads the whole design from the file; it excludes ") +
                       other;
    }
    return out;
}

// Plain words for what CLI11 still refuses after checkDesignArguments.
std::string plainParseError(const CLI::ParseError& error) {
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
int showHelp(const std::string& text, std::ostream& out, std::ostream& err) {
    out << text;
    out.flush();
    if (!out) {
        err << kProgram << ": cannot write the help to standard output\n";
        return kStatusOutputFailed;
    }
    return kStatusFits;
}

}  // namespace

bool isDesignCommand(std::string_view firstArgument) {
    return firstArgument == "calc" || firstArgument == "search" || firstArgument == "sweep" ||
           firstArgument == "tables";
}

int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits, std::istream* input) {
    const std::string_view command = args.empty() ? std::string_view{} : args.front();
    auto cli = buildDesignApp(command, limits);
    CLI::App& app = cli->app;
    const auto subs = app.get_subcommands({});
    if (subs.empty()) {
        err << kProgram << ": expected the subcommand calc, search or sweep\n";
        return kStatusUsage;
    }
    const std::string prefix = std::string(kProgram) + " " + std::string(command) + ": ";
    auto checked = checkDesignArguments(*subs.front(), args);
    if (const auto* error = std::get_if<std::string>(&checked)) {
        err << prefix << *error << '\n';
        return kStatusUsage;
    }
    const auto& arguments = std::get<std::vector<std::string>>(checked);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return showHelp(app.help(), out, err);
    } catch (const CLI::CallForAllHelp&) {
        return showHelp(app.help("", CLI::AppFormatMode::All), out, err);
    } catch (const CLI::ParseError& e) {
        err << prefix << plainParseError(e) << '\n';
        return kStatusUsage;
    }
    const std::string name = app.get_subcommands().front()->get_name();
    cli->calc.input = input;
    if (name == "calc") return runCalc(cli->calc, out, err);
    if (name == "search") return runSearch(cli->search, out, err);
    if (name == "tables") return runTables(cli->tables, out, err);
    return runSweep(cli->sweep, out, err);
}

}  // namespace trafoc
