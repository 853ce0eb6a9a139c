// The densities a sweep keeps fixed: read and refused with calc's words, the varied one's option
// not read at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_run.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::lineCount;
using test::runCommand;

struct FixedCase {
    std::vector<std::string> fixed;  // the options after --vary
    const char* line;                // the whole message after "trafoc sweep: ", or "" for none
};

TEST(SweepFixedDensity, ReadAsCalcReadsItTheVariedOneIgnored) {
    const FixedCase cases[] = {
        {{"flux", "1.0:1.2:0.1", "--current-density", "most"},
         "--current-density: expected a finite number or recommended, got 'most'"},
        {{"flux", "1.0:1.2:0.1", "--current-density", "inf"},
         "--current-density: expected a finite number or recommended, got 'inf'"},
        {{"current-density", "3:4:0.5", "--flux", "nan"}, "--flux: not a finite number: 'nan'"},
        {{"current-density", "3:4:0.5"}, "--flux: missing (the fixed flux density)"},
        // The quantity that varies takes its values from the range only: given fixed too, it
        // is given twice.
        {{"flux", "1.0:1.2:0.1", "--flux", "1.2"},
         "--flux: the flux density is varied by --vary flux; give it once (drop --flux)"},
        {{"current-density", "3:4:0.5", "--flux", "1.2", "--current-density", "recommended"},
         "--current-density: the current density is varied by --vary current-density; give it "
         "once (drop --current-density)"},
        {{"flux", "1.0:1.2:0.1", "--current-density", "recommended"}, ""},
    };
    for (const FixedCase& c : cases) {
        std::vector<std::string> args{"sweep", "--secondary", "12:1", "--core", "10", "--vary"};
        args.insert(args.end(), c.fixed.begin(), c.fixed.end());
        const CommandRun run = runCommand(args);
        SCOPED_TRACE(c.fixed.back());
        if (*c.line == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_GT(lineCount(run.out), 1);
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, std::string("trafoc sweep: ") + c.line + "\n");
        }
    }
}

}  // namespace
}  // namespace trafoc
