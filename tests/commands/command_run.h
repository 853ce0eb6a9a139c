#pragma once
// Runs a subcommand in-process from its arguments, as the program does, and keeps its status
// and both output streams.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_commands.h"

namespace trafoc::test {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline CommandRun runCommand(const std::vector<std::string>& args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = runDesignCommand(views, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The number of lines of a text (a last line without its end counts).
inline int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines;
}

}  // namespace trafoc::test
