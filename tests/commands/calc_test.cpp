// `trafoc calc`: the worked design as text and as a design file, back through --design, every
// rule that refuses a design in both forms, and the one-line errors of a wrong command line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "design/interleave_material.h"
#include "dialogue/texts.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::lineCount;
using test::runCommand;

// The whole command line of the worked design, "calc" included but without --format, so a test can
// run it as it stands for text or add the JSON option through with(). The expected figures in
// several tests, such as 2294 and 147 turns, belong to exactly these values; changing one here
// means working those figures out again.
const std::vector<std::string> kWorked = {
    "calc", "--primary", "220", "--secondary",       "12:1", "--core",
    "10",   "--flux",    "1.2", "--current-density", "3.2"};

// Takes the first list by value, so a shared constant such as kWorked stays unchanged. The
// additions go at the end, which the round-trip test relies on when it cuts the last two arguments
// off again.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Calc, WorkedDesignAsText) {
    const CommandRun run = runCommand(kWorked);
    // An assertion that ends the test: after a refusal the searches below would fail one by one
    // and hide the message in err.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Turns, wires, reserve, efficiency, rise and no-load current with the report's decimals.
    for (const char* figure :
         {"      0    220.000      0.092         2294      0.190",
          "      1     12.000      1.000          147      0.630",
          "Window reserve              16.889 %", "Efficiency                  79.877 %",
          "Temperature rise            42.402 K", "No-load current              0.008 A (7.948 mA)",
          "      1                 14.037                 1.037                        2.037",
          "      0       17          16 x   paper K30, 0.03 mm",
          "      1        4           3 x   pressboard, 0.1 mm"})
        EXPECT_NE(run.out.find(figure), std::string::npos) << figure << "\n" << run.out;
}

// calc names the interleave material in the words of the English dialogue, for every material
// the engine tells.
TEST(Calc, InterleaveMaterialInTheEnglishDialoguesWords) {
    // The thicknesses are float values widened to double, because 0.03f widened is not equal to
    // the double 0.03. The last row has the same 0.1f as pressboard but a count of 0, so it checks
    // that a missing interleave is told by the count and not by the thickness.
    const struct {
        double count;
        double thickness;
        std::string_view text;
    } cases[] = {
        {16, static_cast<double>(0.03f), "paper K30, 0.03 mm"},
        {2, static_cast<double>(0.065f), "paper S1, 0.065 mm"},
        {3, static_cast<double>(0.1f), "pressboard, 0.1 mm"},
        {0, static_cast<double>(0.1f), "no interleaves"},
    };
    for (const auto& c : cases) {
        Winding w;
        w.interleaveCount = c.count;
        w.interleaveThickness = c.thickness;
        EXPECT_EQ(interleaveMaterial(w), c.text);
        // The literal above pins the wording itself, and this comparison ties it to the dialogue's
        // text table. Rewording either side alone fails one of the two.
        EXPECT_EQ(interleaveMaterial(w),
                  text(Language::English, materialText(interleaveMaterialOf(w))));
    }
}

TEST(Calc, WorkedDesignAsJsonHoldsEveryFigureAtFullPrecision) {
    const CommandRun run = runCommand(with(kWorked, {"--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    DesignRequest request;
    // Only the secondary is set. The exact comparisons below therefore hold only while the
    // request's default primary voltage and mains give the same design as the 220 V on the command
    // line.
    request.secondaries[0] = {12, 1};
    // The second source for the figures: the engine is called directly with core 10, 1.2 T and 3.2
    // A/mm2, so the JSON is compared with unrounded doubles and not with printed decimals.
    const Evaluation e = evaluateDesign(request, {10, 1.2, 3.2, true});
    EXPECT_EQ(doc["format"], "trafoc-design/1");
    EXPECT_EQ(doc["status"], "fits");
    EXPECT_EQ(doc["core"]["typeCode"], "12 005");
    EXPECT_EQ(doc["core"]["number"], 10);
    EXPECT_EQ(doc["windings"].size(), 2u);
    EXPECT_EQ(doc["windings"][0]["turns"].get<double>(), 2294);
    EXPECT_EQ(doc["windings"][1]["turns"].get<double>(), 147);
    EXPECT_EQ(doc["windings"][0]["wireDiameter"].get<double>(), 0.19);
    EXPECT_EQ(doc["windings"][1]["interleaveThickness"].get<double>(),
              e.windings[1].interleaveThickness);
    EXPECT_EQ(doc["windings"][1]["noLoadVoltage"].get<double>(), e.windings[1].noLoadVoltage);
    const auto& d = doc["design"];
    // Compared for equality with a three-decimal number, so the reserve has to be held already
    // rounded; the figures after it are taken from the engine as they are.
    EXPECT_EQ(d["buildReserve"].get<double>(), 16.889);
    // Bit for bit what the engine computes.
    EXPECT_EQ(d["turnsPerVolt"].get<double>(), e.design.turnsPerVolt);
    EXPECT_EQ(d["transformerEfficiency"].get<double>(), e.design.transformerEfficiency);
    EXPECT_EQ(d["temperatureRise"].get<double>(), e.design.temperatureRise);
    EXPECT_EQ(d["noLoadCurrent"].get<double>(), e.design.noLoadCurrent);
    // An anchor that does not depend on the engine call: the text report gives 7.948 mA, which is
    // 0.002 mA from 7.95 and inside the tolerance of 0.005 mA. Without it, an error shared by the
    // program and the direct call would pass.
    EXPECT_NEAR(d["noLoadCurrent"].get<double>(), 0.00795, 5e-6);
    // The choice keeps the density that was asked for, 3.2, as a number; when none is asked for,
    // the same key holds the word "recommended".
    EXPECT_EQ(doc["choices"]["currentDensity"].get<double>(), 3.2);
}

TEST(Calc, JsonReadsBackThroughDesignToTheSameDocument) {
    // Each list must end with the pair --format json, since the text comparison below drops the
    // last two arguments to get the same design as text.
    const std::vector<std::vector<std::string>> cases = {
        with(kWorked, {"--format", "json"}),
        // The recommended current density, no interleaves, a primary of its own, two secondaries.
        {"calc", "--primary", "230", "--secondary", "6.3:2", "--secondary", "24:0.5", "--core",
         "16", "--flux", "1.1", "--interleave", "no", "--format", "json"},
    };
    for (const auto& args : cases) {
        const CommandRun first = runCommand(args);
        ASSERT_EQ(first.status, 0) << first.err;
        test::TempDir dir;
        test::writeFile(dir.file("design.json"), first.out);
        const CommandRun again =
            runCommand({"calc", "--design", dir.file("design.json"), "--format", "json"});
        ASSERT_EQ(again.status, 0) << again.err;
        // Compared as bytes, so key order, spacing and the digits of each number must survive the
        // trip, not just the values.
        EXPECT_EQ(again.out, first.out);
        const CommandRun text = runCommand({"calc", "--design", dir.file("design.json")});
        const CommandRun direct =
            runCommand(std::vector<std::string>(args.begin(), args.end() - 2));
        // Reading the design from its file must also give the same text report as giving it by
        // options, so the file may not add or lose a line.
        EXPECT_EQ(text.out, direct.out);
    }
}

TEST(Calc, AutoCoreIsTheOneTheTableMarks) {
    const CommandRun run =
        runCommand({"calc", "--secondary", "12:1", "--flux", "1.2", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["choices"]["coreNumber"].get<double>(), 10);  // 14 W: the first above 12 W
    // The two choices are recorded differently: the core appears as the number that was taken,
    // while the density stays the word and its value, 3.196, stands under "design".
    EXPECT_EQ(doc["choices"]["currentDensity"], "recommended");
    EXPECT_EQ(doc["design"]["currentDensity"].get<double>(), 3.196);
}

// One refused design and what its JSON must say. A winding of -1 means the document must have no
// "winding" key; 0 could not serve, as it is the primary's index. A missingShare of -1 means only
// that the share is not checked.
struct RefusalCase {
    const char* rule;
    std::vector<std::string> args;  // after "calc"
    int winding = -1;
    double missingShare = -1;
};

std::vector<RefusalCase> refusalCases() {
    const std::vector<std::string> s = {"--secondary", "12:1"};
    // Builds a case from a design that fits by changing the option under test, so that the rule
    // named is the one that refuses. Arguments are walked in pairs, so each option passed here
    // needs a value.
    auto worked = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--current-density", "3.2"};
        // A later option of the same name replaces the earlier one.
        for (std::size_t i = 0; i + 1 < more.size(); i += 2) {
            bool replaced = false;
            for (std::size_t j = 0; j + 1 < args.size(); j += 2) {
                // A repeated --secondary adds a winding, so it is appended and does not replace
                // the first one. With {"--core", "37"} the "10" is overwritten in place; with
                // {"--primary", "0"} nothing matches and the pair goes at the end.
                if (args[j] == more[i] && more[i] != "--secondary") {
                    args[j + 1] = more[i + 1];
                    replaced = true;
                }
            }
            if (!replaced) args.insert(args.end(), {more[i], more[i + 1]});
        }
        return args;
    };
    std::vector<std::string> eight = {"--flux", "1.2"};
    // Eight windings of 1 V and 1 A, each a valid secondary alone, so that their number is what
    // gets refused.
    for (int k = 0; k < 8; ++k) eight.insert(eight.end(), {"--secondary", "1:1"});
    // Rules listed twice are tried from both sides: flux density at 0 and 1.7, current density at
    // 3.1 and 5.1. Some values are extreme on purpose: 1e308 V times 1e-307 A is an ordinary 10 W,
    // so the power passes and the turns are what overflow the range, and 1e-310 A is above zero
    // but below the smallest normal double.
    return {
        {"secondary-count", eight},
        {"primary-voltage", worked({"--primary", "0"})},
        {"secondary-values", {"--secondary", "12:0", "--core", "10", "--flux", "1.2"}},
        {"power-too-large", {"--secondary", "260:10.1", "--core", "36", "--flux", "1.2"}},
        {"power-zero", {"--secondary", "0.01:0.01", "--core", "1", "--flux", "1.2"}},
        {"core-number", worked({"--core", "37"})},
        {"flux-density", worked({"--flux", "1.7"})},
        {"flux-density", worked({"--flux", "0"})},
        {"turns-out-of-range", {"--secondary", "1e308:1e-307", "--core", "10", "--flux", "1.2"}, 1},
        {"primary-without-turns", worked({"--primary", "0.01"})},
        {"current-density-range-empty",
         {"--secondary", "60:10", "--core", "31", "--flux", "1.6", "--current-density", "5"}},
        {"current-density", worked({"--current-density", "3.1"})},
        {"current-density", worked({"--current-density", "5.1"})},
        {"overload",
         {"--secondary", "1:100", "--core", "23", "--flux", "1.2", "--current-density", "3"},
         1},
        {"window-too-small", worked({"--core", "9", "--current-density", "2.604"}), -1, 29.2},
        {"unevaluable",
         {"--secondary", "12:1", "--secondary", "12:1e-310", "--core", "10", "--flux", "1.2"},
         2},
    };
}

// A refusal ends with status 3, apart from the 2 of a wrong command line. As text it is one line
// on the error stream with nothing on the output; as JSON it is a document on the output with
// nothing on the error stream.
TEST(Calc, EveryRuleRefusesInTextAndJson) {
    for (const RefusalCase& c : refusalCases()) {
        std::vector<std::string> args = {"calc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.rule);

        const CommandRun text = runCommand(args);
        EXPECT_EQ(text.status, 3);
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(lineCount(text.err), 1) << text.err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the line must open with the rule's name in brackets, and the wording after
        // it is free.
        EXPECT_EQ(text.err.rfind("trafoc calc: refused (" + std::string(c.rule) + "): ", 0), 0u)
            << text.err;

        const CommandRun json = runCommand(with(args, {"--format", "json"}));
        EXPECT_EQ(json.status, 3);
        EXPECT_EQ(json.err, "");
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["status"], c.rule);
        EXPECT_FALSE(doc.contains("windings"));
        if (c.winding >= 0) {
            EXPECT_EQ(doc["winding"], c.winding);
        } else {
            // The key must be absent when the refusal concerns no single winding; a placeholder
            // such as -1 in the document would fail here.
            EXPECT_FALSE(doc.contains("winding"));
        }
        if (c.missingShare >= 0) {
            EXPECT_EQ(doc["missingShare"].get<double>(), c.missingShare);
        }
        // The refused design reads back and is refused the same way.
        test::TempDir dir;
        test::writeFile(dir.file("refused.json"), json.out);
        const CommandRun again =
            runCommand({"calc", "--design", dir.file("refused.json"), "--format", "json"});
        EXPECT_EQ(again.status, 3);
        // The file names its core: what --core auto took is told only by the first run.
        auto withoutChoice = doc;
        // Erasing a key that is not there does nothing, so the cases that name their core pass
        // through unchanged. The comparison is between parsed documents because the erased copy
        // exists only in that form.
        withoutChoice.erase("coreChoice");
        EXPECT_EQ(nlohmann::json::parse(again.out), withoutChoice);
    }
}

// A command line that cannot be read. Unlike in RefusalCase, the arguments here include "calc".
struct UsageCase {
    std::vector<std::string> args;
    const char* named;  // what the one line must name
};

TEST(Calc, WrongCommandLineIsOneLineNamingTheOption) {
    // 1e999 overflows a double, and it must be refused with the same words as "nan" and "x". The
    // fragments vary in length: some pin the explanation, others only the option or stray word
    // that has to be named.
    const UsageCase cases[] = {
        {{"calc", "--secondary", "12:1"}, "--flux: missing"},
        {{"calc", "--secondary", "12:1", "--flux", "x"}, "--flux: not a finite number"},
        {{"calc", "--secondary", "12:1", "--flux", "1e999"}, "--flux: not a finite number"},
        {{"calc", "--secondary", "12:1", "--flux", "nan"}, "--flux: not a finite number"},
        {{"calc", "--secondary", "12", "--flux", "1.2"}, "--secondary: expected VOLTAGE:CURRENT"},
        {{"calc", "--secondary", "12:x", "--flux", "1.2"}, "--secondary: voltage and current"},
        {{"calc", "--primary", "", "--secondary", "12:1", "--flux", "1.2"}, "--primary"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--core", "big"}, "--core"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--current-density", "most"},
         "--current-density"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--interleave", "maybe"},
         "--interleave: expected yes or no"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--format", "xml"}, "--format"},
        {{"calc", "--secondary", "12:1", "--flux", "1.2", "--colour"}, "--colour"},
        {{"calc", "--design", "x.json", "--flux", "1.2"}, "--design"},
        {{"calc", "--design", "/nonexistent/x.json"}, "cannot read the design file"},
        {{"calc", "--secondary", "12:1", "--flux"}, "--flux"},
        {{"calc", "stray"}, "stray"},
    };
    for (const UsageCase& c : cases) {
        const CommandRun run = runCommand(c.args);
        SCOPED_TRACE(c.named);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        // The fragment may stand anywhere in the line, so the text around it can change without
        // touching these cases.
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(DesignCommands, HelpOfEachSubcommand) {
    for (const char* command : {"calc", "search", "sweep"}) {
        const CommandRun run = runCommand({command, "--help"});
        EXPECT_EQ(run.status, 0);
        // The usage line must carry the subcommand's own name, so a general help text shown for
        // all three would fail.
        EXPECT_NE(run.out.find(std::string("Usage: trafoc ") + command), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("--secondary"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST(DesignCommands, ThroughTheProgram) {
    // Without a path there is no program to start, so the test is reported as skipped and the rest
    // of its body does not run.
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    std::vector<std::string> args(kWorked.begin(), kWorked.end());
    args.insert(args.end(), {"--format", "json"});
    const test::RunResult json = test::runBinary(args);
    ASSERT_EQ(json.status, 0) << json.err;
    // Back through standard input.
    const test::RunResult again =
        test::runBinary({"calc", "--design", "-", "--format", "json"}, json.out);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, json.out);

    const test::RunResult wrong = test::runBinary({"calc", "--flux"});
    EXPECT_EQ(wrong.status, 2);
    // Counts the lines of the real error stream, so anything else the process printed there would
    // show up as a second line.
    EXPECT_EQ(test::splitLines(wrong.err).size(), 1u) << wrong.err;
    const test::RunResult help = test::runBinary({"search", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--max-rise"), std::string::npos);
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// The two input powers side by side, each named for what it is: the estimate the windings are
// sized for (12 W / 0.7) and the one the efficiency is computed from (12 W + 3.023 W of loss).
TEST(CalcText, NamesTheEstimatedAndTheComputedInputPower) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    const test::RunResult run = test::runBinary({"calc", "--secondary", "12:1", "--core", "10",
                                                 "--flux", "1.2", "--current-density", "3.2"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The leading line break pins each label to the start of a line, and a trailing one allows
    // nothing after the figure. The numbers agree with each other: 12 / 0.7 is 17.143 W, and 12 /
    // 15.023 gives the 79.877 % efficiency of the text report. The last entry includes the break
    // where the note wraps.
    for (const char* line :
         {"\nInput power (est.)          17.143 W\n", "\nInput power by losses       15.023 W\n",
          "\nRecommended density          3.196 A/mm2\n",
          "\nInput power (est.): the secondary power divided by the core's "
          "typical efficiency\n(70.000 %)"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// A design file that leaves the core to the program ("coreNumber": "auto") is told the core taken
// and why, as calc --core auto tells it, in the text and in the JSON.
TEST(CalcDesignFile, AutoCoreSaysWhichCoreItTook) {
    test::TempDir dir;
    // The flux stays a string so that the same spelling goes into the file's JSON and onto the
    // command line, and it also keeps the two file names apart in the shared folder.
    for (const char* flux : {"1.2", "0.8"}) {
        SCOPED_TRACE(flux);
        const std::string file = dir.file(std::string("auto-") + flux + ".json");
        // The file gives neither a current density nor an interleave choice. The comparison with
        // the options below holds only if a file fills these in with the same defaults as the
        // command line.
        test::writeFile(file, std::string(R"({"format": "trafoc-design/1", "request": )") +
                                  R"({"primaryVoltage": 220, "secondaries": )" +
                                  R"([{"voltage": 12, "current": 1}]}, "choices": )" +
                                  R"({"coreNumber": "auto", "fluxDensity": )" + flux + "}}");
        const test::CommandRun fromFile = test::runCommand({"calc", "--design", file});
        const test::CommandRun given =
            test::runCommand({"calc", "--secondary", "12:1", "--flux", flux, "--core", "auto"});
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        // Matches core 1 as well as 10 to 19, so it checks that the choice is told first, not
        // which core was taken. The equality after it covers the rest of the text.
        EXPECT_TRUE(fromFile.out.starts_with("Core 1")) << fromFile.out;
        EXPECT_EQ(fromFile.out, given.out);
        const test::CommandRun json =
            test::runCommand({"calc", "--design", file, "--format", "json"});
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["coreChoice"]["taken"], doc["choices"]["coreNumber"]);
    }
    // A file with its core given tells no choice.
    const std::string fixed = dir.file("fixed.json");
    test::writeFile(fixed, R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
        "secondaries": [{"voltage": 12, "current": 1}]}, "choices": {"coreNumber": 10,
        "fluxDensity": 1.2}})");
    const test::CommandRun plain = test::runCommand({"calc", "--design", fixed});
    // With the core fixed, the report's heading is the very first text; a line about the choice
    // before it would break this prefix.
    EXPECT_TRUE(plain.out.starts_with("Transformer on C-core 10")) << plain.out;
}

}  // namespace
}  // namespace trafoc
