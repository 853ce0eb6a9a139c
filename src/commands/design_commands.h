#pragma once
// The subcommands that design without the dialogue, on one CLI11 command line:
// `trafoc calc`, `trafoc search`, `trafoc sweep`.

#include <iosfwd>
#include <span>
#include <string_view>

namespace trafoc {

// Whether the first argument names one of these subcommands.
bool isDesignCommand(std::string_view firstArgument);

// Parses the arguments after the program name (the subcommand first) and runs the subcommand.
// `--help` prints the subcommand's usage (status 0); a wrong command line is one line on `err`
// naming the option (status 2); otherwise the subcommand's own status.
int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace trafoc
