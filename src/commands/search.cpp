#include "commands/search.h"

#include <CLI/CLI.hpp>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

#include "commands/design_file.h"
#include "commands/design_text.h"
#include "commands/exit_status.h"
#include "commands/search_plot.h"
#include "design/search.h"

namespace trafoc {

namespace {

constexpr int kMostListed = 1000;

// The option of each limit, in the order of Limit.
constexpr const char* kLimitOptions[kLimitCount] = {"--max-rise", "--min-efficiency",
                                                    "--min-reserve", "--max-regulation"};

// The name of each ranking for --by and the JSON document, in the order of Ranking.
constexpr const char* kRankingNames[] = {"core", "loss", "rise", "efficiency", "copper"};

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

// What the search found, with how many designs each refusal rule and each limit excluded, by
// name.
struct Outcome {
    SearchResult result;
    std::map<std::string, long long> excluded;
};

Read<std::optional<double>> readLimit(const char* option, const std::optional<std::string>& text) {
    if (!text) return std::optional<double>{};
    const auto value = parseNumber(*text);
    if (!value) return std::string(option) + ": not a finite number: " + quotedText(*text);
    return std::optional<double>(*value);
}

Read<SearchSpace> readSettings(const SearchOptions& o) {
    SearchSpace s;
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
    const std::optional<std::string>* limits[] = {&o.maxRise, &o.minEfficiency, &o.minReserve,
                                                  &o.maxRegulation};
    for (std::size_t i = 0; i < kLimitCount; ++i) {
        auto limit = readLimit(kLimitOptions[i], *limits[i]);
        if (auto* error = std::get_if<std::string>(&limit)) return *error;
        s.limits[i] = std::get<std::optional<double>>(limit);
    }
    bool known = false;
    for (std::size_t i = 0; i < std::size(kRankingNames); ++i) {
        if (o.by == kRankingNames[i]) {
            s.by = static_cast<Ranking>(i);
            known = true;
        }
    }
    if (!known)
        return "--by: expected core, loss, rise, efficiency or copper, got " + quotedText(o.by);
    auto top = readCount("--top", o.top, 1, kMostListed);
    if (auto* error = std::get_if<std::string>(&top)) return *error;
    s.top = static_cast<std::size_t>(std::get<int>(top));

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

Outcome search(const SearchSpace& s) {
    Outcome outcome{searchDesigns(s), {}};
    const SearchResult& r = outcome.result;
    for (std::size_t i = 0; i < r.refused.size(); ++i) {
        if (r.refused[i] > 0)
            outcome.excluded[std::string(refusalName(static_cast<Refusal>(i)))] = r.refused[i];
    }
    for (std::size_t i = 0; i < kLimitCount; ++i)
        if (r.failed[i] > 0) outcome.excluded[kLimitOptions[i]] = r.failed[i];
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

void writeText(std::ostream& out, const SearchSpace& s, const Outcome& outcome) {
    const SearchResult& r = outcome.result;
    out << "Evaluated " << r.evaluated << " designs: cores " << s.cores.first << " to "
        << s.cores.last << ", flux densities " << gridText(s.flux, "T") << ", current densities "
        << gridText(s.density, "A/mm2") << ", " << waysText(s.interleave) << ".\n";
    out << r.met << " of them meet the constraints";
    if (r.best.empty()) {
        out << ".\n";
        return;
    }
    out << "; the best " << r.best.size() << " by " << rankingText(s.by) << ":\n\n";
    out << "Rank  Core  Type    Flux [T]  J [A/mm2]  Interl.  Loss [W]  Eff. [%]  Rise [K]"
           "  Reserve [%]  Regul. [%]  Copper [kg]\n";
    int rank = 0;
    for (const SearchCandidate& c : r.best) {
        const DesignState& d = c.evaluation.design;
        out << cell(std::to_string(++rank), 4) << cell(exactNumber(c.choices.coreNumber), 6) << "  "
            << d.chosenCore.typeCode << cell(shownNumber(d.fluxDensity), 10)
            << cell(shownNumber(d.currentDensity), 11) << "  "
            << (c.choices.interleaved ? "yes    " : "no     ") << cell(shownNumber(d.totalLoss), 9)
            << cell(shownNumber(d.transformerEfficiency), 10)
            << cell(shownNumber(d.temperatureRise), 10) << cell(shownNumber(d.buildReserve), 13)
            << cell(shownNumber(c.evaluation.voltageRegulation), 12)
            << cell(shownNumber(c.evaluation.copperMass), 13) << '\n';
        out << "      keys: " << dialogueKeys({s.request, c.choices}, c.evaluation) << '\n';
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

nlohmann::ordered_json searchDocument(const SearchSpace& s, const Outcome& outcome) {
    const SearchResult& r = outcome.result;
    nlohmann::ordered_json constraints = nlohmann::ordered_json::object();
    static const char* keys[] = {"maxRise", "minEfficiency", "minReserve", "maxRegulation"};
    for (std::size_t i = 0; i < kLimitCount; ++i)
        if (s.limits[i]) constraints[keys[i]] = *s.limits[i];
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    int rank = 0;
    for (const SearchCandidate& c : r.best) {
        const DesignEntries entries{s.request, c.choices};
        designs.push_back({{"rank", ++rank},
                           {"keys", dialogueKeys(entries, c.evaluation)},
                           {"design", designDocument(entries, c.evaluation)}});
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
        {"by", kRankingNames[static_cast<std::size_t>(s.by)]},
        {"evaluated", r.evaluated},
        {"met", r.met},
        {"excluded", excluded}};
    if (r.met == 0) document["mostExcludedBy"] = mostExcluding(outcome).first;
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
    const SearchSpace& s = std::get<SearchSpace>(read);
    const Outcome outcome = search(s);
    if (options.format == "svg") {
        std::vector<SearchPlotDesign> listed;
        for (const SearchCandidate& c : outcome.result.best)
            listed.push_back({c.choices, c.evaluation});
        const std::string failure =
            writePicture(searchPlot(s.request, s.by, rankingText(s.by), listed), PictureFormat::Svg,
                         options.pictures.output, out);
        if (!failure.empty()) {
            err << "trafoc search: " << failure << '\n';
            return kStatusOutputFailed;
        }
    } else if (options.format == "json") {
        out << searchDocument(s, outcome).dump(2) << '\n';
    } else {
        writeText(out, s, outcome);
    }
    if (outcome.result.met == 0) {
        const auto [name, count] = mostExcluding(outcome);
        if (count == 0) {
            err << "trafoc search: no design lies within the grids\n";
        } else {
            err << "trafoc search: no design meets the constraints; the most designs (" << count
                << " of " << outcome.result.evaluated << ") were excluded by "
                << (name.starts_with("--") ? "the constraint " : "the rule ") << name << '\n';
        }
    }
    out.flush();
    if (!out) {
        err << "trafoc search: cannot write the output\n";
        return kStatusOutputFailed;
    }
    return outcome.result.met > 0 ? kStatusFits : kStatusRefused;
}

}  // namespace trafoc
