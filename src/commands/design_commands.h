#pragma once
// The subcommands that design without the dialogue: `trafoc calc`, `trafoc search`,
// `trafoc sweep`, and `trafoc tables` that writes the tables they design with. runProgram hands
// them their arguments before it reads the dialogue's; the web page's designer calls them too.

#include <iosfwd>
#include <span>
#include <string_view>

#include "commands/search.h"
#include "commands/sweep.h"

namespace trafoc {

// Whether the first argument names one of these subcommands.
bool isDesignCommand(std::string_view firstArgument);

// The most designs a search or a sweep may evaluate (a test or a fuzzer lowers them), and how a
// search shows its progress.
struct DesignCommandLimits {
    long long searchDesigns = kMostSearchDesigns;
    long long sweepDesigns = kMostSweepDesigns;
    // How a long search shows its progress: on `err` where standard error is a terminal, or to
    // a listener.
    SearchProgress searchProgress;
};

// Parses the arguments after the program name (the subcommand first) on an app that declares
// only that subcommand, and runs it. `--help` prints the subcommand's usage (status 0); a wrong
// command line is one line on `err` naming the option (status 2); otherwise the subcommand's own
// status and message, said on `err` after "trafoc SUBCOMMAND: ".
// A design file given as "-" is read from `input`, or where that is null from the program's
// standard input.
int runDesignCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     const DesignCommandLimits& limits = {}, std::istream* input = nullptr);

}  // namespace trafoc
