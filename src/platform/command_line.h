#pragma once
// The command line: with no options the dialogue runs in the terminal; --keys or --keys-file
// runs it from a script of keystrokes and writes screens as text.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/devices.h"

namespace trafoc {

struct Options {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<std::vector<int>> keys;  // set for a scripted run
    bool dumpEach = false;                 // --dump each
    std::optional<ClockReading> now;       // --now; otherwise the system clock
    std::string printer;                   // --printer; the default target when empty
    // --printer-timeout, not shown by --help: how long a printer may stall or a printer command
    // may take (tests of time-outs shorten it); otherwise kPrinterTimeout.
    std::optional<std::chrono::milliseconds> printerTimeout;
};

struct CommandLineError {
    std::string message;  // one line, without the program name
};

// The value of --printer-timeout: seconds as digits with at most three decimals after a point,
// from 0.001 to 3600; anything else gives nothing.
std::optional<std::chrono::milliseconds> parsePrinterTimeout(std::string_view text);

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" (--keys=TEXT). --keys-file reads its file here ("-" is standard input).
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string_view> args);

// The text of --help.
std::string usageText();

}  // namespace trafoc
