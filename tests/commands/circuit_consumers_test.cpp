// The SPICE model and the MAS document of a design, checked by the programs that consume them:
// ngspice runs the model of the worked design and of ten random designs, open and loaded, and
// its voltages and currents are compared with the circuit's own values solved by hand; the MAS
// documents of the same designs are validated against the pinned MAS schemas and their
// transformer conformance class, and read back into the same design. Where ngspice, Debian's
// python3-jsonschema or the schemas beside the project are missing the tests are skipped with a
// message, unless TRAFOC_REQUIRE_CONSUMERS=1 (CI), where that is a failure.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "documents/circuit_values.h"
#include "support/run_binary.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Complex = std::complex<double>;

bool consumersRequired() {
    const char* value = std::getenv("TRAFOC_REQUIRE_CONSUMERS");
    return value != nullptr && std::string(value) == "1";
}

// Whether a consumer is there; the reason it is not, for the skip or the failure.
std::string missingConsumer(bool ngspice, bool validator) {
    std::string missing;
    if (ngspice && std::system("command -v ngspice > /dev/null 2>&1") != 0)
        missing += " ngspice (Debian ngspice)";
    if (validator) {
        if (std::system("/usr/bin/python3 -c 'import jsonschema' > /dev/null 2>&1") != 0)
            missing += " python3-jsonschema";
        if (!fs::is_directory(TRAFOC_MAS_SCHEMA_DIR))
            missing += " the MAS schemas in " + std::string(TRAFOC_MAS_SCHEMA_DIR);
    }
    return missing;
}

#define REQUIRE_CONSUMERS(ngspice, validator)                            \
    do {                                                                 \
        const std::string missing = missingConsumer(ngspice, validator); \
        if (!missing.empty()) {                                          \
            if (consumersRequired()) FAIL() << "missing:" << missing;    \
            GTEST_SKIP() << "missing:" << missing;                       \
        }                                                                \
    } while (false)

// The arguments of one design of calc.
using Design = std::vector<std::string>;

const Design kWorked = {"--secondary",       "12:1", "--core", "10", "--flux", "1.2",
                        "--current-density", "3.2"};

test::CommandRun calc(const Design& design, std::vector<std::string> more) {
    std::vector<std::string> args = {"calc"};
    args.insert(args.end(), design.begin(), design.end());
    args.insert(args.end(), more.begin(), more.end());
    return test::runCommand(args);
}

// The design of calc's JSON with its second look.
CircuitValues valuesOf(const std::string& json) {
    auto read = readDesignFile(json);
    if (auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    return circuitValues(std::get<DesignEntries>(read));
}

// Ten designs that fit and have a circuit model, from a fixed seed: one to three secondaries
// of 3 to 60 V and 0.1 to 3 A, 110 to 240 V, the core the table takes, 0.9 to 1.5 T, the
// recommended current density, interleaved or not.
const std::vector<Design>& randomDesigns() {
    static const std::vector<Design> designs = [] {
        std::vector<Design> found;
        std::mt19937 random(20270102);
        const auto pick = [&](double low, double high, double step) {
            std::uniform_int_distribution<int> n(0, static_cast<int>((high - low) / step + 0.5));
            std::ostringstream text;
            text << low + n(random) * step;
            return text.str();
        };
        const char* primaries[] = {"110", "220", "230", "240"};
        while (found.size() < 10) {
            Design d = {"--primary", primaries[random() % 4]};
            const int secondaries = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < secondaries; ++k)
                d.insert(d.end(), {"--secondary", pick(3, 60, 0.5) + ":" + pick(0.1, 3, 0.1)});
            d.insert(d.end(),
                     {"--flux", pick(0.9, 1.5, 0.05), "--interleave", random() % 2 ? "yes" : "no"});
            const auto json = calc(d, {"--format", "json"});
            if (json.status != 0) continue;
            const Json document = Json::parse(json.out);
            const CircuitValues values = valuesOf(json.out);
            if (!values.working || values.working->runaway ||
                !values.working->magnetizingInductance)
                continue;
            // The core the table took, so that every export is of the same design.
            const Json& choices = document["choices"];
            d.insert(d.end(), {"--core", std::to_string(choices["coreNumber"].get<int>())});
            found.push_back(d);
        }
        return found;
    }();
    return designs;
}

// --- the subcircuit as a simulator reads it ---------------------------------------------------

struct Netlist {
    std::string name;
    std::vector<std::string> ports;
    std::map<std::string, std::vector<std::string>> elements;  // name: nodes and value
};

Netlist parseNetlist(const std::string& text) {
    Netlist n;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '*') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w[0] == ".subckt") {
            n.name = w[1];
            n.ports.assign(w.begin() + 2, w.end());
        } else if (w[0] != ".ends") {
            n.elements[w[0]] = {w.begin() + 1, w.end()};
        }
    }
    return n;
}

double value(const Netlist& n, const std::string& element) {
    const auto found = n.elements.find(element);
    if (found == n.elements.end()) {
        ADD_FAILURE() << "no element " << element;
        return 0;
    }
    return std::stod(found->second.back());
}

// The circuit solved by hand: the primary driven by U1 at the frequency, every secondary open
// (load 0) or loaded by a resistance. Unknowns: the currents through the inductances,
// v_k = j w sum_j M_kj i_j; the primary U1 = R1 (i1 + v1 / Rfe) + v1; a loaded secondary
// (R_k + R_load) i_k + v_k = 0 with its port at -R_load i_k; an open one i_k = 0 with its port
// at v_k.
struct Solution {
    std::vector<double> portVoltage;  // every secondary's, index 1 on
    double primaryCurrent = 0;
};

Solution solveByHand(const Netlist& n, std::size_t windings, double u1, double frequency,
                     const std::vector<double>& loads) {
    const double w = 2 * M_PI * frequency;
    const auto at = [](const char* kind, std::size_t k) { return kind + std::to_string(k); };
    std::vector<std::vector<Complex>> m(windings, std::vector<Complex>(windings));
    for (std::size_t j = 0; j < windings; ++j) {
        for (std::size_t k = 0; k < windings; ++k) {
            const double lj = value(n, at("LW", j));
            const double lk = value(n, at("LW", k));
            double factor = 1;
            if (j != k)
                factor = value(n, at("K", std::min(j, k)) + "_" + std::to_string(std::max(j, k)));
            m[j][k] = Complex(0, w) * factor * std::sqrt(lj * lk);
        }
    }
    const double r1 = value(n, "RW0");
    const double rfe = value(n, "RFE");
    std::vector<std::vector<Complex>> a(windings, std::vector<Complex>(windings + 1));
    for (std::size_t k = 0; k < windings; ++k) {
        for (std::size_t j = 0; j < windings; ++j) {
            if (k == 0) {
                a[0][j] = (1 + r1 / rfe) * m[0][j];
            } else if (loads[k] > 0) {
                a[k][j] = m[k][j];
            }
        }
        if (k == 0) {
            a[0][0] += r1;
            a[0][windings] = u1;
        } else if (loads[k] > 0) {
            a[k][k] += value(n, at("RW", k)) + loads[k];
        } else {
            a[k][k] = 1;
        }
    }
    // Gauss-Jordan elimination with the largest pivot of each column.
    for (std::size_t c = 0; c < windings; ++c) {
        std::size_t best = c;
        for (std::size_t r = c + 1; r < windings; ++r)
            if (std::abs(a[r][c]) > std::abs(a[best][c])) best = r;
        std::swap(a[c], a[best]);
        for (std::size_t r = 0; r < windings; ++r) {
            if (r == c) continue;
            const Complex f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= windings; ++k) a[r][k] -= f * a[c][k];
        }
    }
    std::vector<Complex> i(windings);
    for (std::size_t k = 0; k < windings; ++k) i[k] = a[k][windings] / a[k][k];
    const auto v = [&](std::size_t k) {
        Complex sum = 0;
        for (std::size_t j = 0; j < windings; ++j) sum += m[k][j] * i[j];
        return sum;
    };
    Solution s;
    s.portVoltage.assign(windings, 0);
    for (std::size_t k = 1; k < windings; ++k)
        s.portVoltage[k] = loads[k] > 0 ? std::abs(i[k]) * loads[k] : std::abs(v(k));
    s.primaryCurrent = std::abs(i[0] + v(0) / rfe);
    return s;
}

// ngspice's AC analysis of the model at the frequency, the primary at U1: every secondary's
// port voltage and the primary current.
Solution simulate(const test::TempDir& dir, const std::string& model, const Netlist& n,
                  std::size_t windings, double u1, double frequency,
                  const std::vector<double>& loads) {
    test::writeFile(dir.file("model.cir"), model);
    std::string bench = "* bench\n.include " + dir.file("model.cir") + "\n";
    bench += "VIN in 0 DC 0 AC " + std::to_string(u1) + "\nXT in 0";
    for (std::size_t k = 1; k < windings; ++k) bench += " s" + std::to_string(k) + " 0";
    bench += " " + n.name + "\n";
    for (std::size_t k = 1; k < windings; ++k) {
        if (loads[k] > 0) {
            char load[64];
            std::snprintf(load, sizeof load, "%.17g", loads[k]);
            bench += "RL" + std::to_string(k) + " s" + std::to_string(k) + " 0 " + load + "\n";
        }
    }
    // Batch mode: the analysis and its table as cards, one row at the mains frequency.
    bench += ".ac lin 1 " + std::to_string(frequency) + " " + std::to_string(frequency) +
             "\n.width out=256\n.print ac";
    for (std::size_t k = 1; k < windings; ++k) bench += " vm(s" + std::to_string(k) + ")";
    bench += " mag(i(vin))\n.end\n";
    test::writeFile(dir.file("bench.cir"), bench);
    const std::string command =
        "ngspice -b '" + dir.file("bench.cir") + "' > '" + dir.file("out.txt") + "' 2>&1";
    const std::string log = [&] {
        EXPECT_EQ(std::system(command.c_str()), 0);
        return test::readFile(dir.file("out.txt"));
    }();
    Solution s;
    s.portVoltage.assign(windings, 0);
    bool found = false;
    for (const std::string& line : test::splitLines(log)) {
        // The row: index 0, the frequency, each secondary's voltage, the primary current.
        if (line.rfind("0\t", 0) != 0) continue;
        std::istringstream row(line);
        double index = 0;
        double f = 0;
        row >> index >> f;
        for (std::size_t k = 1; k < windings; ++k) row >> s.portVoltage[k];
        row >> s.primaryCurrent;
        found = !row.fail();
    }
    EXPECT_TRUE(found) << log;
    return s;
}

double deviation(double model, double reference) { return 100 * (model - reference) / reference; }

// One design through ngspice, open and loaded, against the circuit solved by hand; and the
// model's values against the design's figures. The deviations from the method's figures are
// printed for the README.
void checkModel(const Design& design, const std::string& label) {
    const auto json = calc(design, {"--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto spice = calc(design, {"--format", "spice"});
    ASSERT_EQ(spice.status, 0) << spice.err;
    const Json d = Json::parse(json.out);
    const Netlist n = parseNetlist(spice.out);
    const std::size_t windings = d["windings"].size();
    ASSERT_EQ(n.ports.size(), 2 * windings);

    // The model is the design's circuit: hot resistances, Lm scaled by the turns ratio
    // squared, the core-loss resistance, k from each pair's leakage.
    const CircuitValues values = valuesOf(json.out);
    ASSERT_TRUE(values.working);
    const WorkingFigures& working = *values.working;
    ASSERT_TRUE(working.magnetizingInductance);
    const double lm = *working.magnetizingInductance;
    const double n1 = d["windings"][0]["turns"];
    for (std::size_t k = 0; k < windings; ++k) {
        const double nk = d["windings"][k]["turns"];
        EXPECT_DOUBLE_EQ(value(n, "RW" + std::to_string(k)), working.windings[k].dcResistance);
        EXPECT_NEAR(value(n, "LW" + std::to_string(k)), nk * nk * lm / (n1 * n1), 1e-12 * lm);
    }
    EXPECT_DOUBLE_EQ(value(n, "RFE"), working.coreLossResistance);
    ASSERT_EQ(working.leakage.size(), windings * (windings - 1) / 2);
    for (const LeakagePair& pair : working.leakage) {
        const int j = pair.windings[0];
        const int k = pair.windings[1];
        EXPECT_NEAR(value(n, "K" + std::to_string(j) + "_" + std::to_string(k)),
                    std::sqrt(1 - pair.inductance / lm), 1e-12);
    }

    const double u1 = d["request"]["primaryVoltage"];
    const double f = d["design"]["frequency"];
    test::TempDir dir;
    std::vector<double> open(windings, 0);
    std::vector<double> loaded(windings, 0);
    for (std::size_t k = 1; k < windings; ++k)
        loaded[k] =
            d["windings"][k]["voltage"].get<double>() / d["windings"][k]["current"].get<double>();
    const Solution handOpen = solveByHand(n, windings, u1, f, open);
    const Solution simOpen = simulate(dir, spice.out, n, windings, u1, f, open);
    const Solution handLoaded = solveByHand(n, windings, u1, f, loaded);
    const Solution simLoaded = simulate(dir, spice.out, n, windings, u1, f, loaded);
    EXPECT_NEAR(simOpen.primaryCurrent, handOpen.primaryCurrent, 0.005 * handOpen.primaryCurrent)
        << label;
    std::string deviations = label + ": no-load current " +
                             std::to_string(deviation(simOpen.primaryCurrent,
                                                      d["design"]["noLoadCurrent"].get<double>()));
    for (std::size_t k = 1; k < windings; ++k) {
        EXPECT_NEAR(simOpen.portVoltage[k], handOpen.portVoltage[k],
                    0.005 * handOpen.portVoltage[k])
            << label << " open, secondary " << k;
        EXPECT_NEAR(simLoaded.portVoltage[k], handLoaded.portVoltage[k],
                    0.005 * handLoaded.portVoltage[k])
            << label << " loaded, secondary " << k;
        deviations += "; secondary " + std::to_string(k) + " no-load " +
                      std::to_string(deviation(simOpen.portVoltage[k],
                                               d["windings"][k]["noLoadVoltage"].get<double>())) +
                      " full-load " +
                      std::to_string(
                          deviation(simLoaded.portVoltage[k], working.windings[k].fullLoadVoltage));
    }
    std::printf("deviation %% from the method: %s\n", deviations.c_str());
}

TEST(SpiceModel, NgspiceRunsTheWorkedDesignAsItsOwnCircuit) {
    REQUIRE_CONSUMERS(true, false);
    checkModel(kWorked, "worked design");
}

TEST(SpiceModel, NgspiceRunsTenRandomDesignsAsTheirOwnCircuits) {
    REQUIRE_CONSUMERS(true, false);
    int n = 0;
    for (const Design& design : randomDesigns()) {
        std::string label = "design " + std::to_string(++n) + ":";
        for (const std::string& a : design) label += " " + a;
        checkModel(design, label);
    }
}

// --- MAS documents ---------------------------------------------------------------------------

// The validator's status for these documents against a schema of the pinned folder.
int validate(const std::vector<std::string>& files, const std::string& schema, std::string& log) {
    const std::string out = (fs::path(files.front()).parent_path() / "validate.log").string();
    std::string command = "/usr/bin/python3 '" + std::string(TRAFOC_SOURCE_DIR) +
                          "/tests/support/mas_validate.py' '" + TRAFOC_MAS_SCHEMA_DIR + "' '" +
                          schema + "'";
    for (const std::string& f : files) command += " '" + f + "'";
    command += " > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    log = test::readFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string masOf(const Design& design) {
    const auto mas = calc(design, {"--format", "mas"});
    EXPECT_EQ(mas.status, 0) << mas.err;
    return mas.out;
}

TEST(MasDocument, ValidatesAgainstTheSchemaAndTheTransformerClass) {
    REQUIRE_CONSUMERS(false, true);
    test::TempDir dir;
    std::vector<std::string> files;
    std::vector<Design> designs = randomDesigns();
    designs.insert(designs.begin(), kWorked);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        files.push_back(dir.file("design" + std::to_string(i) + ".json"));
        test::writeFile(files.back(), masOf(designs[i]));
    }
    std::string log;
    EXPECT_EQ(validate(files, "MAS.json", log), 0) << log;
    EXPECT_EQ(validate(files, "conformance/class-B.json", log), 0) << log;
}

TEST(MasDocument, FailsValidationWithoutAWindingOrTheTurnsRatio) {
    REQUIRE_CONSUMERS(false, true);
    test::TempDir dir;
    const Json worked = Json::parse(masOf(kWorked));
    Json noWinding = worked;
    noWinding["magnetic"]["coil"]["functionalDescription"].erase(1);
    Json noRatio = worked;
    noRatio["inputs"]["designRequirements"].erase("turnsRatios");
    for (const auto& [name, document] :
         {std::pair{"no-winding", noWinding}, std::pair{"no-ratio", noRatio}}) {
        const std::string file = dir.file(std::string(name) + ".json");
        test::writeFile(file, document.dump(2));
        std::string log;
        EXPECT_EQ(validate({file}, "conformance/class-B.json", log), 1) << name << ": " << log;
    }
}

TEST(MasDocument, ReadsBackIntoTheSameDesignByteForByte) {
    test::TempDir dir;
    std::vector<Design> designs = randomDesigns();
    designs.insert(designs.begin(), kWorked);
    for (const Design& design : designs) {
        const auto original = calc(design, {"--format", "json"});
        const std::string file = dir.file("design.mas.json");
        test::writeFile(file, masOf(design));
        const auto back = test::runCommand({"calc", "--design", file, "--format", "json"});
        EXPECT_EQ(back.err, "");
        EXPECT_EQ(back.out, original.out);
        // A design file exports to both as the options do.
        test::writeFile(dir.file("design.json"), original.out);
        EXPECT_EQ(
            test::runCommand({"calc", "--design", dir.file("design.json"), "--format", "mas"}).out,
            masOf(design));
    }
}

}  // namespace
}  // namespace trafoc
