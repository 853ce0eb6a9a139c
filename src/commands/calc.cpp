#include "commands/calc.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/core_answer.h"
#include "commands/design_file.h"
#include "commands/design_text.h"
#include "commands/exit_status.h"

namespace trafoc {

namespace {

// The entries, and with --core auto the core taken for them.
struct CalcEntries {
    DesignEntries entries;
    std::optional<CoreTaking> taking;
};

Read<CalcEntries> entriesFromOptions(const CalcOptions& options) {
    if (!options.design.empty()) {
        auto file = loadDesignFile(options.design);
        if (auto* error = std::get_if<std::string>(&file)) return *error;
        return CalcEntries{std::get<DesignEntries>(file), std::nullopt};
    }
    DesignEntries entries;
    auto request = readRequest(options.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    entries.request = std::get<DesignRequest>(request);

    auto core = readCore(options.core, entries.request);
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
        taking = takeFittingCore(entries.request, entries.choices);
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
    for (const char* name :
         {"--primary", "--secondary", "--core", "--flux", "--current-density", "--interleave"})
        design->excludes(calc->get_option(name));
    calc->add_option("--format", options.format, "text (default) or json")->type_name("text|json");
}

int runCalc(const CalcOptions& options, std::ostream& out, std::ostream& err) {
    if (options.format != "text" && options.format != "json") {
        err << "trafoc calc: --format: expected text or json, got " << quotedText(options.format)
            << '\n';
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
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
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
    return e.fits() ? kStatusFits : kStatusRefused;
}

}  // namespace trafoc
