#pragma once
// The command line: with no options the dialogue runs in the terminal; --keys or --keys-file
// runs it from a script of keystrokes and writes screens as text.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/devices.h"

namespace trafoc {

struct Options {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<std::vector<int>> keys;  // set for a scripted run
    bool dumpEach = false;                 // --dump each
    std::optional<ClockReading> now;       // --now; otherwise the system clock
    std::string printer;                   // --printer; the default target when empty
};

struct CommandLineError {
    std::string message;  // one line, without the program name
};

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" (--keys=TEXT). --keys-file reads its file here ("-" is standard input).
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string_view> args);

// The text of --help.
std::string usageText();

}  // namespace trafoc
