#include "commands/sweep.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "commands/exit_status.h"
#include "design/core_choice.h"
#include "design/electrical_design.h"
#include "documents/core_answer.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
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
        for (long long u = s.grid.start; u <= s.grid.stop; u += s.grid.step) {
            c.fluxDensity = s.grid.value(u);
            if (!take(Point{c.fluxDensity, evaluateDesign(s.entries.request, c, tables)})) return;
        }
        return;
    }
    const Evaluation turns =
        evaluateThroughTurns(s.entries.request, c.coreNumber, c.fluxDensity, tables);
    long long first = s.grid.start;
    if (s.grid.fromRecommendation) {
        // Refused before the current density: the one point that says why.
        if (!turns.fits() || currentDensityRangeEmpty(turns.design.recommendedCurrentDensity)) {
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

void writeCsvHeader(std::ostream& out, const Settings& s) {
    out << (s.varyFlux ? "fluxDensity" : "currentDensity")
        << ",transformerEfficiency,temperatureRise,coreLoss,copperLoss,buildReserve,missingShare,"
           "status\n";
}

// --core auto: the suggested core, else the next larger one on which a design of the range fits.
CoreTaking takeSweepCore(Settings& s) {
    CoreTaking taking = takeFittingCore(
        s.entries.request,
        [&](int core) {
            Settings tried = s;
            tried.entries.choices.coreNumber = core;
            std::optional<Evaluation> first;
            std::optional<Evaluation> fitting;
            sweep(tried, [&](const Point& p) {
                if (!first) first = p.evaluation;
                if (!p.evaluation.fits()) return true;
                fitting = p.evaluation;
                return false;
            });
            return fitting ? *fitting : *first;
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

void writeCsvRow(std::ostream& out, const Point& p) {
    const Evaluation& e = p.evaluation;
    const DesignState& d = e.design;
    if (p.value) out << exactNumber(*p.value);
    out << ',';
    if (e.fits()) {
        out << exactNumber(d.transformerEfficiency) << ',' << exactNumber(d.temperatureRise) << ','
            << exactNumber(d.coreLoss) << ',' << exactNumber(d.copperLoss) << ','
            << exactNumber(d.buildReserve) << ',';
    } else {
        out << ",,,,,";
    }
    if (e.refusal == Refusal::WindowTooSmall) out << exactNumber(e.missingShare);
    out << ',' << refusalName(e.refusal) << '\n';
}

// The sweep's document {"format", "vary", "designs": [...]} written as one dump(2) of it
// would write it, one design at a time.
class JsonSweep {
  public:
    JsonSweep(std::ostream& out, const Settings& s) : out_(out), s_(s) {
        out_ << "{\n  \"format\": \"trafoc-sweep/1\",\n  \"vary\": \""
             << (s.varyFlux ? "fluxDensity" : "currentDensity")
             << "\",\n  \"core\": " << nlohmann::ordered_json(s.entries.choices.coreNumber).dump()
             << ",\n  \"designs\": [";
    }
    void add(const Point& p) {
        DesignEntries entries = s_.entries;
        if (s_.varyFlux) {
            entries.choices.fluxDensity = *p.value;
        } else {
            entries.choices.currentDensity = p.value;
        }
        // Inside the list a design stands two levels deep: every line after its first is
        // indented by four more blanks.
        const std::string text = designDocument(entries, p.evaluation).dump(2);
        out_ << (any_ ? ",\n    " : "\n    ");
        std::size_t from = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             end = text.find('\n', from)) {
            out_.write(text.data() + from, static_cast<std::streamsize>(end + 1 - from));
            out_ << "    ";
            from = end + 1;
        }
        out_ << std::string_view(text).substr(from);
        any_ = true;
    }
    // The document ends with the list, or with what follows it (the core --core auto took).
    void finish(const nlohmann::ordered_json* after = nullptr, const char* name = nullptr) {
        out_ << (any_ ? "\n  ]" : "]");
        if (after != nullptr) out_ << ",\n  \"" << name << "\": " << indented(after->dump(2));
        out_ << "\n}\n";
    }

  private:
    // A value inside the document, one level deep: every line after its first indented by two.
    static std::string indented(const std::string& text) {
        std::string out;
        for (const char ch : text) {
            out += ch;
            if (ch == '\n') out += "  ";
        }
        return out;
    }

    std::ostream& out_;
    const Settings& s_;
    bool any_ = false;
};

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
    // Each row is written as soon as its design is evaluated; an output that fails stops the
    // sweep. A picture needs every point at once.
    bool anyFits = false;
    if (pictureFormat) {
        std::vector<Point> points;
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
            points.push_back(p);
            return true;
        });
        const std::string failure = writePicture(sweepPlot(s.entries, s.varyFlux, points),
                                                 *pictureFormat, options.pictures.output, out);
        if (!failure.empty()) {
            err << "trafoc sweep: " << failure << '\n';
            return kStatusOutputFailed;
        }
    } else if (options.format == "json") {
        JsonSweep document(out, s);
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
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
        // The table stays a plain table: the core taken is said on standard error.
        if (taking && taking->reason == CoreReason::LargerFits)
            err << "trafoc sweep: " << coreTakingText(*taking, sweepWhere(s)) << '\n';
        writeCsvHeader(out, s);
        sweep(s, [&](const Point& p) {
            anyFits = anyFits || p.evaluation.fits();
            writeCsvRow(out, p);
            return static_cast<bool>(out);
        });
    }
    out.flush();
    if (!out) {
        err << "trafoc sweep: cannot write the output\n";
        return kStatusOutputFailed;
    }
    if (anyFits) return kStatusFits;
    err << "trafoc sweep: no design along the range fits";
    if (taking && taking->reason == CoreReason::NoneFits)
        err << " on any core from " << taking->suggested << " to " << taking->lastCore
            << " (--core auto)";
    err << '\n';
    return kStatusRefused;
}

}  // namespace trafoc
