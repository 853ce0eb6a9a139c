// The command line of calc, search and sweep: arbitrary bytes split into arguments (at NUL
// and newline bytes), the first byte choosing the subcommand. Every input gives a design, a
// search or a sweep, or a one-line error; never a crash, a hang or a number that is not finite
// in the output. Searches and sweeps are held to a few thousand designs so that each run is
// quick.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_commands.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trafoc;
    if (size == 0) return 0;
    static const char* const commands[] = {"calc", "search", "sweep"};
    std::vector<std::string> args = {commands[data[0] % 3]};
    std::string current;
    bool started = false;
    for (std::size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) args.push_back(current);
    const std::vector<std::string_view> views(args.begin(), args.end());

    std::ostringstream out;
    std::ostringstream err;
    DesignCommandLimits limits;
    limits.searchDesigns = 5000;
    limits.sweepDesigns = 500;
    const int status = runDesignCommand(views, out, err, limits);
    if (status != 0 && status != 1 && status != 2 && status != 3) std::abort();

    // The arguments may hold any word; what the answers write besides is checked.
    fuzz::requireFiniteText(out.str(), args);
    const std::string messages = err.str();
    std::size_t lines = 0;
    for (char c : messages) lines += c == '\n';
    // At most one line, ended; a wrong command line always says what is wrong.
    if (lines > 1 || (lines == 1 && messages.back() != '\n')) std::abort();
    if (status == 2 && lines != 1) std::abort();
    return 0;
}
