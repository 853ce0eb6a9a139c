// The second look at a design in the answers of calc, search and sweep: the options that set
// its conditions and their errors, calc's text and JSON, the design file that records them, the
// limit as search's constraint and ranking, and --core auto's rule.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "design/evaluation.h"
#include "design/working_figures.h"

namespace trafoc {
namespace {

using test::CommandRun;
using test::lineCount;
using test::runCommand;

// Core 10, 1.2 T and 3.2 A/mm2 are repeated in workedEvaluation(), which builds the same design
// without the command line. The two have to change together, or the exact comparisons of JSON and
// engine fail.
const std::vector<std::string> kWorked = {
    "calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--current-density", "3.2"};

// Options go after those of kWorked, on a copy, so one test's additions never reach another.
std::vector<std::string> worked(std::vector<std::string> more) {
    std::vector<std::string> args = kWorked;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The status check does not stop the helper: on a wrong status it records the failure with the
// error text and still parses. Output that is not JSON then makes parse() throw, which ends the
// calling test.
nlohmann::json json(const std::vector<std::string>& args, int status = 0) {
    const CommandRun run = runCommand(args);
    EXPECT_EQ(run.status, status) << run.err;
    return nlohmann::json::parse(run.out);
}

CommandRun withInput(const std::vector<std::string>& args, const std::string& input) {
    // The views point into the strings of args and own nothing, so args has to outlive the call
    // below.
    std::vector<std::string_view> views(args.begin(), args.end());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = runDesignCommand(views, out, err, {}, &in);
    run.out = out.str();
    run.err = err.str();
    return run;
}

Evaluation workedEvaluation() {
    DesignRequest r;
    // Only the first secondary is set. The rest of the request keeps its defaults, as the
    // command's does when no other option is given.
    r.secondaries[0] = {12, 1};
    return evaluateDesign(r, {10, 1.2, 3.2, true});
}

TEST(WorkingAnswers, CalcJsonHoldsTheEnginesFiguresAndTheConditions) {
    const auto doc = json(worked({"--format", "json", "--ambient", "40"}));
    // Just the ambient differs from the defaults. The engine's other default conditions must
    // therefore equal the command's, or the figures compared below drift apart.
    WorkingConditions c;
    c.ambient = 40;
    const WorkingFigures f = computeWorkingFigures(workedEvaluation(), c);
    const auto& w = doc["working"];
    // These comparisons have no tolerance: the JSON must carry enough digits for each figure to
    // read back as the very same double.
    EXPECT_EQ(w["temperature"].get<double>(), f.temperature);
    // The comparison above would still pass if engine and command moved together. This fixed
    // number catches a change in the engine itself.
    EXPECT_NEAR(w["temperature"].get<double>(), 90.296953, 1e-5);
    EXPECT_EQ(w["rise"].get<double>(), f.rise);
    EXPECT_EQ(w["resistanceFactor"].get<double>(), f.resistanceFactor);
    EXPECT_EQ(w["runaway"], false);
    // The limit is a temperature and not a rise, so the ambient of 40 C leaves class B at 120 C.
    EXPECT_EQ(w["limit"].get<double>(), 120);
    EXPECT_EQ(w["windings"][1]["fullLoadVoltage"].get<double>(), f.windings[1].fullLoadVoltage);
    // Winding 0 is the primary, which is fed and has no full-load voltage. Its key is left out,
    // not written as null or 0.
    EXPECT_FALSE(w["windings"][0].contains("fullLoadVoltage"));
    EXPECT_EQ(w["highMains"]["noLoadCurrent"].get<double>(), *f.highMains.noLoadCurrent);
    EXPECT_EQ(w["leakage"][0]["windings"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(w["leakage"][0]["shortCircuitVoltage"].get<double>(),
              *f.leakage[0].shortCircuitVoltage);
    // The engine's value is optional and is read here without a check. That holds for this design
    // at 1.2 T; at 0.15 T, in a later test, there is no inductance.
    EXPECT_EQ(w["magnetizingInductance"].get<double>(), *f.magnetizingInductance);
    EXPECT_EQ(doc["warnings"], nlohmann::json::array());
    // The conditions are choices of the design.
    EXPECT_EQ(doc["choices"]["ambient"].get<double>(), 40);
    // Neither the class nor the tolerance was given on the command line: defaults are recorded
    // too, so the file tells the whole set of conditions.
    EXPECT_EQ(doc["choices"]["thermalClass"], "B");
    EXPECT_EQ(doc["choices"]["mainsTolerance"].get<double>(), 10);
    // The method's figures are those of the design at 25 degrees: the conditions leave them be.
    const auto plain = json(worked({"--format", "json"}));
    EXPECT_EQ(doc["design"], plain["design"]);
    EXPECT_EQ(doc["windings"], plain["windings"]);
    EXPECT_EQ(doc["derived"], plain["derived"]);
}

TEST(WorkingAnswers, CalcTextShowsTheSecondLookAndWarnsAboveTheLimit) {
    const CommandRun plain = runCommand(kWorked);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The leading newline ties each text to the start of a line, and the spaces pin the columns.
    // The figures show the defaults at work: 73.399 C less a rise of 48.399 K is an ambient of 25
    // C, and the flux density at high mains is 1.2 T x 1.10 = 1.320 T.
    for (const char* line :
         {"\nWorking temperature             73.399 C\n",
          "\nRise over ambient               48.399 K\n",
          "\n      1                 1.255                        2.465                  11.572\n",
          "\nFlux density                     1.320 T\n", "\n     0-1            72.954     0.668",
          "\nMagnetising inductance         106.672 H\n",
          "\n    all                                    307.566         0.124\n"})
        EXPECT_NE(plain.out.find(line), std::string::npos) << line << plain.out;
    EXPECT_EQ(plain.out.find("Warning"), std::string::npos);

    // Above the limit: one warning line in the text and in the JSON; the design still fits.
    const CommandRun hot = runCommand(worked({"--max-temperature", "70"}));
    EXPECT_EQ(hot.status, 0) << hot.err;
    EXPECT_NE(hot.out.find("\nWarning: the working temperature 73.399 C is above the limit of 70 "
                           "C (by resistance, average)\n"),
              std::string::npos)
        << hot.out;
    const auto doc = json(worked({"--max-temperature", "70", "--format", "json"}));
    ASSERT_EQ(doc["warnings"].size(), 1u);
    EXPECT_EQ(doc["warnings"][0],
              "the working temperature 73.399 C is above the limit of 70 C (by resistance, "
              "average)");
    EXPECT_EQ(doc["status"], "fits");
    // Class A lowers the limit to 100 C and the warmer ambient raises the temperature, yet the
    // design stays below it and no warning appears.
    const auto classA =
        json(worked({"--thermal-class", "A", "--ambient", "30", "--format", "json"}));
    EXPECT_EQ(classA["warnings"].size(), 0u);
    EXPECT_EQ(classA["working"]["limit"].get<double>(), 100);
}

TEST(WorkingAnswers, AtLowFluxThereIsNoMagnetisingInductance) {
    // A large core at a very low flux still gives a complete answer with status 0. The JSON drops
    // the key, while the text keeps the line and gives the reason in place of a number.
    const CommandRun run = runCommand(
        {"calc", "--secondary", "12:1", "--core", "36", "--flux", "0.15", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_FALSE(doc["working"].contains("magnetizingInductance"));
    const CommandRun text =
        runCommand({"calc", "--secondary", "12:1", "--core", "36", "--flux", "0.15"});
    EXPECT_NE(text.out.find("Magnetising inductance    none: the magnetising curve is not above "
                            "0 at 0.15 T\n"),
              std::string::npos)
        << text.out;
}

TEST(WorkingAnswers, BadConditionsAreOnePlainLine) {
    // One row: the options added to a valid command line, and the message expected after "trafoc
    // <command>: ".
    struct Case {
        std::vector<std::string> more;
        const char* message;
    };
    // The numbers 71, 26 and -1 lie just outside their ranges. The row with -1 also shows that a
    // value starting with a minus sign is taken as a value and not as another option.
    const Case cases[] = {
        {{"--ambient", "71"}, "--ambient: expected a temperature from -40 to 70 C, got '71'"},
        {{"--ambient", "warm"}, "--ambient: expected a temperature from -40 to 70 C, got 'warm'"},
        {{"--thermal-class", "C"}, "--thermal-class: expected A, E, B, F or H, got 'C'"},
        {{"--max-temperature", "hot"},
         "--max-temperature: expected a temperature in C or none, got 'hot'"},
        {{"--mains-tolerance", "26"},
         "--mains-tolerance: expected a share from 0 to 25 %, got '26'"},
        {{"--mains-tolerance", "-1"},
         "--mains-tolerance: expected a share from 0 to 25 %, got '-1'"},
        {{"--thermal-class", "F", "--max-temperature", "150"},
         "--thermal-class and --max-temperature both set the temperature limit; give one"},
        {{"--ambient"}, "--ambient needs a value (see --help)"},
    };
    for (const char* command : {"calc", "search", "sweep"}) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {command, "--secondary", "12:1"};
            // Sweep needs something to vary. It varies the flux, so only calc is given a fixed
            // --flux.
            if (std::string(command) == "sweep")
                args.insert(args.end(), {"--vary", "flux", "1:1.2:0.1"});
            if (std::string(command) == "calc") args.insert(args.end(), {"--flux", "1.2"});
            // The row's options have to come last: in the row with a bare "--ambient" nothing may
            // follow it, or the next argument would be taken as its value.
            args.insert(args.end(), c.more.begin(), c.more.end());
            const CommandRun run = runCommand(args);
            SCOPED_TRACE(command + std::string(" ") + c.message);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            // The whole error output is compared, so a second line or a usage text after the
            // message would fail.
            EXPECT_EQ(run.err, "trafoc " + std::string(command) + ": " + c.message + "\n");
        }
    }
    // This call supplies no design text: the clash has to be reported from the options themselves.
    const CommandRun design = runCommand({"calc", "--design", "-", "--ambient", "30"});
    EXPECT_EQ(design.status, 2);
    EXPECT_EQ(design.err,
              "trafoc calc: --design reads the whole design from the file; it excludes "
              "--ambient\n");
}

TEST(WorkingAnswers, DesignFilesRecordTheConditionsAndOldOnesReadAsBefore) {
    // The rows cover a negative ambient, no limit, zero tolerance, a limit in degrees and a class
    // in lower case. Each names its type because a range-for over a braced list has to deduce one.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--ambient", "-5.5", "--max-temperature", "none",
                                   "--mains-tolerance", "0"},
          std::vector<std::string>{"--max-temperature", "90"},
          std::vector<std::string>{"--thermal-class", "h"}}) {
        std::vector<std::string> args = worked(more);
        args.insert(args.end(), {"--format", "json"});
        const CommandRun first = runCommand(args);
        ASSERT_EQ(first.status, 0) << first.err;
        // The first answer is fed back as the design file. Equal output, byte for byte, means that
        // no condition was lost, rounded or replaced by a default on the way.
        const CommandRun again =
            withInput({"calc", "--design", "-", "--format", "json"}, first.out);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, first.out);
    }
    auto doc = json(worked({"--max-temperature", "none", "--format", "json"}));
    // No limit is stored as the word "none". The working block then has no limit key, so a reader
    // of the JSON must not expect a number there.
    EXPECT_EQ(doc["choices"]["maxTemperature"], "none");
    EXPECT_FALSE(doc["working"].contains("limit"));

    // A file of before: no conditions among the choices, no working block.
    doc = json(worked({"--format", "json"}));
    for (const char* key : {"ambient", "thermalClass", "mainsTolerance"}) doc["choices"].erase(key);
    doc.erase("working");
    doc.erase("warnings");
    const CommandRun old = withInput({"calc", "--design", "-", "--format", "json"}, doc.dump());
    EXPECT_EQ(old.status, 0) << old.err;
    // The missing conditions take the defaults (25 C, class B, 10 %), so the answer must equal
    // that of a fresh run, with the blocks erased above worked out again.
    EXPECT_EQ(old.out, runCommand(worked({"--format", "json"})).out);

    // Conditions out of range in a file are named by their field.
    doc = json(worked({"--format", "json"}));
    doc["choices"]["ambient"] = 80;
    CommandRun bad = withInput({"calc", "--design", "-"}, doc.dump());
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "trafoc calc: design file: choices.ambient: out of range (-40 to 70 C)\n");
    // The ambient goes back into range so that the class is the one wrong field and the next
    // message can only be about it.
    doc["choices"]["ambient"] = 25;
    doc["choices"]["thermalClass"] = "Q";
    bad = withInput({"calc", "--design", "-"}, doc.dump());
    EXPECT_EQ(bad.err,
              "trafoc calc: design file: choices.thermalClass: out of range (A, E, B, F or H)\n");
}

TEST(WorkingAnswers, CoreAutoPassesOverACoreThatRunsTooHot) {
    // 230 V, 12 V 5 A at 1.6 T: the suggested core 18 fits but runs at 130.4 C, above class B.
    const std::vector<std::string> request = {"calc", "--primary", "230", "--secondary",
                                              "12:5", "--flux",    "1.6"};
    // No --core is given, so the automatic rule applies. Its explanation is the first line of the
    // text, and only that line is compared.
    const CommandRun run = runCommand(request);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "Core 19 (--core auto): the table suggests core 18 for 60.000 W of secondary power, "
              "but it runs at 130.384 C, above the limit of thermal class B, 120 C; core 19 is "
              "the next larger core that fits within it at 1.6 T and the recommended current "
              "density");
    // With class F the suggested core is within the limit; without a limit any core that fits.
    for (const char* limit : {"--thermal-class=F", "--max-temperature=none"}) {
        std::vector<std::string> args = request;
        args.push_back(limit);
        args.insert(args.end(), {"--format", "json"});
        const auto doc = json(args);
        EXPECT_EQ(doc["coreChoice"]["taken"], 18) << limit;
        EXPECT_EQ(doc["coreChoice"]["reason"], "suggested-fits") << limit;
    }
    // No core within 40 C: the smallest that fits, with the warning.
    std::vector<std::string> cold = request;
    // A limit that no core can meet is not an error for calc: json() expects status 0, and the
    // choice falls back to core 18.
    cold.insert(cold.end(), {"--max-temperature", "40", "--format", "json"});
    const auto doc = json(cold);
    EXPECT_EQ(doc["coreChoice"]["taken"], 18);
    EXPECT_EQ(doc["coreChoice"]["reason"], "none-within-limit");
    EXPECT_EQ(doc["warnings"].size(), 1u);
    // --core suggested and a number are as before.
    std::vector<std::string> suggested = request;
    suggested.insert(suggested.end(), {"--core", "suggested", "--format", "json"});
    EXPECT_EQ(json(suggested)["choices"]["coreNumber"], 18);
}

TEST(WorkingAnswers, SearchListsNoDesignAboveTheLimitAndRanksByTemperature) {
    const auto doc = json({"search", "--primary", "230", "--secondary", "12:5", "--cores", "14-22",
                           "--flux", "1.2:1.6:0.1", "--format", "json"});
    EXPECT_EQ(doc["constraints"]["maxTemperature"].get<double>(), 120);
    // Exclusions are counted under the option that caused them. A count above 0 proves that the
    // limit removed designs; with the check for an empty list it keeps the loop below from passing
    // without testing anything.
    EXPECT_GT(doc["excluded"]["--max-temperature"].get<long long>(), 0);
    ASSERT_FALSE(doc["designs"].empty());
    for (const auto& d : doc["designs"])
        EXPECT_LE(d["design"]["working"]["temperature"].get<double>(), 120);

    const auto open =
        json({"search", "--primary", "230", "--secondary", "12:5", "--cores", "14-22", "--flux",
              "1.2:1.6:0.1", "--max-temperature", "none", "--format", "json"});
    EXPECT_FALSE(open["constraints"].contains("maxTemperature"));
    // The same search without a limit must list at least one design above 120 C, which shows that
    // the limit, and not the grid, kept them out before.
    bool anyHot = false;
    for (const auto& d : open["designs"])
        anyHot = anyHot || d["design"]["working"]["temperature"].get<double>() > 120;
    EXPECT_TRUE(anyHot);

    const auto ranked =
        json({"search", "--primary", "230", "--secondary", "12:5", "--cores", "14-22", "--flux",
              "1.2:1.6:0.1", "--by", "temperature", "--each", "design", "--format", "json"});
    EXPECT_EQ(ranked["by"], "temperature");
    // The start value is below any temperature, so the first design passes. Equal temperatures may
    // follow each other.
    double last = -1e300;
    for (const auto& d : ranked["designs"]) {
        const double t = d["design"]["working"]["temperature"].get<double>();
        EXPECT_GE(t, last);
        last = t;
    }

    // Every design over the limit: said so, with the coolest reached.
    const CommandRun none =
        runCommand({"search", "--primary", "230", "--secondary", "12:5", "--cores", "14-22",
                    "--flux", "1.2:1.6:0.1", "--ambient", "60", "--thermal-class", "A"});
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(lineCount(none.err), 1) << none.err;
    // rfind() with position 0 looks only at the start, so 0 means that the error begins with this
    // text. The count of designs after it is left open.
    EXPECT_EQ(none.err.rfind("trafoc search: no design meets --max-temperature 100 (thermal class "
                             "A); of the ",
                             0),
              0u)
        << none.err;
    EXPECT_NE(none.err.find(" designs that fit, the lowest working temperature is "),
              std::string::npos)
        << none.err;
    EXPECT_NE(none.out.find("came closest (the lowest working temperature):"), std::string::npos)
        << none.out;
}

}  // namespace
}  // namespace trafoc
