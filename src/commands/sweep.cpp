#include "commands/sweep.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/core_answer.h"
#include "commands/design_file.h"
#include "commands/design_text.h"
#include "commands/exit_status.h"
#include "commands/sweep_plot.h"
#include "design/core_choice.h"
#include "design/electrical_design.h"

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

std::vector<Point> sweep(const Settings& s) {
    std::vector<Point> points;
    DesignChoices c = s.entries.choices;
    const DesignTables& tables = s.entries.tables.tables;
    if (s.varyFlux) {
        for (long long u = s.grid.start; u <= s.grid.stop; u += s.grid.step) {
            c.fluxDensity = s.grid.value(u);
            points.push_back({c.fluxDensity, evaluateDesign(s.entries.request, c, tables)});
        }
        return points;
    }
    const Evaluation turns =
        evaluateThroughTurns(s.entries.request, c.coreNumber, c.fluxDensity, tables);
    long long first = s.grid.start;
    if (s.grid.fromRecommendation) {
        // Refused before the current density: the one point that says why.
        if (!turns.fits() || currentDensityRangeEmpty(turns.design.recommendedCurrentDensity)) {
            points.push_back({std::nullopt, completeDesign(turns, {}, c.interleaved)});
            return points;
        }
        first = s.grid.unitsOf(turns.design.recommendedCurrentDensity);
    }
    for (long long u = first; u <= s.grid.stop; u += s.grid.step) {
        const double density = s.grid.value(u);
        points.push_back({density, completeDesign(turns, density, c.interleaved)});
    }
    return points;
}

void writeCsv(std::ostream& out, const Settings& s, const std::vector<Point>& points) {
    out << (s.varyFlux ? "fluxDensity" : "currentDensity")
        << ",transformerEfficiency,temperatureRise,coreLoss,copperLoss,buildReserve,missingShare,"
           "status\n";
    for (const Point& p : points) {
        const Evaluation& e = p.evaluation;
        const DesignState& d = e.design;
        if (p.value) out << exactNumber(*p.value);
        out << ',';
        if (e.fits()) {
            out << exactNumber(d.transformerEfficiency) << ',' << exactNumber(d.temperatureRise)
                << ',' << exactNumber(d.coreLoss) << ',' << exactNumber(d.copperLoss) << ','
                << exactNumber(d.buildReserve) << ',';
        } else {
            out << ",,,,,";
        }
        if (e.refusal == Refusal::WindowTooSmall) out << exactNumber(e.missingShare);
        out << ',' << refusalName(e.refusal) << '\n';
    }
}

// --core auto: the suggested core, else the next larger one on which a design of the range fits.
CoreTaking takeSweepCore(Settings& s) {
    CoreTaking taking = takeFittingCore(
        s.entries.request,
        [&](int core) {
            Settings tried = s;
            tried.entries.choices.coreNumber = core;
            const std::vector<Point> points = sweep(tried);
            for (const Point& p : points)
                if (p.evaluation.fits()) return p.evaluation;
            return points.front().evaluation;
        },
        s.entries.tables.tables);
    s.entries.choices.coreNumber = taking.taken;
    return taking;
}

std::string sweepWhere(const Settings& s) {
    const DesignChoices& c = s.entries.choices;
    if (s.varyFlux)
        return "somewhere along the range at " +
               (c.currentDensity ? exactNumber(*c.currentDensity) + " A/mm2"
                                 : std::string("the recommended current density"));
    return "somewhere along the range at " + exactNumber(c.fluxDensity) + " T";
}

nlohmann::ordered_json sweepDocument(const Settings& s, const std::vector<Point>& points) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Point& p : points) {
        DesignEntries entries = s.entries;
        if (s.varyFlux) {
            entries.choices.fluxDensity = *p.value;
        } else {
            entries.choices.currentDensity = p.value;
        }
        list.push_back(designDocument(entries, p.evaluation));
    }
    return {{"format", "trafoc-sweep/1"},
            {"vary", s.varyFlux ? "fluxDensity" : "currentDensity"},
            {"core", s.entries.choices.coreNumber},
            {"designs", list}};
}

}  // namespace

void addSweepCommand(CLI::App& app, SweepOptions& options) {
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Vary the flux density or the current density of one core over a range");
    addWindingOptions(*sweep, options.windings);
    sweep
        ->add_option("--core", options.core,
                     "core number 1 to 36; auto: the core the table suggests for the power, "
                     "else the next larger core on which a design of the range fits "
                     "(default); suggested: the core the table suggests")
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
}

int runSweep(const SweepOptions& options, std::ostream& out, std::ostream& err) {
    const auto pictureFormat = pictureFormatNamed(options.format);
    if (options.format != "csv" && options.format != "json" && !pictureFormat) {
        err << "trafoc sweep: --format: expected csv, json, svg, pdf or png, got "
            << quotedText(options.format) << '\n';
        return kStatusUsage;
    }
    if (const std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty()) {
        err << "trafoc sweep: " << problem << '\n';
        return kStatusUsage;
    }
    auto read = readSettings(options);
    if (auto* error = std::get_if<std::string>(&read)) {
        err << "trafoc sweep: " << *error << '\n';
        return kStatusUsage;
    }
    Settings& s = std::get<Settings>(read);
    std::optional<CoreTaking> taking;
    if (s.autoCore) taking = takeSweepCore(s);
    const std::vector<Point> points = sweep(s);
    if (pictureFormat) {
        const std::string failure = writePicture(sweepPlot(s.entries, s.varyFlux, points),
                                                 *pictureFormat, options.pictures.output, out);
        if (!failure.empty()) {
            err << "trafoc sweep: " << failure << '\n';
            return kStatusOutputFailed;
        }
    } else if (options.format == "json") {
        auto document = sweepDocument(s, points);
        if (taking) document["coreChoice"] = coreTakingDocument(*taking, sweepWhere(s));
        out << document.dump(2) << '\n';
    } else {
        // The table stays a plain table: the core taken is said on standard error.
        if (taking && taking->reason == CoreReason::LargerFits)
            err << "trafoc sweep: " << coreTakingText(*taking, sweepWhere(s)) << '\n';
        writeCsv(out, s, points);
    }
    out.flush();
    if (!out) {
        err << "trafoc sweep: cannot write the output\n";
        return kStatusOutputFailed;
    }
    for (const Point& p : points)
        if (p.evaluation.fits()) return kStatusFits;
    err << "trafoc sweep: no design along the range fits";
    if (taking && taking->reason == CoreReason::NoneFits)
        err << " on any core from " << taking->suggested << " to " << taking->lastCore
            << " (--core auto)";
    err << '\n';
    return kStatusRefused;
}

}  // namespace trafoc
