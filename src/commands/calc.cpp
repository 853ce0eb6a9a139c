#include "commands/calc.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/document_files.h"
#include "commands/exit_status.h"
#include "documents/core_answer.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "pictures/window_picture.h"

namespace trafoc {

namespace {

// The entries, and with --core auto the core taken for them.
struct CalcEntries {
    DesignEntries entries;
    std::optional<CoreTaking> taking;
};

Read<CalcEntries> entriesFromOptions(const CalcOptions& options) {
    auto tables = readTableOptions(options.tables);
    if (auto* error = std::get_if<std::string>(&tables)) return *error;
    if (!options.design.empty()) {
        auto file = loadDesignFile(options.design, options.input, std::get<TableSource>(tables));
        if (auto* error = std::get_if<std::string>(&file)) return *error;
        return CalcEntries{std::get<DesignEntries>(file), std::nullopt};
    }
    DesignEntries entries;
    entries.tables = std::get<TableSource>(tables);
    auto request = readRequest(options.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    entries.request = std::get<DesignRequest>(request);
    if (auto refused = readMains(options.tables, entries.request)) return *refused;

    auto core = readCore(options.core, entries.request, entries.tables.tables);
    if (auto* error = std::get_if<std::string>(&core)) return *error;
    entries.choices.coreNumber = std::get<double>(core);

    if (auto refused = readDensities(&options.flux, "(or give --design)", &options.currentDensity,
                                     entries.choices))
        return *refused;
    auto interleave = readInterleaving("--interleave", options.interleave, false);
    if (auto* error = std::get_if<std::string>(&interleave)) return *error;
    entries.choices.interleaved = std::get<Interleaving>(interleave) == Interleaving::Yes;
    std::optional<CoreTaking> taking;
    if (options.core == "auto") {
        taking = takeFittingCore(entries.request, entries.choices, entries.tables.tables);
        entries.choices.coreNumber = taking->taken;
    }
    return CalcEntries{entries, taking};
}

}  // namespace

void addCalcCommand(CLI::App& app, CalcOptions& options) {
    CLI::App* calc = app.add_subcommand("calc", "Evaluate one design, nothing interactive");
    addWindingOptions(*calc, options.windings);
    calc->add_option("--core", options.core,
                     "core number 1 to 36; auto: the core the table suggests for the power, "
                     "else the next larger core that fits (default); suggested: the core the "
                     "table suggests, fitting or not")
        ->type_name("N|auto|suggested");
    calc->add_option("--flux", options.flux, "flux density of the core [T], above 0, at most 1.6")
        ->type_name("T");
    calc->add_option("--current-density", options.currentDensity,
                     "current density [A/mm2] from the recommendation to 5, or recommended "
                     "(default)")
        ->type_name("J|recommended");
    calc->add_option("--interleave", options.interleave,
                     "interleave sheets between the layers: yes (default) or no")
        ->type_name("yes|no");
    CLI::Option* design =
        calc->add_option("--design", options.design,
                         "read the design from a design file (- standard input) instead of the "
                         "options above")
            ->type_name("FILE");
    addTableOptions(*calc, options.tables);
    // The file records the mains; tables given with it are checked against the core it records.
    for (const char* name : {"--primary", "--secondary", "--core", "--flux", "--current-density",
                             "--interleave", "--frequency", "--loss-number"})
        design->excludes(calc->get_option(name));
    calc->add_option("--format", options.format,
                     "text (default), json, or the winding window as svg, pdf or png")
        ->type_name("text|json|svg|pdf|png");
    addPictureOutputOption(*calc, options.pictures);
    addPictureBesideOption(*calc, options.pictures);
}

int runCalc(const CalcOptions& options, std::ostream& out, std::ostream& err) {
    const auto pictureFormat = pictureFormatNamed(options.format);
    if (options.format != "text" && options.format != "json" && !pictureFormat) {
        err << "trafoc calc: --format: expected text, json, svg, pdf or png, got "
            << quotedText(options.format) << '\n';
        return kStatusUsage;
    }
    if (const std::string problem = pictureOptionsProblem(options.format, options.pictures);
        !problem.empty()) {
        err << "trafoc calc: " << problem << '\n';
        return kStatusUsage;
    }
    auto read = entriesFromOptions(options);
    if (auto* error = std::get_if<std::string>(&read)) {
        err << "trafoc calc: " << *error << '\n';
        return kStatusUsage;
    }
    const DesignEntries& entries = std::get<CalcEntries>(read).entries;
    const std::optional<CoreTaking>& taking = std::get<CalcEntries>(read).taking;
    const std::string where = choicesWhere(entries.choices);
    const Evaluation e = evaluateDesign(entries.request, entries.choices, entries.tables.tables);
    if (pictureFormat)
        return runWindowPicture(entries, e, *pictureFormat, options.pictures.output, out, err);
    if (options.format == "json") {
        auto document = designDocument(entries, e);
        if (taking) document["coreChoice"] = coreTakingDocument(*taking, where);
        out << document.dump(2) << '\n';
    } else if (e.fits()) {
        if (taking) out << coreTakingText(*taking, where) << "\n\n";
        writeDesignText(out, entries, e);
    } else {
        err << "trafoc calc: " << refusalMessage(entries, e);
        if (taking && taking->reason == CoreReason::NoneFits)
            err << "; no larger core fits either (--core auto)";
        err << '\n';
    }
    out.flush();
    if (!out) {
        err << "trafoc calc: cannot write the output\n";
        return kStatusOutputFailed;
    }
    if (!options.pictures.picture.empty()) {
        if (const std::string failure =
                writeWindowBeside(entries, e, options.pictures.picture, out);
            !failure.empty()) {
            err << "trafoc calc: " << failure << '\n';
            if (hasWindowPicture(e)) return kStatusOutputFailed;
        }
    }
    return e.fits() ? kStatusFits : kStatusRefused;
}

}  // namespace trafoc
