#pragma once
// The one check of a command line before CLI11 reads it, for the program and every subcommand,
// so that every wrong command line is told in plain words: an unknown option (with the closest
// name), a missing value, a value given to a flag, an option given twice, a stray argument, "--".
// The arguments come back with every value after its option ("--flux=1.2" as "--flux", "1.2").

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documents/command_values.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trafoc {

struct CheckedArguments {
    std::vector<std::string> words;       // every value after its option
    std::optional<std::size_t> windowAt;  // where --window stands in the arguments, if given
};

// What the next argument after an option that needs a value may be.
enum class NextValue {
    Anything,      // the dialogue's: a key script, a printer command may begin with anything
    NoOptionLike,  // calc, search, sweep: an argument that begins with "--" means a value is
                   // missing
};

// The arguments after the program's name against `app`: a word that names a subcommand of
// `app` (once, before any other word of it) goes on with that subcommand's options. A value is
// the rest of its word after "=", or the next argument as `next` allows; --help and -h count as
// one option. The message that refuses the first wrong argument, without the program's name.
Read<CheckedArguments> checkArguments(const CLI::App& app, std::span<const std::string_view> args,
                                      NextValue next);

// The long name of an option as given ("--keys"), also of one hidden from --help.
std::string optionName(const CLI::Option* option);

}  // namespace trafoc
