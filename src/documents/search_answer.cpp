/*
 * Turns the finished outcome of a design search into its answer as readable text, CSV rows, a JSON
 * document or a single line for the case where nothing qualifies. The writers read the search
 * space, the settings and the outcome and change none of them. The text and JSON forms list the
 * best designs and, when there are none, fall back on the design that came closest to each limit.
 * Limits are handled by index throughout: the figures, units, JSON keys, option names and the
 * outcome's closest designs all share the order of Limit, so a new limit has to take the same
 * place in each of them.
 */
#include "documents/search_answer.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "documents/design_file.h"
#include "documents/design_text.h"
#include "documents/working_text.h"

namespace trafoc {

// The phrase finishes the sentence "the best 5 by ..." in writeSearchText, so each begins with
// "the" and has no full stop. A value outside the enumeration falls through to the empty string.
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

namespace {

// Start, stop and step are held in the grid's own terms and become quantities only through
// grid.value. A start taken from the recommendation is named rather than given as a number, since
// the text has one line for the whole search.
std::string gridText(const DecimalGrid& grid, const char* unit) {
    const std::string from =
        grid.fromRecommendation ? "the recommendation" : exactNumber(grid.value(grid.start));
    return "from " + from + " to " + exactNumber(grid.value(grid.stop)) + " " + unit +
           " in steps of " + exactNumber(grid.value(grid.step));
}

// Fits at the end of the list of ranges in writeSearchText, after a comma.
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
std::pair<std::string, long long> mostExcluding(const SearchOutcome& outcome) {
    // Starting from a count of 0 with a strict comparison means that the first of equal counts is
    // kept, and that an outcome without exclusions gives the empty name and 0, which noDesignText
    // tests for.
    std::pair<std::string, long long> most{"", 0};
    for (const auto& [name, count] : outcome.excluded)
        if (count > most.second) most = {name, count};
    return most;
}

// Right-aligns a value in its column: "20" at width 6 becomes four spaces and "20". A text as wide
// as the column or wider is kept whole with one space after it; testing this first also keeps the
// unsigned subtraction from wrapping round.
std::string cell(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : std::string(width - text.size(), ' ') + text;
}

// The figure of each limit, its unit and what is closest to it, in the order of Limit.
constexpr const char* kLimitFigures[kLimitCount] = {"the lowest rise", "the highest efficiency",
                                                    "the highest reserve", "the lowest regulation",
                                                    "the lowest working temperature"};
// A unit belongs to the figure at the same index: K for the rise, % for efficiency, reserve and
// regulation, C for the working temperature.
constexpr const char* kLimitUnits[kLimitCount] = {"K", "%", "%", "%", "C"};
// These names are part of the JSON format, used under both "constraints" and "closest", so
// changing one changes what readers of the document must look up.
constexpr const char* kLimitKeys[kLimitCount] = {"maxRise", "minEfficiency", "minReserve",
                                                 "maxRegulation", "maxTemperature"};

// Gives the figure of one design that a limit is compared with. All five are computed on each call
// and the index picks one, so it must be below kLimitCount. The result can be non-finite for the
// working temperature, which callers check with std::isfinite before showing it.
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
    // The core number and flux density are the choices in exactNumber's form, while the current
    // density is the evaluated design's own figure as shownNumber gives it.
    return "core " + exactNumber(c.choices.coreNumber) + ", " + exactNumber(c.choices.fluxDensity) +
           " T, " + shownNumber(c.evaluation.design.currentDensity) + " A/mm2, " +
           (c.choices.interleaved ? "with" : "without") + " interleaves";
}

// The constraints as given: "--max-rise 30 and --min-efficiency 95".
std::string constraintsText(const SearchSpace& s, const WorkingConditions& working) {
    std::string text;
    std::size_t given = 0;
    // The number of limits given has to be known before any is written, because the joining word
    // depends on which one is last.
    for (std::size_t i = 0; i < kLimitCount; ++i) given += s.limits[i].has_value();
    std::size_t named = 0;
    for (std::size_t i = 0; i < kLimitCount; ++i) {
        if (!s.limits[i]) continue;
        // With three limits given, the second has named = 1, and 1 + 1 is not 3, so a comma
        // precedes it; the third has named = 2, and 2 + 1 is 3, so "and" does. With two, only
        // "and" appears.
        if (named > 0) text += named + 1 == given ? " and " : ", ";
        text += std::string(kLimitOptions[i]) + " " + exactNumber(*s.limits[i]);
        // A temperature limit that came from a thermal class also names the class, so that the
        // number of degrees can be traced to it.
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
    // Runaway has to be ruled out before the temperature is used, as there is then no figure to
    // print or to compare with the limit.
    const WorkingTemperature t = workingTemperature(e.design, working.ambient);
    if (t.runaway) return "none, thermal runaway";
    std::string text = shownNumber(t.temperature) + " C (rise " +
                       shownNumber(t.temperature - working.ambient) + " K)";
    if (aboveLimit(t, working.limit.degrees()))
        text += ", above the limit of " + temperatureLimitText(working.limit);
    return text;
}

// Writes the table for both the best designs and the closest ones. The heading of the first column
// comes from the caller and must be four characters wide, "Rank" or four spaces, to stand above
// the rank cell of width 4. Each design takes three lines: its figures, its working temperature
// and its keys.
void writeRows(std::ostream& out, const SearchSpace& s,
               const std::vector<const SearchCandidate*>& rows, const char* first,
               const WorkingConditions& working) {
    out << first
        << "  Core  Type    Flux [T]  J [A/mm2]  Interl.  Loss [W]  Eff. [%]  Rise [K]"
           "  Reserve [%]  Regul. [%]  Core [kg]  Copper [kg]\n";
    int rank = 0;
    // Remembers whether some row carried an asterisk, so the footnote is written once after the
    // table and only when it is needed.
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

// The core the table suggests for the power (what calc --core auto starts from).
void writeSuggestion(std::ostream& out, const SearchSpace& s) {
    // A result of 0 or less counts as no suggestion and writes nothing; searchDocument gives null
    // in the same case.
    if (const double suggested = markedCore(s.request, *s.tables); suggested > 0)
        out << "\nThe table suggests core " << exactNumber(suggested)
            << " for the secondary power (calc --core auto starts there).\n";
}

// "start" is either the string "recommended" or a number, so a reader must check its type; "stop"
// and "step" are numbers.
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

}  // namespace

// The listed designs as CSV, one a row with every column the text and the JSON have, at full
// precision, for a spreadsheet: rank, core, type, choices, figures, masses and the keys.
void writeSearchCsv(std::ostream& out, const SearchSpace& s, const TableSource& tables,
                    const SearchOutcome& outcome) {
    // The names here and the values streamed below are matched by position alone: a column added
    // to one must be added at the same place in the other. With no best designs the output is this
    // header line only.
    out << "rank,coreNumber,typeCode,ratedPower,fluxDensity,currentDensity,interleaved,"
           "outsideRecommendation,totalLoss,coreLoss,copperLoss,transformerEfficiency,"
           "temperatureRise,buildReserve,voltageRegulation,inputPower,noLoadCurrent,turnsPerVolt,"
           "coreMass,copperMass,mass,keys\n";
    int rank = 0;
    for (const SearchCandidate& c : outcome.result.best) {
        const DesignState& d = c.evaluation.design;
        const double coreMass = d.chosenCore.coreMass;
        // The type code and the keys are text and go through csvText; the other fields are numbers
        // or a plain yes or no.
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

// Writes the summary of the grids, the basis of the design if there is one to state, and then one
// of two endings: the closest designs when the list of best ones is empty, or the ranked table.
// Both end with the suggested core.
void writeSearchText(std::ostream& out, const SearchSettings& settings, const TableSource& tables,
                     const SearchOutcome& outcome) {
    const SearchSpace& s = settings.space;
    const SearchResult& r = outcome.result;
    out << "Evaluated " << r.evaluated << " designs: cores " << s.cores.first << " to "
        << s.cores.last << ", flux densities " << gridText(s.flux, "T") << ", current densities "
        << gridText(s.density, "A/mm2") << ", " << waysText(s.interleave) << ".\n";
    // The choices are left empty because the basis is asked for once for the whole search, before
    // a particular design is named.
    const DesignEntries made{s.request, {}, tables};
    if (const std::string basis = designBasisText(made); !basis.empty())
        out << basis << '\n' << "Keys: " << kDialogueKeysNeedTheOptions << ".\n";
    out << r.met << " of them meet the constraints";
    if (r.best.empty()) {
        out << ".\n";
        std::vector<const SearchCandidate*> closest;
        std::string which;
        // The names in the sentence and the rows of the table are collected in the same pass, so
        // the first name belongs to row 1, the second to row 2. A design that is closest for two
        // limits is listed twice.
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
    // The rows point into the outcome, so the loop variable must stay a reference; pointers to a
    // copy would dangle after each turn.
    for (const SearchCandidate& c : r.best) rows.push_back(&c);
    writeRows(out, s, rows, "Rank", settings.working);
    writeSuggestion(out, s);
}

// The one line on standard error when no design meets the constraints.
std::string noDesignText(const SearchSettings& settings, const SearchOutcome& outcome) {
    const SearchSpace& s = settings.space;
    const SearchResult& r = outcome.result;
    // Designs that fit failed only on the limits, so the message gives the best figure reached for
    // each. Where nothing fitted there is no such figure, and the message names the rule that
    // refused the most designs instead.
    if (r.fitted > 0) {
        std::string text = "no design meets " + constraintsText(s, settings.working) + "; of the " +
                           std::to_string(r.fitted) + " designs that fit";
        // A comma leads into the first figure and semicolons separate the later ones, since each
        // design named in brackets has commas of its own.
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
    // Nothing fitted and nothing was excluded, so no rule can be named.
    if (count == 0) return "no design lies within the grids";
    return "no design of the grids fits; the most designs (" + std::to_string(count) + " of " +
           std::to_string(r.evaluated) + ") were refused by the rule " + name;
}

// Builds the JSON answer. The settings and the counts are present in each document, while
// "mostExcludedBy", "keysNote" and "closest" appear only when they apply, so a reader must test
// for them.
nlohmann::ordered_json searchDocument(const SearchSettings& settings, const TableSource& tables,
                                      const SearchOutcome& outcome) {
    const SearchSpace& s = settings.space;
    const bool withOptions = !dialogueCanDesign({s.request, {}, tables});
    const SearchResult& r = outcome.result;
    // Created as an object outright because a default JSON value is null: without limits the
    // document then shows {} rather than null. The same holds for the array of designs and the
    // object of exclusions.
    nlohmann::ordered_json constraints = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kLimitCount; ++i)
        if (s.limits[i]) constraints[kLimitKeys[i]] = *s.limits[i];
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    int rank = 0;
    for (const SearchCandidate& c : r.best) {
        const DesignEntries entries{s.request, c.choices, tables, settings.working};
        const double coreMass = c.evaluation.design.chosenCore.coreMass;
        // The double braces make an object with one member; a single pair would make the array
        // ["rank", 1].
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
    // Holds the empty string when no exclusion was counted.
    if (r.met == 0) document["mostExcludedBy"] = mostExcluding(outcome).first;
    if (withOptions) document["keysNote"] = kDialogueKeysNeedTheOptions;
    document["fitted"] = r.fitted;
    document["designs"] = designs;
    // Needs designs that fit but miss the limits; where nothing fitted, "mostExcludedBy" is the
    // explanation left.
    if (r.met == 0 && r.fitted > 0) {
        nlohmann::ordered_json closest = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!r.closest[i]) continue;
            const SearchCandidate& c = *r.closest[i];
            const DesignEntries entries{s.request, c.choices, tables, settings.working};
            // A design in runaway reached no working temperature: no figure is written.
            const double value = limitValue(i, c.evaluation, s.ambient);
            nlohmann::ordered_json reached = nlohmann::ordered_json::object();
            // Without a finite figure the entry still carries its keys and its design, so a
            // missing "reached" is what tells a reader about the runaway.
            if (std::isfinite(value)) reached["reached"] = value;
            reached["keys"] = dialogueKeys(entries, c.evaluation);
            reached["design"] = designDocument(entries, c.evaluation);
            closest[kLimitKeys[i]] = std::move(reached);
        }
        document["closest"] = closest;
    }
    return document;
}

}  // namespace trafoc
