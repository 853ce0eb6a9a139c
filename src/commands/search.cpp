/*
 * Runs the search subcommand: declares its options, turns their text into a search space, runs the
 * search and writes the designs it found. runSearch settles the format and hands runSearchOn to
 * writeCommandOutput, which may give it a buffer instead of the real output. runSearchOn reads the
 * tables first, since the settings keep a pointer into them, and then calls search, which also
 * drives the progress report. Wrong options end with the usage status before any search starts. A
 * search that finds nothing still writes its output and then ends as refused.
 */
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
#include "documents/search_answer.h"
#include "documents/working_text.h"
#include "pictures/search_plot.h"

namespace trafoc {

namespace {

// The largest value --top accepts; the help text of --top names the same number and has to change
// with it.
constexpr int kMostListed = 1000;

using Settings = SearchSettings;
using Outcome = SearchOutcome;

// An option that was not given yields an empty optional, which means no limit, while text that is
// not a number yields the message naming the option.
Read<std::optional<double>> readLimit(const char* option, const std::optional<std::string>& text) {
    if (!text) return std::optional<double>{};
    const auto value = parseNumber(*text);
    if (!value) return std::string(option) + ": not a finite number: " + quotedText(*text);
    return std::optional<double>(*value);
}

// Reads the options in a fixed order and returns the message of the first one that is wrong. The
// result points into `tables`, which must therefore outlive it.
Read<Settings> readSettings(const SearchOptions& o, const TableSource& tables) {
    Settings settings;
    SearchSpace& s = settings.space;
    s.tables = &tables.tables;
    auto request = readRequest(o.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    s.request = std::get<DesignRequest>(request);
    // Works on the request just stored in the search space, so it has to follow readRequest.
    if (auto refused = readMains(o.tables, s.request)) return *refused;
    auto working = readWorkingConditions(o.working);
    if (auto* error = std::get_if<std::string>(&working)) return *error;
    settings.working = std::get<WorkingConditions>(working);
    s.ambient = settings.working.ambient;
    // The row count of the tables in use bounds --cores and serves as the default range, so a
    // table of 20 cores is searched from 1 to 20.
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
    // The order has to match kLimitOptions and the indices of s.limits, because one index serves
    // all three; swapping two entries would apply a value under the wrong option's name.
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
        // The position of the name is cast to Ranking, so kRankingNames must keep the order of
        // that enum.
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

    // Either tries each combination both interleaved and not, which doubles the count.
    const long long ways = s.interleave == Interleaving::Either ? 2 : 1;
    // Both ends of the range belong to it: 1-36 is 36 cores. With Either, 61 flux densities and
    // 100 current densities the estimate is 72 * 61 * 100 = 439200 designs.
    const long long coreCount = s.cores.last - s.cores.first + 1;
    // Each factor is below 10^15; the product is compared without overflowing.
    const double estimate = static_cast<double>(coreCount * ways) *
                            static_cast<double>(s.flux.largestCount()) *
                            static_cast<double>(s.density.largestCount());
    // Compared before the search starts, so grids that are too fine cost no time. The estimate is
    // an upper bound, taken from the largest count of each grid.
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
    // Keeps a reference to the voice's stream, which must outlive this object, and takes the clock
    // as a function, so the caller decides what time it is.
    ProgressLine(const CommandVoice& voice, std::function<Time()> now)
        : err_(voice.stream()), prefix_(voice.prefix()), now_(std::move(now)), start_(now_()) {}
    ~ProgressLine() {
        // Goes back to the start of the line and erases to its end; when no line was ever shown,
        // nothing is written to the stream.
        if (shown_) err_ << "\r\033[K" << std::flush;
    }
    // Not copyable, since each copy would erase the line again when destroyed.
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(long long done, long long total, long long evaluated) {
        const Time now = now_();
        // Calls in the first second, or less than 250 ms after the last line shown, are dropped
        // without output, so update may be called as often as the search likes.
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        shown_ = true;
        // Whole percent, rounded down: 2 of 3 shows 66. A total of zero counts as finished, which
        // also avoids a division by zero.
        const long long percent = total > 0 ? done * 100 / total : 100;
        err_ << '\r' << prefix_ << percent << " % (" << evaluated << " designs evaluated)"
             << std::flush;
    }

  private:
    std::ostream& err_;
    std::string prefix_;
    std::function<Time()> now_;
    // Must stay declared after now_: members are initialised in the order of declaration, and the
    // constructor calls now_() to fill this one.
    Time start_;
    Time last_{};
    bool shown_ = false;
};

// Takes the space by value, because it sets the progress callback on its own copy and leaves the
// caller's settings unchanged. The callbacks hold references to `line` and `progress`, which live
// until searchDesigns has returned.
Outcome search(SearchSpace s, const CommandVoice& voice, const SearchProgress& progress) {
    std::optional<ProgressLine> line;
    // A listener replaces the terminal line even when `shown` is set. With neither of them,
    // s.progress keeps what the caller's space had.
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
    // Destroys the progress line now, which erases it from the terminal before any result or
    // message is written.
    line.reset();
    const SearchResult& r = outcome.result;
    // Refusals by a design rule are counted under the rule's name and failed limits under their
    // option's name, in one map. Counts of zero are left out, so an entry means that at least one
    // design was excluded for that reason.
    for (std::size_t i = 0; i < r.refused.size(); ++i) {
        if (r.refused[i] > 0)
            outcome.excluded[std::string(refusalName(static_cast<Refusal>(i)))] = r.refused[i];
    }
    for (std::size_t i = 0; i < kLimitCount; ++i)
        if (r.failed[i] > 0) outcome.excluded[kLimitOptions[i]] = r.failed[i];
    return outcome;
}

}  // namespace

// The options are bound by reference and filled in when the command line is parsed, so `options`
// must live until then. The texts are checked later, in readSettings and runSearchOn, whose
// messages name the option.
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

// Does the work for a format that is already settled. `out` is either the real output or the
// buffer of writeCommandOutput, so this function need not know whether a file is being written.
CommandResult runSearchOn(const SearchOptions& options, std::ostream& out,
                          const CommandVoice& voice) {
    // chosenFormat passes an explicit --format on unchecked, so an unknown name is caught here.
    if (options.format != "text" && options.format != "json" && options.format != "csv" &&
        options.format != "svg")
        return {kStatusUsage,
                "--format: expected text, json, csv or svg, got " + quotedText(options.format)};
    if (std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty())
        return {kStatusUsage, std::move(problem)};
    // Kept in this variable to the end of the function: `source` refers into it and the search
    // space points to its tables.
    auto tables = readTableOptions(options.tables);
    if (auto* error = std::get_if<std::string>(&tables)) return {kStatusUsage, std::move(*error)};
    const TableSource& source = std::get<TableSource>(tables);
    auto read = readSettings(options, source);
    if (auto* error = std::get_if<std::string>(&read)) return {kStatusUsage, std::move(*error)};
    const Settings& settings = std::get<Settings>(read);
    const SearchSpace& s = settings.space;
    const Outcome outcome = search(s, voice, options.progress);
    if (options.format == "svg") {
        // The plot takes its own list of choices and evaluations, in the order of the ranking
        // result.
        std::vector<SearchPlotDesign> listed;
        for (const SearchCandidate& c : outcome.result.best)
            listed.push_back({c.choices, c.evaluation});
        // The SVG goes to the -o path directly, since writeCommandOutput does not buffer picture
        // formats; the other formats below write to `out`.
        if (std::string failure =
                writePicture(searchPlot(s.request, s.by, rankingText(s.by), listed, s.ambient),
                             PictureFormat::Svg, options.pictures.output, out);
            !failure.empty())
            return {kStatusOutputFailed, std::move(failure)};
    } else if (options.format == "json") {
        out << searchDocument(settings, source, outcome).dump(2) << '\n';
    } else if (options.format == "csv") {
        writeSearchCsv(out, settings.space, source, outcome);
    } else {
        writeSearchText(out, settings, source, outcome);
    }
    // The flush brings out errors of buffered output before the test. When `out` is a buffer, a
    // failure of the file itself is reported by writeCommandOutput.
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    // Said last, so that an output file that cannot be written is the one line instead.
    if (outcome.result.met == 0) return {kStatusRefused, noDesignText(settings, outcome)};
    return {kStatusFits, ""};
}

}  // namespace

// Works on a copy of the options, because the format found from --format or the file name is
// stored in it for the later steps. With no --format, "-o best.csv" selects csv, no -o at all
// selects text, and "-o best.pdf" ends here with a usage message, before any table is read.
CommandResult runSearch(const SearchOptions& given, std::ostream& out, const CommandVoice& voice) {
    SearchOptions options = given;
    auto format =
        chosenFormat(given.format, given.pictures, "text", {"text", "json", "csv", "svg"});
    if (const auto* message = std::get_if<CommandMessage>(&format))
        return {kStatusUsage, message->text};
    options.format = std::get<std::string>(format);
    // The lambda runs within this call, so capturing the local options and the voice by reference
    // is enough.
    return writeCommandOutput(options.format, options.pictures, out,
                              [&](std::ostream& to) { return runSearchOn(options, to, voice); });
}

}  // namespace trafoc
