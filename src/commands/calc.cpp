/*
 * Turns the options of one calc run, or a design file given instead, into design entries,
 * evaluates them once and writes the outcome as text, JSON or a picture of the winding window.
 * addCalcCommand binds the options to the caller's CalcOptions, which must therefore outlive the
 * parsing; runCalc then checks the format and picture options, reads the entries and evaluates
 * them. The readers hand back either a value or a message, and runCalc prints that message with
 * its prefix and picks the exit status.
 */
#include "commands/calc.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/design_file.h"
#include "commands/design_text.h"
#include "commands/exit_status.h"
#include "commands/window_picture.h"

namespace trafoc {

namespace {

// A design file replaces the single options whole, nothing is merged. Without one, the first
// option refused ends the reading with its message.
Read<DesignEntries> entriesFromOptions(const CalcOptions& options) {
    if (!options.design.empty()) return loadDesignFile(options.design);
    DesignEntries entries;
    auto request = readRequest(options.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    entries.request = std::get<DesignRequest>(request);

    // The windings are read before the core because readCore is given the request they produce.
    auto core = readCore(options.core, entries.request);
    if (auto* error = std::get_if<std::string>(&core)) return *error;
    entries.choices.coreNumber = std::get<double>(core);

    if (auto refused = readDensities(&options.flux, "(or give --design)", &options.currentDensity,
                                     entries.choices))
        return *refused;
    auto interleave = readInterleaving("--interleave", options.interleave, false);
    if (auto* error = std::get_if<std::string>(&interleave)) return *error;
    entries.choices.interleaved = std::get<Interleaving>(interleave) == Interleaving::Yes;
    return entries;
}

}  // namespace

void addCalcCommand(CLI::App& app, CalcOptions& options) {
    CLI::App* calc = app.add_subcommand("calc", "Evaluate one design, nothing interactive");
    addWindingOptions(*calc, options.windings);
    calc->add_option("--core", options.core,
                     "core number 1 to 36, or auto: the core the table marks for the power "
                     "(default auto)")
        ->type_name("N|auto");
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
    // get_option throws for a name that is not declared, so this loop has to stay after the calls
    // that declare these options.
    for (const char* name :
         {"--primary", "--secondary", "--core", "--flux", "--current-density", "--interleave"})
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
    // Both option checks come before the design is read, so a wrong combination is reported
    // without opening the design file or consuming standard input.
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
    const DesignEntries& entries = std::get<DesignEntries>(read);
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    // A picture format takes over the whole output: the status is the one runWindowPicture
    // returns, and the picture step further down is not reached.
    if (pictureFormat)
        return runWindowPicture(entries, e, *pictureFormat, options.pictures.output, out, err);
    // JSON is written for a refused design too; as text, a refusal goes to err and out stays
    // empty.
    if (options.format == "json") {
        out << designDocument(entries, e).dump(2) << '\n';
    } else if (e.fits()) {
        writeDesignText(out, entries, e);
    } else {
        err << "trafoc calc: " << refusalMessage(entries, e) << '\n';
    }
    // Flushing first makes a failed write show in the stream's state; otherwise buffered text
    // could still be lost after the check.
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
            // A failed picture turns into an output failure only when the evaluation has a picture
            // to draw; otherwise the message is printed and the design's own status stands.
            if (hasWindowPicture(e)) return kStatusOutputFailed;
        }
    }
    return e.fits() ? kStatusFits : kStatusRefused;
}

}  // namespace trafoc
