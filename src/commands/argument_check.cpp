/*
 * Walks the arguments once from left to right, looks each option up in the definitions CLI11 holds
 * and returns either the words in normal form or the message for the first wrong one. A word that
 * names a subcommand changes the app whose options and positional words count from there on. The
 * counts of options given and of positional words left run through the whole loop.
 */
#include "commands/argument_check.h"

#include <CLI/CLI.hpp>
#include <map>

#include "console/message_text.h"

namespace trafoc {

namespace {

// The long and short names of the options of `apps`, for "did you mean".
std::vector<std::string> optionNames(std::initializer_list<const CLI::App*> apps) {
    std::vector<std::string> names;
    for (const CLI::App* app : apps) {
        if (app == nullptr) continue;
        for (const CLI::Option* option : app->get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        }
    }
    return names;
}

std::size_t positionalCount(const CLI::App& app) {
    std::size_t count = 0;
    for (const CLI::Option* option : app.get_options())
        if (option->get_positional()) ++count;
    return count;
}

// A word that is neither an option nor a value: a subcommand of the program misspelt, or stray.
std::string strayWord(const CLI::App& app, const CLI::App* sub, std::string_view word) {
    if (sub == nullptr) {
        // Not "dialogue": a stray word there keeps its plain message.
        std::vector<std::string> names;
        // An empty filter makes CLI11 list the subcommands defined, not just the ones a parse has
        // met; no parse has run yet at this point.
        for (const CLI::App* each : app.get_subcommands({}))
            if (each->get_name() != "dialogue") names.push_back(each->get_name());
        if (auto close = closestName(word, names))
            return "unknown command " + inQuotes(word) + "; did you mean " + *close +
                   "? (see --help)";
    }
    return "unexpected argument " + inQuotes(word) + " (see --help)";
}

}  // namespace

std::string optionName(const CLI::Option* option) {
    const auto& names = option->get_lnames();
    return names.empty() ? option->get_name() : "--" + names.front();
}

Read<CheckedArguments> checkArguments(const CLI::App& app, std::span<const std::string_view> args,
                                      NextValue next) {
    CheckedArguments checked;
    const CLI::App* sub = nullptr;  // the subcommand named, once one is
    const CLI::App* current = &app;
    std::size_t positionals = positionalCount(app);
    // Keyed by the name from optionName, so a short and a long spelling of one option add to the
    // same count.
    std::map<std::string, int> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") return std::string("unknown option '--' (see --help)");
        if (arg == "-h" || arg == "--help") {
            if (++given["--help"] == 2) return std::string("--help is given twice");
            checked.words.emplace_back(arg);
            continue;
        }
        if (!arg.starts_with("-") || arg == "-") {
            const auto named = app.get_subcommands(
                [&](const CLI::App* each) { return each->check_name(std::string(arg)); });
            if (!named.empty()) {
                // One subcommand, once (CLI11 would take it again).
                if (sub != nullptr) return strayWord(app, sub, arg);
                sub = current = named.front();
                // The subcommand's own allowance replaces what was left of the program's. Each
                // plain word after it uses up one, and at 0 the next is stray.
                positionals = positionalCount(*sub);
                checked.words.emplace_back(arg);
                continue;
            }
            if (positionals == 0) return strayWord(app, sub, arg);
            --positionals;
            checked.words.emplace_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Only "=" splits a word: "--flux=1.2" gives "--flux". Without "=" the position is npos
        // and substr returns the whole word.
        const std::string name(arg.substr(0, equals));
        const CLI::Option* option = current->get_option_no_throw(name);
        if (option == nullptr) {
            std::string message = "unknown option " + inQuotes(name);
            // Before a subcommand is named, current is the program itself, so the second entry is
            // null and its names are not listed twice.
            if (auto close = closestName(name, optionNames({current, sub ? &app : nullptr})))
                message += "; did you mean " + *close + "?";
            return message + " (see --help)";
        }
        const bool repeatable = option->get_expected_max() == CLI::detail::expected_max_vector_size;
        if (++given[optionName(option)] == 2 && !repeatable)
            return optionName(option) + " is given twice";
        if (option->get_expected_max() == 0) {  // a flag
            if (equals != std::string_view::npos) return name + " takes no value (see --help)";
            // An index into args, not into checked.words: the two drift apart as soon as a
            // "--flux=1.2" has become two words.
            if (name == "--window") checked.windowAt = i;
            checked.words.emplace_back(arg);
            continue;
        }
        // --vary takes two values, every other option one.
        const int values = option->get_expected_min() > 1 ? option->get_expected_min() : 1;
        checked.words.push_back(name);
        int taken = 0;
        // A value joined by "=" counts as the first one, even when empty. With two values wanted,
        // "--vary=A B" takes A here and B in the loop below.
        if (equals != std::string_view::npos) {
            checked.words.emplace_back(arg.substr(equals + 1));
            ++taken;
        }
        for (; taken < values; ++taken) {
            const bool optionNext = next == NextValue::NoOptionLike && i + 1 < args.size() &&
                                    args[i + 1].starts_with("--");
            if (i + 1 >= args.size() || optionNext) {
                if (values == 1) return name + " needs a value (see --help)";
                return name + " needs " + option->get_type_name() + ", " + std::to_string(values) +
                       " values; got " + std::to_string(taken) + " (see --help)";
            }
            // Moving i on keeps the outer loop from judging the value as an argument of its own,
            // so a value may look like a subcommand or start with a single "-".
            checked.words.emplace_back(args[++i]);
        }
    }
    return checked;
}

}  // namespace trafoc
