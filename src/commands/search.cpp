#include "commands/search.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "commands/exit_status.h"
#include "design/search.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "documents/working_text.h"
#include "pictures/search_plot.h"

namespace trafoc {

namespace {

constexpr int kMostListed = 1000;

// The option of each limit, in the order of Limit.
constexpr const char* kLimitOptions[kLimitCount] = {
    "--max-rise", "--min-efficiency", "--min-reserve", "--max-regulation", "--max-temperature"};

// The name of each ranking for --by and the JSON document, in the order of Ranking.
constexpr const char* kRankingNames[] = {"core",   "loss", "rise",       "efficiency",
                                         "copper", "mass", "temperature"};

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
        case Ranking::Mass:
            return "the least weight (core and copper)";
        case Ranking::Temperature:
            return "the lowest working temperature";
    }
    return "";
}

// The settings of a search: its space, and the working conditions of the designs it lists.
struct Settings {
    SearchSpace space;
    WorkingConditions working;
};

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

Read<Settings> readSettings(const SearchOptions& o, const TableSource& tables) {
    Settings settings;
    SearchSpace& s = settings.space;
    s.tables = &tables.tables;
    auto request = readRequest(o.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    s.request = std::get<DesignRequest>(request);
    if (auto refused = readMains(o.tables, s.request)) return *refused;
    auto working = readWorkingConditions(o.working);
    if (auto* error = std::get_if<std::string>(&working)) return *error;
    settings.working = std::get<WorkingConditions>(working);
    s.ambient = settings.working.ambient;
    const int rows = tables.tables.coreCount();
    auto cores =
        o.cores.empty() ? Read<CoreRange>(CoreRange{1, rows}) : readCoreRange(o.cores, rows);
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
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        auto limit = readLimit(kLimitOptions[i], *limits[i]);
        if (auto* error = std::get_if<std::string>(&limit)) return *error;
        s.limits[i] = std::get<std::optional<double>>(limit);
    }
    // The working temperature's limit: the class's by default, or none.
    s.limits[static_cast<std::size_t>(Limit::MaxTemperature)] = settings.working.limit.degrees();
    bool known = false;
    for (std::size_t i = 0; i < std::size(kRankingNames); ++i) {
        if (o.by == kRankingNames[i]) {
            s.by = static_cast<Ranking>(i);
            known = true;
        }
    }
    if (!known)
        return "--by: expected core, loss, rise, efficiency, copper, mass or temperature, got " +
               quotedText(o.by);
    if (o.each == "core") {
        s.each = Each::Core;
    } else if (o.each == "design") {
        s.each = Each::Design;
    } else {
        return "--each: expected core or design, got " + quotedText(o.each);
    }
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
    return settings;
}

// The progress of a long search on a terminal: nothing in the first second, then a line
// "trafoc search: 45 % (123456 designs evaluated)" rewritten a few times a second, erased at
// the end.
class ProgressLine {
    using Time = std::chrono::steady_clock::time_point;

  public:
    ProgressLine(const CommandVoice& voice, std::function<Time()> now)
        : err_(voice.stream()), prefix_(voice.prefix()), now_(std::move(now)), start_(now_()) {}
    ~ProgressLine() {
        if (shown_) err_ << "\r\033[K" << std::flush;
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(long long done, long long total, long long evaluated) {
        const Time now = now_();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        shown_ = true;
        const long long percent = total > 0 ? done * 100 / total : 100;
        err_ << '\r' << prefix_ << percent << " % (" << evaluated << " designs evaluated)"
             << std::flush;
    }

  private:
    std::ostream& err_;
    std::string prefix_;
    std::function<Time()> now_;
    Time start_;
    Time last_{};
    bool shown_ = false;
};

Outcome search(SearchSpace s, const CommandVoice& voice, const SearchProgress& progress) {
    std::optional<ProgressLine> line;
    if (progress.listener) {
        s.progress = [&](long long done, long long total, long long) {
            progress.listener(done, total);
        };
    } else if (progress.shown) {
        line.emplace(voice, progress.now);
        s.progress = [&](long long done, long long total, long long evaluated) {
            line->update(done, total, evaluated);
        };
    }
    Outcome outcome{searchDesigns(s), {}};
    line.reset();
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

// The figure of each limit, its unit and what is closest to it, in the order of Limit.
constexpr const char* kLimitFigures[kLimitCount] = {"the lowest rise", "the highest efficiency",
                                                    "the highest reserve", "the lowest regulation",
                                                    "the lowest working temperature"};
constexpr const char* kLimitUnits[kLimitCount] = {"K", "%", "%", "%", "C"};
constexpr const char* kLimitKeys[kLimitCount] = {"maxRise", "minEfficiency", "minReserve",
                                                 "maxRegulation", "maxTemperature"};

double limitValue(std::size_t limit, const Evaluation& e, double ambient) {
    const DesignState& d = e.design;
    const double figures[kLimitCount] = {d.temperatureRise, d.transformerEfficiency, d.buildReserve,
                                         e.voltageRegulation, searchTemperature(e, ambient)};
    return figures[limit];
}

// A figure of a limit as the text shows it: a design in runaway has no working temperature.
std::string limitValueText(std::size_t limit, const Evaluation& e, double ambient) {
    const double value = limitValue(limit, e, ambient);
    if (!std::isfinite(value)) return "none (thermal runaway)";
    return shownNumber(value) + " " + kLimitUnits[limit];
}

// "core 20, 1.3 T, 2.5 A/mm2, with interleaves"
std::string designNamed(const SearchCandidate& c) {
    return "core " + exactNumber(c.choices.coreNumber) + ", " + exactNumber(c.choices.fluxDensity) +
           " T, " + shownNumber(c.evaluation.design.currentDensity) + " A/mm2, " +
           (c.choices.interleaved ? "with" : "without") + " interleaves";
}

// The constraints as given: "--max-rise 30 and --min-efficiency 95".
std::string constraintsText(const SearchSpace& s, const WorkingConditions& working) {
    std::string text;
    std::size_t given = 0;
    for (std::size_t i = 0; i < kLimitCount; ++i) given += s.limits[i].has_value();
    std::size_t named = 0;
    for (std::size_t i = 0; i < kLimitCount; ++i) {
        if (!s.limits[i]) continue;
        if (named > 0) text += named + 1 == given ? " and " : ", ";
        text += std::string(kLimitOptions[i]) + " " + exactNumber(*s.limits[i]);
        if (i == static_cast<std::size_t>(Limit::MaxTemperature) &&
            working.limit.kind == TemperatureLimit::Kind::Class)
            text += " (thermal class " + std::string(thermalClassName(working.limit.thermalClass)) +
                    ")";
        ++named;
    }
    return text;
}

// "73.399 C (rise 48.399 K)", or runaway; with the warning where it is above the limit.
std::string workingTemperatureText(const Evaluation& e, const WorkingConditions& working) {
    const WorkingTemperature t = workingTemperature(e.design, working.ambient);
    if (t.runaway) return "none, thermal runaway";
    std::string text = shownNumber(t.temperature) + " C (rise " +
                       shownNumber(t.temperature - working.ambient) + " K)";
    if (aboveLimit(t, working.limit.degrees()))
        text += ", above the limit of " + temperatureLimitText(working.limit);
    return text;
}

void writeRows(std::ostream& out, const SearchSpace& s,
               const std::vector<const SearchCandidate*>& rows, const char* first,
               const WorkingConditions& working) {
    out << first
        << "  Core  Type    Flux [T]  J [A/mm2]  Interl.  Loss [W]  Eff. [%]  Rise [K]"
           "  Reserve [%]  Regul. [%]  Core [kg]  Copper [kg]\n";
    int rank = 0;
    bool outside = false;
    for (const SearchCandidate* c : rows) {
        const DesignState& d = c->evaluation.design;
        const bool mark = outsideRecommendedFlux(c->choices.fluxDensity);
        outside = outside || mark;
        out << cell(std::to_string(++rank), 4) << cell(exactNumber(c->choices.coreNumber), 6)
            << "  " << d.chosenCore.typeCode << cell(shownNumber(d.fluxDensity), 10)
            << (mark ? '*' : ' ') << cell(shownNumber(d.currentDensity), 10) << "  "
            << (c->choices.interleaved ? "yes    " : "no     ") << cell(shownNumber(d.totalLoss), 9)
            << cell(shownNumber(d.transformerEfficiency), 10)
            << cell(shownNumber(d.temperatureRise), 10) << cell(shownNumber(d.buildReserve), 13)
            << cell(shownNumber(c->evaluation.voltageRegulation), 12)
            << cell(shownNumber(d.chosenCore.coreMass), 11)
            << cell(shownNumber(c->evaluation.copperMass), 13) << '\n';
        out << "      working temperature: " << workingTemperatureText(c->evaluation, working)
            << '\n';
        out << "      keys: " << dialogueKeys({s.request, c->choices}, c->evaluation) << '\n';
    }
    if (outside)
        out << "\n* outside the recommended flux densities, " << exactNumber(kLeastRecommendedFlux)
            << " to " << exactNumber(kMostRecommendedFlux) << " T\n";
}

// The listed designs as CSV, one a row with every column the text and the JSON have, at full
// precision, for a spreadsheet: rank, core, type, choices, figures, masses and the keys.
void writeCsv(std::ostream& out, const SearchSpace& s, const TableSource& tables,
              const Outcome& outcome) {
    out << "rank,coreNumber,typeCode,ratedPower,fluxDensity,currentDensity,interleaved,"
           "outsideRecommendation,totalLoss,coreLoss,copperLoss,transformerEfficiency,"
           "temperatureRise,buildReserve,voltageRegulation,inputPower,noLoadCurrent,turnsPerVolt,"
           "coreMass,copperMass,mass,keys\n";
    int rank = 0;
    for (const SearchCandidate& c : outcome.result.best) {
        const DesignState& d = c.evaluation.design;
        const double coreMass = d.chosenCore.coreMass;
        out << ++rank << ',' << exactNumber(c.choices.coreNumber) << ','
            << csvText(d.chosenCore.typeCode) << ',' << exactNumber(d.chosenCore.ratedPower) << ','
            << exactNumber(d.fluxDensity) << ',' << exactNumber(d.currentDensity) << ','
            << (c.choices.interleaved ? "yes" : "no") << ','
            << (outsideRecommendedFlux(c.choices.fluxDensity) ? "yes" : "no") << ','
            << exactNumber(d.totalLoss) << ',' << exactNumber(d.coreLoss) << ','
            << exactNumber(d.copperLoss) << ',' << exactNumber(d.transformerEfficiency) << ','
            << exactNumber(d.temperatureRise) << ',' << exactNumber(d.buildReserve) << ','
            << exactNumber(c.evaluation.voltageRegulation) << ',' << exactNumber(d.inputPower)
            << ',' << exactNumber(d.noLoadCurrent) << ',' << exactNumber(d.turnsPerVolt) << ','
            << exactNumber(coreMass) << ',' << exactNumber(c.evaluation.copperMass) << ','
            << exactNumber(coreMass + c.evaluation.copperMass) << ','
            << csvText(dialogueKeys({s.request, c.choices, tables}, c.evaluation)) << '\n';
    }
}

// The core the table suggests for the power (what calc --core auto starts from).
void writeSuggestion(std::ostream& out, const SearchSpace& s) {
    if (const double suggested = markedCore(s.request, *s.tables); suggested > 0)
        out << "\nThe table suggests core " << exactNumber(suggested)
            << " for the secondary power (calc --core auto starts there).\n";
}

void writeText(std::ostream& out, const Settings& settings, const TableSource& tables,
               const Outcome& outcome) {
    const SearchSpace& s = settings.space;
    const SearchResult& r = outcome.result;
    out << "Evaluated " << r.evaluated << " designs: cores " << s.cores.first << " to "
        << s.cores.last << ", flux densities " << gridText(s.flux, "T") << ", current densities "
        << gridText(s.density, "A/mm2") << ", " << waysText(s.interleave) << ".\n";
    const DesignEntries made{s.request, {}, tables};
    if (const std::string basis = designBasisText(made); !basis.empty())
        out << basis << '\n' << "Keys: " << kDialogueKeysNeedTheOptions << ".\n";
    out << r.met << " of them meet the constraints";
    if (r.best.empty()) {
        out << ".\n";
        std::vector<const SearchCandidate*> closest;
        std::string which;
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!r.closest[i]) continue;
            closest.push_back(&*r.closest[i]);
            which += (which.empty() ? "" : ", ") + std::string(kLimitFigures[i]);
        }
        if (!closest.empty()) {
            out << "Of the " << r.fitted << " designs that fit, these came closest (" << which
                << "):\n\n";
            writeRows(out, s, closest, "    ", settings.working);
        }
        writeSuggestion(out, s);
        return;
    }
    out << "; the best " << r.best.size() << (s.each == Each::Core ? ", one a core," : "") << " by "
        << rankingText(s.by) << ":\n\n";
    std::vector<const SearchCandidate*> rows;
    for (const SearchCandidate& c : r.best) rows.push_back(&c);
    writeRows(out, s, rows, "Rank", settings.working);
    writeSuggestion(out, s);
}

// The one line on standard error when no design meets the constraints.
std::string noDesignText(const Settings& settings, const Outcome& outcome) {
    const SearchSpace& s = settings.space;
    const SearchResult& r = outcome.result;
    if (r.fitted > 0) {
        std::string text = "no design meets " + constraintsText(s, settings.working) + "; of the " +
                           std::to_string(r.fitted) + " designs that fit";
        const char* joint = ", ";
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!r.closest[i]) continue;
            const SearchCandidate& c = *r.closest[i];
            text += joint + std::string(kLimitFigures[i]) + " is " +
                    limitValueText(i, c.evaluation, s.ambient) + " (" + designNamed(c) + ")";
            joint = "; ";
        }
        return text;
    }
    const auto [name, count] = mostExcluding(outcome);
    if (count == 0) return "no design lies within the grids";
    return "no design of the grids fits; the most designs (" + std::to_string(count) + " of " +
           std::to_string(r.evaluated) + ") were refused by the rule " + name;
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

nlohmann::ordered_json searchDocument(const Settings& settings, const TableSource& tables,
                                      const Outcome& outcome) {
    const SearchSpace& s = settings.space;
    const bool withOptions = !dialogueCanDesign({s.request, {}, tables});
    const SearchResult& r = outcome.result;
    nlohmann::ordered_json constraints = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kLimitCount; ++i)
        if (s.limits[i]) constraints[kLimitKeys[i]] = *s.limits[i];
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    int rank = 0;
    for (const SearchCandidate& c : r.best) {
        const DesignEntries entries{s.request, c.choices, tables, settings.working};
        const double coreMass = c.evaluation.design.chosenCore.coreMass;
        nlohmann::ordered_json design = {{"rank", ++rank}};
        design["keys"] = dialogueKeys(entries, c.evaluation);
        design["outsideRecommendation"] = outsideRecommendedFlux(c.choices.fluxDensity);
        design["coreMass"] = coreMass;
        design["copperMass"] = c.evaluation.copperMass;
        design["mass"] = coreMass + c.evaluation.copperMass;
        design["design"] = designDocument(entries, c.evaluation);
        designs.push_back(std::move(design));
    }
    nlohmann::ordered_json excluded = nlohmann::ordered_json::object();
    for (const auto& [name, count] : outcome.excluded) excluded[name] = count;
    const double suggested = markedCore(s.request, *s.tables);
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
        {"each", s.each == Each::Core ? "core" : "design"},
        {"suggestedCore", suggested > 0 ? nlohmann::ordered_json(static_cast<int>(suggested))
                                        : nlohmann::ordered_json(nullptr)},
        {"evaluated", r.evaluated},
        {"met", r.met},
        {"excluded", excluded}};
    if (r.met == 0) document["mostExcludedBy"] = mostExcluding(outcome).first;
    if (withOptions) document["keysNote"] = kDialogueKeysNeedTheOptions;
    document["fitted"] = r.fitted;
    document["designs"] = designs;
    if (r.met == 0 && r.fitted > 0) {
        nlohmann::ordered_json closest = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!r.closest[i]) continue;
            const SearchCandidate& c = *r.closest[i];
            const DesignEntries entries{s.request, c.choices, tables, settings.working};
            // A design in runaway reached no working temperature: no figure is written.
            const double value = limitValue(i, c.evaluation, s.ambient);
            nlohmann::ordered_json reached = nlohmann::ordered_json::object();
            if (std::isfinite(value)) reached["reached"] = value;
            reached["keys"] = dialogueKeys(entries, c.evaluation);
            reached["design"] = designDocument(entries, c.evaluation);
            closest[kLimitKeys[i]] = std::move(reached);
        }
        document["closest"] = closest;
    }
    return document;
}

}  // namespace

void addSearchCommand(CLI::App& app, SearchOptions& options) {
    CLI::App* search = app.add_subcommand(
        "search", "Search cores, flux densities and current densities for the best designs");
    addWindingOptions(*search, options.windings);
    search
        ->add_option("--cores", options.cores,
                     "the cores to try, A-B (default: every core, 1-36 in the built-in table)")
        ->type_name("A-B");
    search
        ->add_option("--flux", options.flux,
                     "flux densities [T] (default 1.0:1.6:0.01, the recommended range; designs "
                     "outside it are marked)")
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
    addWorkingOptions(*search, options.working,
                      "no design above it is listed (--max-temperature none: no limit)");
    search
        ->add_option("--by", options.by,
                     "ranking: core (the smallest rated core, then the lowest loss; default), "
                     "loss, rise, efficiency, copper, mass (core and copper), temperature (the "
                     "working temperature)")
        ->type_name("RANKING");
    search
        ->add_option("--each", options.each,
                     "core: the best design of each core (default); design: the best designs, "
                     "several of one core")
        ->type_name("core|design");
    search->add_option("--top", options.top, "how many designs to list, 1 to 1000 (default 10)")
        ->type_name("N");
    search
        ->add_option("--format", options.format,
                     "text (default), json, csv (every column of the listed designs, for a "
                     "spreadsheet), or a scatter as svg")
        ->type_name("text|json|csv|svg");
    addPictureOutputOption(*search, options.pictures);
    addTableOptions(*search, options.tables);
}

namespace {

CommandResult runSearchOn(const SearchOptions& options, std::ostream& out,
                          const CommandVoice& voice) {
    if (options.format != "text" && options.format != "json" && options.format != "csv" &&
        options.format != "svg")
        return {kStatusUsage,
                "--format: expected text, json, csv or svg, got " + quotedText(options.format)};
    if (std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty())
        return {kStatusUsage, std::move(problem)};
    auto tables = readTableOptions(options.tables);
    if (auto* error = std::get_if<std::string>(&tables)) return {kStatusUsage, std::move(*error)};
    const TableSource& source = std::get<TableSource>(tables);
    auto read = readSettings(options, source);
    if (auto* error = std::get_if<std::string>(&read)) return {kStatusUsage, std::move(*error)};
    const Settings& settings = std::get<Settings>(read);
    const SearchSpace& s = settings.space;
    const Outcome outcome = search(s, voice, options.progress);
    if (options.format == "svg") {
        std::vector<SearchPlotDesign> listed;
        for (const SearchCandidate& c : outcome.result.best)
            listed.push_back({c.choices, c.evaluation});
        if (std::string failure =
                writePicture(searchPlot(s.request, s.by, rankingText(s.by), listed, s.ambient),
                             PictureFormat::Svg, options.pictures.output, out);
            !failure.empty())
            return {kStatusOutputFailed, std::move(failure)};
    } else if (options.format == "json") {
        out << searchDocument(settings, source, outcome).dump(2) << '\n';
    } else if (options.format == "csv") {
        writeCsv(out, settings.space, source, outcome);
    } else {
        writeText(out, settings, source, outcome);
    }
    if (outcome.result.met == 0) voice.tell(noDesignText(settings, outcome));
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    return {outcome.result.met > 0 ? kStatusFits : kStatusRefused, ""};
}

}  // namespace

CommandResult runSearch(const SearchOptions& given, std::ostream& out, const CommandVoice& voice) {
    SearchOptions options = given;
    auto format =
        chosenFormat(given.format, given.pictures, "text", {"text", "json", "csv", "svg"});
    if (const auto* message = std::get_if<CommandMessage>(&format))
        return {kStatusUsage, message->text};
    options.format = std::get<std::string>(format);
    return writeCommandOutput(options.format, options.pictures, out,
                              [&](std::ostream& to) { return runSearchOn(options, to, voice); });
}

}  // namespace trafoc
