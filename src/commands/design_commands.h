#pragma once
// The subcommands that design without the dialogue, on one CLI11 command line:
// `trafoc calc`, `trafoc search`, `trafoc sweep`, and `trafoc tables` that writes the tables
// they design with.

#include <iosfwd>
#include <span>
#include <string_view>

#include "commands/search.h"
#include "commands/sweep.h"

namespace trafoc {

// Whether the first argument names one of these subcommands.
bool isDesignCommand(std::string_view firstArgument);

// The most designs a search or a sweep may evaluate (a test or a fuzzer lowers them).
struct DesignCommandLimits {
    long long searchDesigns = kMostSearchDesigns;
    long long sweepDesigns = kMostSweepDesigns;
    // Whether a long search may show its progress on `err` (standard error is a terminal).
    bool progressShown = false;
};

// Parses the arguments after the program name (the subcommand first) and runs the subcommand
// (commands/command_line.cpp, on the one app of the command line).
// `--help` prints the subcommand's usage (status 0); a wrong command line is one line on `err`
// naming the option (status 2); otherwise the subcommand's own status.
// A design file given as "-" is read from `input`, or where that is null from the program's
// standard input.
int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits = {}, std::istream* input = nullptr);

}  // namespace trafoc
