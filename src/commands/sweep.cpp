#include "commands/sweep.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "commands/exit_status.h"
#include "design/core_choice.h"
#include "design/electrical_design.h"
#include "documents/core_answer.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "documents/sweep_answer.h"
#include "pictures/sweep_plot.h"

namespace trafoc {

namespace {

struct Settings {
    DesignEntries entries;  // the fixed choices; the varied one is set per point
    bool varyFlux = true;
    DecimalGrid grid;
    bool autoCore = false;  // --core auto: taken once the range is known
};

Read<Settings> readSettings(const SweepOptions& o) {
    Settings s;
    auto tables = readTableOptions(o.tables);
    if (auto* error = std::get_if<std::string>(&tables)) return *error;
    s.entries.tables = std::get<TableSource>(tables);
    auto request = readRequest(o.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    s.entries.request = std::get<DesignRequest>(request);
    if (auto refused = readMains(o.tables, s.entries.request)) return *refused;
    auto working = readWorkingConditions(o.working);
    if (auto* error = std::get_if<std::string>(&working)) return *error;
    s.entries.working = std::get<WorkingConditions>(working);
    auto core = readCore(o.core, s.entries.request, s.entries.tables.tables);
    if (auto* error = std::get_if<std::string>(&core)) return *error;
    s.entries.choices.coreNumber = std::get<double>(core);
    s.autoCore = o.core == "auto";
    // One core for the whole range: a number outside the table is one error, not a column of
    // refusals.
    const int rows = s.entries.tables.tables.coreCount();
    if (o.core != "auto" && o.core != "suggested" &&
        coreRowForEntry(s.entries.choices.coreNumber, rows) == 0)
        return "--core: " + quotedText(o.core) + " is not a core of the table (1 to " +
               std::to_string(rows) + ")";
    auto interleave = readInterleaving("--interleave", o.interleave, false);
    if (auto* error = std::get_if<std::string>(&interleave)) return *error;
    s.entries.choices.interleaved = std::get<Interleaving>(interleave) == Interleaving::Yes;

    if (o.vary.size() != 2)
        return std::string("--vary: expected flux or current-density and START:STOP:STEP");
    if (o.vary[0] == "flux") {
        s.varyFlux = true;
    } else if (o.vary[0] == "current-density") {
        s.varyFlux = false;
    } else {
        return "--vary: expected flux or current-density, got " + quotedText(o.vary[0]);
    }
    if (s.varyFlux && !o.flux.empty())
        return std::string(
            "--flux: the flux density is varied by --vary flux; give it once (drop --flux)");
    if (!s.varyFlux && !o.currentDensity.empty())
        return std::string(
            "--current-density: the current density is varied by --vary current-density; give "
            "it once (drop --current-density)");
    auto grid = readGrid("--vary", o.vary[1], !s.varyFlux);
    if (auto* error = std::get_if<std::string>(&grid)) return *error;
    s.grid = std::get<DecimalGrid>(grid);
    if (s.grid.largestCount() > o.mostDesigns)
        return "--vary: more than " + std::to_string(o.mostDesigns) + " values; use a larger step";

    // The quantity that does not vary is fixed for every point.
    const std::string currentDensity = o.currentDensity.empty() ? "recommended" : o.currentDensity;
    if (auto refused = readDensities(s.varyFlux ? nullptr : &o.flux, "(the fixed flux density)",
                                     s.varyFlux ? &currentDensity : nullptr, s.entries.choices))
        return *refused;
    return s;
}

using Point = SweepSample;

// Evaluates the points of the sweep in order and hands each to `take` as soon as it is known,
// so that a sweep of any length holds one point at a time. `take` returns false to stop.
template <typename Take>
void sweep(const Settings& s, Take take) {
    DesignChoices c = s.entries.choices;
    const DesignTables& tables = s.entries.tables.tables;
    if (s.varyFlux) {
        // The loop counts in whole grid units and converts each to a density, so no rounding error
        // builds up and a stop that lies on the grid is included. With start 100, stop 160 and
        // step 7 units, the last point is 156, as 163 is past the stop.
        for (long long u = s.grid.start; u <= s.grid.stop; u += s.grid.step) {
            c.fluxDensity = s.grid.value(u);
            if (!take(Point{c.fluxDensity, evaluateDesign(s.entries.request, c, tables)})) return;
        }
        return;
    }
    // The current density is no input to this stage, so it is evaluated once and each point only
    // completes it. Under a varying flux density the whole design is evaluated anew for every
    // point.
    const Evaluation turns =
        evaluateThroughTurns(s.entries.request, c.coreNumber, c.fluxDensity, tables);
    long long first = s.grid.start;
    if (s.grid.fromRecommendation) {
        // Refused before the current density: the one point that says why.
        if (!turns.fits() || currentDensityRangeEmpty(turns.design.recommendedCurrentDensity)) {
            // This point carries no value: its first CSV cell stays empty, and JsonSweep passes
            // the missing current density on.
            take(Point{std::nullopt, completeDesign(turns, {}, c.interleaved)});
            return;
        }
        first = s.grid.unitsOf(turns.design.recommendedCurrentDensity);
    }
    for (long long u = first; u <= s.grid.stop; u += s.grid.step) {
        const double density = s.grid.value(u);
        if (!take(Point{density, completeDesign(turns, density, c.interleaved)})) return;
    }
}

// The fixed choices with the varied quantity at the start of the range (where the range starts
// from the recommendation: each core's own recommended current density).
DesignChoices choicesAtStart(const Settings& s) {
    DesignChoices c = s.entries.choices;
    if (s.varyFlux) {
        c.fluxDensity = s.grid.value(s.grid.start);
    } else if (s.grid.fromRecommendation) {
        c.currentDensity.reset();
    } else {
        c.currentDensity = s.grid.value(s.grid.start);
    }
    return c;
}

// --core auto: the core calc --core auto takes for the design at the start of the range.
CoreTaking takeSweepCore(Settings& s) {
    CoreTaking taking =
        takeFittingCore(s.entries.request, choicesAtStart(s), s.entries.tables.tables);
    s.entries.choices.coreNumber = taking.taken;
    return taking;
}

std::string sweepWhere(const Settings& s) {
    return choicesWhere(choicesAtStart(s)) + ", the start of the range";
}

// A range that starts from the recommended current density and whose STOP lies below the value
// it starts from holds no design: what to say, or nothing.
std::optional<std::string> emptyRange(const Settings& s) {
    if (s.varyFlux || !s.grid.fromRecommendation) return std::nullopt;
    const DesignChoices& c = s.entries.choices;
    const Evaluation turns = evaluateThroughTurns(s.entries.request, c.coreNumber, c.fluxDensity,
                                                  s.entries.tables.tables);
    // Refused before the current density: the sweep's one point says why.
    if (!turns.fits() || currentDensityRangeEmpty(turns.design.recommendedCurrentDensity))
        return std::nullopt;
    const double recommended = turns.design.recommendedCurrentDensity;
    if (s.grid.countFrom(s.grid.unitsOf(recommended)) > 0) return std::nullopt;
    return "--vary: the range is empty: it starts from the recommended current density of core " +
           exactNumber(c.coreNumber) + " at " + exactNumber(c.fluxDensity) + " T, " +
           shownNumber(recommended) + " A/mm2, above its STOP " +
           exactNumber(s.grid.value(s.grid.stop)) + " A/mm2";
}

}  // namespace

void addSweepCommand(CLI::App& app, SweepOptions& options) {
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Vary the flux density or the current density of one core over a range");
    addWindingOptions(*sweep, options.windings);
    sweep
        ->add_option("--core", options.core,
                     "core number 1 to 36; auto: the core calc --core auto takes for the "
                     "design at the start of the range (default); suggested: the core the "
                     "table suggests")
        ->type_name("N|auto|suggested");
    sweep
        ->add_option("--vary", options.vary,
                     "the quantity varied and its range: flux START:STOP:STEP or "
                     "current-density START:STOP:STEP (START may be recommended)")
        ->type_name("QUANTITY RANGE")
        ->expected(2)
        ->required();
    sweep->add_option("--flux", options.flux, "the fixed flux density [T]")->type_name("T");
    sweep
        ->add_option("--current-density", options.currentDensity,
                     "the fixed current density [A/mm2] or recommended (default)")
        ->type_name("J|recommended");
    sweep->add_option("--interleave", options.interleave, "yes (default) or no")
        ->type_name("yes|no");
    sweep
        ->add_option("--format", options.format,
                     "csv (default), json, or a plot as svg, pdf or png")
        ->type_name("csv|json|svg|pdf|png");
    addPictureOutputOption(*sweep, options.pictures);
    addTableOptions(*sweep, options.tables);
    addWorkingOptions(*sweep, options.working, "the plot marks it beside the working temperature");
}

namespace {

CommandResult runSweepOn(const SweepOptions& options, std::ostream& out) {
    const auto pictureFormat = pictureFormatNamed(options.format);
    if (options.format != "csv" && options.format != "json" && !pictureFormat)
        return {kStatusUsage,
                "--format: expected csv, json, svg, pdf or png, got " + quotedText(options.format)};
    if (std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty())
        return {kStatusUsage, std::move(problem)};
    auto read = readSettings(options);
    if (auto* error = std::get_if<std::string>(&read)) return {kStatusUsage, std::move(*error)};
    Settings& s = std::get<Settings>(read);
    std::optional<CoreTaking> taking;
    if (s.autoCore) taking = takeSweepCore(s);
    if (auto empty = emptyRange(s)) return {kStatusUsage, std::move(*empty)};
    // Each row is written as soon as its design is evaluated; an output that fails stops the
    // sweep. A picture needs every point at once.
    bool anyFits = false;
    // The designs evaluated, told every thousand of them where someone listens.
    long long done = 0;
    const auto told = [&] {
        if (options.progress != nullptr && ++done % 1000 == 0)
            options.progress(done, s.grid.largestCount());
    };
    if (pictureFormat) {
        std::vector<Point> points;
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
            told();
            points.push_back(p);
            return true;
        });
        if (std::string failure = writePicture(sweepPlot(s.entries, s.varyFlux, points),
                                               *pictureFormat, options.pictures.output, out);
            !failure.empty())
            return {kStatusOutputFailed, std::move(failure)};
    } else if (options.format == "json") {
        JsonSweep document(out, s.entries, s.varyFlux);
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
            told();
            document.add(p);
            return static_cast<bool>(out);
        });
        if (taking) {
            const nlohmann::ordered_json choice = coreTakingDocument(*taking, sweepWhere(s));
            document.finish(&choice, "coreChoice");
        } else {
            document.finish();
        }
    } else {
        writeSweepCsvHeader(out, s.varyFlux);
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
            told();
            writeSweepCsvRow(out, p, s.entries.working.ambient);
            return static_cast<bool>(out);
        });
    }
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    // The table stays a plain table: the core taken is said on standard error, last, so that an
    // output file that cannot be written is the one line instead.
    if (anyFits)
        return {kStatusFits,
                options.format == "csv" && taking && taking->reason == CoreReason::LargerFits
                    ? coreTakingText(*taking, sweepWhere(s))
                    : ""};
    std::string refused = "no design along the range fits";
    if (taking && taking->reason == CoreReason::NoneFits)
        refused += " on core " + std::to_string(taking->taken) + ", and no core from " +
                   std::to_string(taking->suggested) + " to " + std::to_string(taking->lastCore) +
                   " fits at its start (--core auto)";
    return {kStatusRefused, refused};
}

}  // namespace

CommandResult runSweep(const SweepOptions& given, std::ostream& out, const CommandVoice&) {
    SweepOptions options = given;
    auto format =
        chosenFormat(given.format, given.pictures, "csv", {"csv", "json", "svg", "pdf", "png"});
    if (const auto* message = std::get_if<CommandMessage>(&format))
        return {kStatusUsage, message->text};
    options.format = std::get<std::string>(format);
    return writeCommandOutput(options.format, options.pictures, out,
                              [&](std::ostream& to) { return runSweepOn(options, to); });
}

}  // namespace trafoc
