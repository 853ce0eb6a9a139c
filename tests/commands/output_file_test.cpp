// -o FILE for every output of calc, search and sweep: the file holds what standard output would,
// its name's ending chooses the format when --format is not given, and a file appears whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::runCommand;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<std::string> kCalc = {"calc", "--secondary", "12:1", "--flux", "1.2"};
const std::vector<std::string> kSearch = {"search", "--secondary", "12:1", "--top", "3"};
const std::vector<std::string> kSweep = {
    "sweep",           "--secondary",      "12:1", "--flux", "1.2", "--vary",
    "current-density", "recommended:5:0.5"};

// The file -o writes is what the command writes to standard output with the format its name
// asks for (or the format given), and nothing then goes to standard output.
TEST(OutputFile, TheNamesEndingChoosesTheFormat) {
    struct Case {
        std::vector<std::string> command;
        std::string name;
        std::vector<std::string> same;  // the options that give the same output on stdout
    };
    const Case cases[] = {
        {kCalc, "design.json", {"--format", "json"}},
        {kCalc, "design.JSON", {"--format", "json"}},
        {kCalc, "window.svg", {"--format", "svg"}},
        {kCalc, "model.cir", {"--format", "spice"}},
        {kCalc, "model.lib", {"--format", "spice"}},
        {kCalc, "sheet.html", {"--format", "sheet"}},
        {kCalc, "design.txt", {}},
        {kCalc, "design", {}},
        {with(kCalc, {"--format", "json"}), "design.txt", {}},
        {kSearch, "best.csv", {"--format", "csv"}},
        {kSearch, "best.json", {"--format", "json"}},
        {kSearch, "scatter.svg", {"--format", "svg"}},
        {kSearch, "best.txt", {}},
        {kSweep, "sweep.csv", {}},
        {kSweep, "sweep.json", {"--format", "json"}},
        {kSweep, "plot.svg", {"--format", "svg"}},
        {with(kSweep, {"--format", "json"}), "sweep.csv", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front() + " " + c.name);
        test::TempDir dir;
        const std::string file = dir.file(c.name);
        const CommandRun written = runCommand(with(c.command, {"-o", file}));
        const CommandRun shown = runCommand(with(c.command, c.same));
        ASSERT_EQ(written.status, 0) << written.err;
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(written.err, shown.err);
        EXPECT_EQ(test::readFile(file), shown.out);
        // "-" is standard output.
        const CommandRun dash = runCommand(with(c.command, {"-o", "-"}));
        EXPECT_EQ(dash.status, 0);
    }
}

TEST(OutputFile, AnEndingTheCommandDoesNotWriteAndAFileThatCannotBeWrittenAreOneLine) {
    test::TempDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {with(kCalc, {"-o", dir.file("x.csv")}), 2,
         "trafoc calc: -o '" + dir.file("x.csv") +
             "': its ending asks for csv, which this command does not write; give --format "
             "text|json|svg|pdf|png|spice|mas|sheet\n"},
        {with(kSearch, {"-o", dir.file("x.png")}), 2,
         "trafoc search: -o '" + dir.file("x.png") +
             "': its ending asks for png, which this command does not write; give --format "
             "text|json|csv|svg\n"},
        {with(kCalc, {"-o", dir.file("no/such/design.json")}), 1,
         "trafoc calc: '" + dir.file("no/such/design.json") + "': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // Nothing was left behind: no file, no temporary file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A design refused with text only on standard error leaves no file either.
    const CommandRun refused =
        runCommand({"calc", "--secondary", "12:1", "--flux", "1.7", "-o", dir.file("refused.txt")});
    EXPECT_EQ(refused.status, 3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("refused.txt")));
}

// .pdf and .png mean the picture, drawn by the render helper.
TEST(OutputFile, PdfAndPngNamesMeanThePicture) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    test::TempDir dir;
    for (const auto& [name, magic] : {std::pair{"window.pdf", std::string("%PDF-")},
                                      std::pair{"window.PNG", std::string("\x89PNG\r\n\x1a\n")}}) {
        const test::RunResult run = test::runBinary(with(kCalc, {"-o", dir.file(name)}));
        if (run.status != 0 && run.err.find("trafoc-render") != std::string::npos)
            GTEST_SKIP() << "trafoc-render is not built: " << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(test::readFile(dir.file(name)).starts_with(magic)) << name;
    }
}

}  // namespace
}  // namespace trafoc
