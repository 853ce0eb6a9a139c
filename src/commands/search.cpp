#include "commands/search.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <ostream>
#include <vector>

#include "commands/design_file.h"
#include "commands/design_text.h"
#include "commands/exit_status.h"
#include "commands/search_plot.h"
#include "design/electrical_design.h"
#include "design/performance_evaluation.h"
#include "tables/core_table.h"

namespace trafoc {

namespace {

constexpr int kMostListed = 1000;

enum class Ranking { Core, Loss, Rise, Efficiency, Copper };

struct Constraint {
    const char* option;
    bool upper;  // the figure may be at most the limit (else at least)
    std::optional<double> limit;
};

struct Settings {
    DesignRequest request;
    CoreRange cores;
    DecimalGrid flux;
    DecimalGrid density;
    Interleaving interleave = Interleaving::Yes;
    // --max-rise, --min-efficiency, --min-reserve, --max-regulation
    std::array<Constraint, 4> constraints{{{"--max-rise", true, {}},
                                           {"--min-efficiency", false, {}},
                                           {"--min-reserve", false, {}},
                                           {"--max-regulation", true, {}}}};
    Ranking by = Ranking::Core;
    int top = 10;
};

struct Candidate {
    DesignEntries entries;
    Evaluation evaluation;
    double first = 0;     // the ranking's key, smaller is better
    double second = 0;    // its second key
    long long order = 0;  // the order of evaluation, for ties
};

bool better(const Candidate& a, const Candidate& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    return a.order < b.order;
}

void rankingKeys(Ranking by, const Evaluation& e, double& first, double& second) {
    const DesignState& d = e.design;
    second = 0;
    switch (by) {
        case Ranking::Core:
            first = d.chosenCore.ratedPower;
            second = d.totalLoss;
            return;
        case Ranking::Loss:
            first = d.totalLoss;
            return;
        case Ranking::Rise:
            first = d.temperatureRise;
            return;
        case Ranking::Efficiency:
            first = -d.transformerEfficiency;
            return;
        case Ranking::Copper:
            first = copperMass(d, e.windings);
            return;
    }
}

const char* rankingText(Ranking by) {
    switch (by) {
        case Ranking::Core:
            return "the smallest rated core, then the lowest total loss";
        case Ranking::Loss:
            return "the lowest total loss";
        case Ranking::Rise:
            return "the lowest temperature rise";
        case Ranking::Efficiency:
            return "the highest efficiency";
        case Ranking::Copper:
            return "the least copper";
    }
    return "";
}

SearchKey searchKey(Ranking by) {
    switch (by) {
        case Ranking::Core:
            return SearchKey::Core;
        case Ranking::Loss:
            return SearchKey::Loss;
        case Ranking::Rise:
            return SearchKey::Rise;
        case Ranking::Efficiency:
            return SearchKey::Efficiency;
        case Ranking::Copper:
            return SearchKey::Copper;
    }
    return SearchKey::Core;
}

// The best designs seen so far, at most `size` of them: a heap with the worst on top.
class BestList {
  public:
    explicit BestList(std::size_t size) : size_(size) {}

    bool wouldKeep(double first, double second, long long order) const {
        if (heap_.size() < size_) return true;
        const Candidate& worst = heap_.front();
        Candidate probe;
        probe.first = first;
        probe.second = second;
        probe.order = order;
        return better(probe, worst);
    }

    void offer(Candidate candidate) {
        if (heap_.size() == size_) {
            std::pop_heap(heap_.begin(), heap_.end(), better);
            heap_.pop_back();
        }
        heap_.push_back(std::move(candidate));
        std::push_heap(heap_.begin(), heap_.end(), better);
    }

    std::vector<Candidate> sorted() const {
        std::vector<Candidate> list = heap_;
        std::sort(list.begin(), list.end(), better);
        return list;
    }

  private:
    std::size_t size_;
    std::vector<Candidate> heap_;
};

struct Outcome {
    long long evaluated = 0;
    long long met = 0;
    // How many designs each refusal rule and each constraint excluded (counted by rule and by
    // constraint while searching, by name at the end).
    std::array<long long, static_cast<std::size_t>(Refusal::Unevaluable) + 1>
        refused{};  // the last rule
    std::array<long long, 4> failed{};
    std::map<std::string, long long> excluded;
    std::vector<Candidate> best;
};

Read<std::optional<double>> readLimit(const char* option, const std::string& text) {
    if (text.empty()) return std::optional<double>{};
    const auto value = parseNumber(text);
    if (!value) return std::string(option) + ": not a finite number: " + quotedText(text);
    return std::optional<double>(*value);
}

Read<Settings> readSettings(const SearchOptions& o) {
    Settings s;
    auto request = readRequest(o.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    s.request = std::get<DesignRequest>(request);
    auto cores = readCoreRange(o.cores);
    if (auto* error = std::get_if<std::string>(&cores)) return *error;
    s.cores = std::get<CoreRange>(cores);
    auto flux = readGrid("--flux", o.flux, false);
    if (auto* error = std::get_if<std::string>(&flux)) return *error;
    s.flux = std::get<DecimalGrid>(flux);
    auto density = readGrid("--current-density", o.currentDensity, true);
    if (auto* error = std::get_if<std::string>(&density)) return *error;
    s.density = std::get<DecimalGrid>(density);
    auto interleave = readInterleaving("--interleave", o.interleave, true);
    if (auto* error = std::get_if<std::string>(&interleave)) return *error;
    s.interleave = std::get<Interleaving>(interleave);
    const std::string* limits[] = {&o.maxRise, &o.minEfficiency, &o.minReserve, &o.maxRegulation};
    for (std::size_t i = 0; i < s.constraints.size(); ++i) {
        auto limit = readLimit(s.constraints[i].option, *limits[i]);
        if (auto* error = std::get_if<std::string>(&limit)) return *error;
        s.constraints[i].limit = std::get<std::optional<double>>(limit);
    }
    static const std::pair<const char*, Ranking> rankings[] = {{"core", Ranking::Core},
                                                               {"loss", Ranking::Loss},
                                                               {"rise", Ranking::Rise},
                                                               {"efficiency", Ranking::Efficiency},
                                                               {"copper", Ranking::Copper}};
    bool known = false;
    for (const auto& [name, ranking] : rankings) {
        if (o.by == name) {
            s.by = ranking;
            known = true;
        }
    }
    if (!known)
        return "--by: expected core, loss, rise, efficiency or copper, got " + quotedText(o.by);
    auto top = readCount("--top", o.top, 1, kMostListed);
    if (auto* error = std::get_if<std::string>(&top)) return *error;
    s.top = std::get<int>(top);

    const long long ways = s.interleave == Interleaving::Either ? 2 : 1;
    const long long coreCount = s.cores.last - s.cores.first + 1;
    // Each factor is below 10^15; the product is compared without overflowing.
    const double estimate = static_cast<double>(coreCount * ways) *
                            static_cast<double>(s.flux.largestCount()) *
                            static_cast<double>(s.density.largestCount());
    if (estimate > static_cast<double>(o.mostDesigns))
        return "--flux, --current-density: the grids would give up to " + exactNumber(estimate) +
               " designs, more than " + std::to_string(o.mostDesigns) + "; use larger steps";
    return s;
}

// Whether a design meets every constraint; each one it fails is counted.
bool meetsConstraints(const Settings& s, const Evaluation& e, Outcome& outcome) {
    const DesignState& d = e.design;
    const double figures[] = {d.temperatureRise, d.transformerEfficiency, d.buildReserve, 0};
    bool meets = true;
    for (std::size_t i = 0; i < s.constraints.size(); ++i) {
        const Constraint& c = s.constraints[i];
        if (!c.limit) continue;
        const double value = i == 3 ? voltageRegulation(e.windings) : figures[i];
        const bool ok = c.upper ? value <= *c.limit : value >= *c.limit;
        if (!ok) {
            ++outcome.failed[i];
            meets = false;
        }
    }
    return meets;
}

Outcome search(const Settings& s) {
    Outcome outcome;
    BestList best(static_cast<std::size_t>(s.top));
    std::vector<bool> ways;
    if (s.interleave != Interleaving::No) ways.push_back(true);
    if (s.interleave != Interleaving::Yes) ways.push_back(false);
    const auto ways_count = static_cast<long long>(ways.size());

    for (int core = s.cores.first; core <= s.cores.last; ++core) {
        for (long long f = s.flux.start; f <= s.flux.stop; f += s.flux.step) {
            const double fluxDensity = s.flux.value(f);
            const Evaluation turns = evaluateThroughTurns(s.request, core, fluxDensity);
            if (!turns.fits()) {
                outcome.evaluated += ways_count;
                outcome.refused[static_cast<std::size_t>(turns.refusal)] += ways_count;
                continue;
            }
            const double recommended = turns.design.recommendedCurrentDensity;
            long long first = s.density.start;
            if (s.density.fromRecommendation) {
                if (currentDensityRangeEmpty(recommended)) {
                    // No current density can be taken: one refused design each way.
                    outcome.evaluated += ways_count;
                    outcome.refused[static_cast<std::size_t>(Refusal::CurrentDensityRangeEmpty)] +=
                        ways_count;
                    continue;
                }
                first = s.density.unitsOf(recommended);
            }
            for (long long j = first; j <= s.density.stop; j += s.density.step) {
                const double density = s.density.value(j);
                for (bool interleaved : ways) {
                    const Evaluation e = completeDesign(turns, density, interleaved);
                    const long long order = outcome.evaluated++;
                    if (!e.fits()) {
                        ++outcome.refused[static_cast<std::size_t>(e.refusal)];
                        continue;
                    }
                    if (!meetsConstraints(s, e, outcome)) continue;
                    ++outcome.met;
                    double key1 = 0;
                    double key2 = 0;
                    rankingKeys(s.by, e, key1, key2);
                    if (!best.wouldKeep(key1, key2, order)) continue;
                    Candidate c;
                    c.entries.request = s.request;
                    c.entries.choices = {static_cast<double>(core), fluxDensity, density,
                                         interleaved};
                    c.evaluation = e;
                    c.first = key1;
                    c.second = key2;
                    c.order = order;
                    best.offer(std::move(c));
                }
            }
        }
    }
    outcome.best = best.sorted();
    for (std::size_t r = 0; r < outcome.refused.size(); ++r) {
        if (outcome.refused[r] > 0)
            outcome.excluded[std::string(refusalName(static_cast<Refusal>(r)))] =
                outcome.refused[r];
    }
    for (std::size_t i = 0; i < s.constraints.size(); ++i) {
        if (outcome.failed[i] > 0) outcome.excluded[s.constraints[i].option] = outcome.failed[i];
    }
    return outcome;
}

std::string gridText(const DecimalGrid& grid, const char* unit) {
    const std::string from =
        grid.fromRecommendation ? "the recommendation" : exactNumber(grid.value(grid.start));
    return "from " + from + " to " + exactNumber(grid.value(grid.stop)) + " " + unit +
           " in steps of " + exactNumber(grid.value(grid.step));
}

std::string waysText(Interleaving i) {
    switch (i) {
        case Interleaving::Yes:
            return "with interleaves";
        case Interleaving::No:
            return "without interleaves";
        case Interleaving::Either:
            return "with and without interleaves";
    }
    return "";
}

// The constraint or rule that excluded the most designs, and how many.
std::pair<std::string, long long> mostExcluding(const Outcome& outcome) {
    std::pair<std::string, long long> most{"", 0};
    for (const auto& [name, count] : outcome.excluded)
        if (count > most.second) most = {name, count};
    return most;
}

std::string cell(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : std::string(width - text.size(), ' ') + text;
}

void writeText(std::ostream& out, const Settings& s, const Outcome& outcome) {
    out << "Evaluated " << outcome.evaluated << " designs: cores " << s.cores.first << " to "
        << s.cores.last << ", flux densities " << gridText(s.flux, "T") << ", current densities "
        << gridText(s.density, "A/mm2") << ", " << waysText(s.interleave) << ".\n";
    out << outcome.met << " of them meet the constraints";
    if (outcome.best.empty()) {
        out << ".\n";
        return;
    }
    out << "; the best " << outcome.best.size() << " by " << rankingText(s.by) << ":\n\n";
    out << "Rank  Core  Type    Flux [T]  J [A/mm2]  Interl.  Loss [W]  Eff. [%]  Rise [K]"
           "  Reserve [%]  Regul. [%]  Copper [kg]\n";
    int rank = 0;
    for (const Candidate& c : outcome.best) {
        const DesignState& d = c.evaluation.design;
        out << cell(std::to_string(++rank), 4) << cell(exactNumber(c.entries.choices.coreNumber), 6)
            << "  " << d.chosenCore.typeCode << cell(shownNumber(d.fluxDensity), 10)
            << cell(shownNumber(d.currentDensity), 11) << "  "
            << (c.entries.choices.interleaved ? "yes    " : "no     ")
            << cell(shownNumber(d.totalLoss), 9) << cell(shownNumber(d.transformerEfficiency), 10)
            << cell(shownNumber(d.temperatureRise), 10) << cell(shownNumber(d.buildReserve), 13)
            << cell(shownNumber(voltageRegulation(c.evaluation.windings)), 12)
            << cell(shownNumber(copperMass(d, c.evaluation.windings)), 13) << '\n';
        out << "      keys: " << dialogueKeys(c.entries, c.evaluation) << '\n';
    }
}

nlohmann::ordered_json gridDocument(const DecimalGrid& grid) {
    nlohmann::ordered_json document;
    if (grid.fromRecommendation) {
        document["start"] = "recommended";
    } else {
        document["start"] = grid.value(grid.start);
    }
    document["stop"] = grid.value(grid.stop);
    document["step"] = grid.value(grid.step);
    return document;
}

nlohmann::ordered_json searchDocument(const Settings& s, const Outcome& outcome) {
    static const char* names[] = {"core", "loss", "rise", "efficiency", "copper"};
    nlohmann::ordered_json constraints = nlohmann::ordered_json::object();
    static const char* keys[] = {"maxRise", "minEfficiency", "minReserve", "maxRegulation"};
    for (std::size_t i = 0; i < s.constraints.size(); ++i)
        if (s.constraints[i].limit) constraints[keys[i]] = *s.constraints[i].limit;
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    int rank = 0;
    for (const Candidate& c : outcome.best) {
        designs.push_back({{"rank", ++rank},
                           {"keys", dialogueKeys(c.entries, c.evaluation)},
                           {"design", designDocument(c.entries, c.evaluation)}});
    }
    nlohmann::ordered_json excluded = nlohmann::ordered_json::object();
    for (const auto& [name, count] : outcome.excluded) excluded[name] = count;
    nlohmann::ordered_json document = {
        {"format", "trafoc-search/1"},
        {"cores", {{"first", s.cores.first}, {"last", s.cores.last}}},
        {"fluxDensity", gridDocument(s.flux)},
        {"currentDensity", gridDocument(s.density)},
        {"interleave", s.interleave == Interleaving::Either ? "either"
                       : s.interleave == Interleaving::Yes  ? "yes"
                                                            : "no"},
        {"constraints", constraints},
        {"by", names[static_cast<int>(s.by)]},
        {"evaluated", outcome.evaluated},
        {"met", outcome.met},
        {"excluded", excluded}};
    if (outcome.met == 0) document["mostExcludedBy"] = mostExcluding(outcome).first;
    document["designs"] = designs;
    return document;
}

}  // namespace

void addSearchCommand(CLI::App& app, SearchOptions& options) {
    CLI::App* search = app.add_subcommand(
        "search", "Search cores, flux densities and current densities for the best designs");
    addWindingOptions(*search, options.windings);
    search->add_option("--cores", options.cores, "the cores to try, A-B (default 1-36)")
        ->type_name("A-B");
    search->add_option("--flux", options.flux, "flux densities [T] (default 0.8:1.6:0.01)")
        ->type_name("START:STOP:STEP");
    search
        ->add_option("--current-density", options.currentDensity,
                     "current densities [A/mm2]; START may be recommended (default "
                     "recommended:5:0.05)")
        ->type_name("START:STOP:STEP");
    search->add_option("--interleave", options.interleave, "yes (default), no or either")
        ->type_name("yes|no|either");
    search->add_option("--max-rise", options.maxRise, "largest temperature rise [K]")
        ->type_name("K");
    search->add_option("--min-efficiency", options.minEfficiency, "least efficiency [%]")
        ->type_name("%");
    search->add_option("--min-reserve", options.minReserve, "least window reserve [%]")
        ->type_name("%");
    search
        ->add_option("--max-regulation", options.maxRegulation,
                     "largest rise of a no-load voltage over its nominal voltage [%]")
        ->type_name("%");
    search
        ->add_option("--by", options.by,
                     "ranking: core (the smallest rated core, then the lowest loss; default), "
                     "loss, rise, efficiency, copper")
        ->type_name("RANKING");
    search->add_option("--top", options.top, "how many designs to list, 1 to 1000 (default 10)")
        ->type_name("N");
    search->add_option("--format", options.format, "text (default), json, or a scatter as svg")
        ->type_name("text|json|svg");
    addPictureOutputOption(*search, options.pictures);
}

int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.format != "text" && options.format != "json" && options.format != "svg") {
        err << "trafoc search: --format: expected text, json or svg, got "
            << quotedText(options.format) << '\n';
        return kStatusUsage;
    }
    if (const std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty()) {
        err << "trafoc search: " << problem << '\n';
        return kStatusUsage;
    }
    auto read = readSettings(options);
    if (auto* error = std::get_if<std::string>(&read)) {
        err << "trafoc search: " << *error << '\n';
        return kStatusUsage;
    }
    const Settings& s = std::get<Settings>(read);
    const Outcome outcome = search(s);
    if (options.format == "svg") {
        std::vector<SearchPlotDesign> listed;
        for (const Candidate& c : outcome.best) listed.push_back({c.entries.choices, c.evaluation});
        const std::string failure =
            writePicture(searchPlot(s.request, searchKey(s.by), rankingText(s.by), listed),
                         PictureFormat::Svg, options.pictures.output, out);
        if (!failure.empty()) {
            err << "trafoc search: " << failure << '\n';
            return kStatusOutputFailed;
        }
    } else if (options.format == "json") {
        out << searchDocument(s, outcome).dump(2) << '\n';
    } else {
        writeText(out, s, outcome);
    }
    if (outcome.met == 0) {
        const auto [name, count] = mostExcluding(outcome);
        if (count == 0) {
            err << "trafoc search: no design lies within the grids\n";
        } else {
            err << "trafoc search: no design meets the constraints; the most designs (" << count
                << " of " << outcome.evaluated << ") were excluded by "
                << (name.starts_with("--") ? "the constraint " : "the rule ") << name << '\n';
        }
    }
    out.flush();
    if (!out) {
        err << "trafoc search: cannot write the output\n";
        return kStatusOutputFailed;
    }
    return outcome.met > 0 ? kStatusFits : kStatusRefused;
}

}  // namespace trafoc
