/*
 * Turns the options of one calc run, or a design file, into entries, evaluates them and writes the
 * result in the chosen format. runCalc settles the format and passes runCalcOn to
 * writeCommandOutput. runCalcOn refuses wrong combinations of options first, then has
 * entriesFromOptions read the values, and hands the design to the writer of the format. Messages
 * for a wrong option come back in the CommandResult, while the text form tells a design that does
 * not fit through the voice.
 */
#include "commands/calc.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "commands/circuit_export.h"
#include "commands/document_files.h"
#include "commands/exit_status.h"
#include "documents/core_answer.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "documents/working_text.h"
#include "pictures/window_picture.h"

namespace trafoc {

namespace {

// The entries, and with --core auto the core taken for them.
struct CalcEntries {
    DesignEntries entries;
    // Empty when the core was given by number or as suggested; the output then says nothing about
    // how it was chosen.
    std::optional<CoreTaking> taking;
};

// Each reader gives a value or a message, and the first message ends the reading. The tables come
// first because the design file and the core are both read against them.
Read<CalcEntries> entriesFromOptions(const CalcOptions& options) {
    auto tables = readTableOptions(options.tables);
    if (auto* error = std::get_if<std::string>(&tables)) return *error;
    if (!options.design.empty()) {
        auto file = loadDesignFile(options.design, options.input, std::get<TableSource>(tables));
        if (auto* error = std::get_if<std::string>(&file)) return *error;
        const DesignEntries& read = std::get<DesignEntries>(file);
        // A file that leaves the core to the program is told which core it took, and why.
        std::optional<CoreTaking> taking;
        // The taking made here is only for the report: unlike the --core auto path below, the core
        // number in the entries stays as loadDesignFile returned it.
        if (read.autoCore)
            taking = takeFittingCore(read.request, read.choices, read.tables.tables,
                                     withinTemperatureLimit(read.working));
        return CalcEntries{read, taking};
    }
    DesignEntries entries;
    entries.tables = std::get<TableSource>(tables);
    auto request = readRequest(options.windings);
    if (auto* error = std::get_if<std::string>(&request)) return *error;
    entries.request = std::get<DesignRequest>(request);
    // Has to follow the assignment of the whole request, which would overwrite the mains set here.
    if (auto refused = readMains(options.tables, entries.request)) return *refused;
    auto working = readWorkingConditions(options.working);
    if (auto* error = std::get_if<std::string>(&working)) return *error;
    entries.working = std::get<WorkingConditions>(working);

    auto core = readCore(options.core, entries.request, entries.tables.tables);
    if (auto* error = std::get_if<std::string>(&core)) return *error;
    // For --core auto this number is provisional; the taking below replaces it.
    entries.choices.coreNumber = std::get<double>(core);

    if (auto refused = readDensities(&options.flux, "(or give --design)", &options.currentDensity,
                                     entries.choices))
        return *refused;
    auto interleave = readInterleaving("--interleave", options.interleave, false);
    if (auto* error = std::get_if<std::string>(&interleave)) return *error;
    entries.choices.interleaved = std::get<Interleaving>(interleave) == Interleaving::Yes;
    std::optional<CoreTaking> taking;
    if (options.core == "auto") {
        // Runs last because it needs the windings, the densities, the interleaving and the
        // temperature limit, all read above. The core taken is stored even when none fits, so that
        // the evaluation and its refusal have a core to work on.
        taking = takeFittingCore(entries.request, entries.choices, entries.tables.tables,
                                 withinTemperatureLimit(entries.working));
        entries.choices.coreNumber = taking->taken;
    }
    return CalcEntries{entries, taking};
}

}  // namespace

// CLI11 keeps references to the fields of options and fills them during the parse, so options has
// to live at least until the parse is done. The values stay texts here; runCalcOn and the readers
// it calls check them.
void addCalcCommand(CLI::App& app, CalcOptions& options) {
    CLI::App* calc = app.add_subcommand("calc", "Evaluate one design, nothing interactive");
    addWindingOptions(*calc, options.windings);
    calc->add_option("--core", options.core,
                     "core number 1 to 36; auto: the core the table suggests for the power, "
                     "else the next larger core that fits, each within the temperature limit "
                     "where a core is (default); suggested: the core the table suggests, "
                     "fitting or not")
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
    // The loop below looks options up by name, and CLI11 throws for a name that is not registered,
    // so the options it lists have to be added before it.
    addTableOptions(*calc, options.tables);
    addWorkingOptions(*calc, options.working,
                      "a working temperature above it is a warning (and --core auto passes over "
                      "a core that runs above it)");
    // The file records the mains; tables given with it are checked against the core it records.
    for (const char* name : {"--primary", "--secondary", "--core", "--flux", "--current-density",
                             "--interleave", "--frequency", "--loss-number", "--ambient",
                             "--thermal-class", "--max-temperature", "--mains-tolerance"})
        design->excludes(calc->get_option(name));
    calc->add_option("--format", options.format,
                     "text (default), json, the winding window as svg, pdf or png, or the "
                     "transformer as a SPICE subcircuit (spice) or a MAS document (mas), or the "
                     "design sheet (sheet, -o FILE.html or FILE.pdf)")
        ->type_name("FORMAT");
    calc->add_option("--spice-temperature", options.spiceTemperature,
                     "the winding resistances of the SPICE model: at the working temperature "
                     "(default) or cold (20 C)")
        ->type_name("working|cold");
    calc->add_option("--spice-name", options.spiceName,
                     "the name of the SPICE subcircuit (default: from the core and the voltages)")
        ->type_name("NAME");
    addPictureOutputOption(*calc, options.pictures);
    addPictureBesideOption(*calc, options.pictures);
    addSheetOptions(*calc, options.sheet);
}

namespace {

CommandResult runCalcOn(const CalcOptions& options, std::ostream& out, const CommandVoice& voice) {
    // Empty for a format that is not a picture, so it also serves as a condition below.
    const auto pictureFormat = pictureFormatNamed(options.format);
    const bool circuit = isCircuitFormat(options.format);
    const bool sheet = options.format == "sheet";
    if (options.format != "text" && options.format != "json" && !pictureFormat && !circuit &&
        !sheet)
        return {kStatusUsage,
                "--format: expected text, json, svg, pdf, png, spice, mas or sheet, "
                "got " +
                    quotedText(options.format)};
    const CircuitExportOptions exportOptions{options.format, options.spiceTemperature,
                                             options.spiceName, options.pictures.output};
    // From here to the return each check runs only while problem is empty, so the first problem is
    // the one told. All of them come before the entries are read, so a wrong combination is
    // refused without touching a design file or the standard input.
    std::string problem = circuitOptionsProblem(exportOptions);
    if (problem.empty() && circuit && !options.pictures.picture.empty())
        problem = "--picture: beside --format text or json";
    // For other formats empty picture options are passed, so that -o with svg, say, is not judged
    // by the rules of the sheet.
    if (problem.empty())
        problem = sheetOptionsProblem(options.format, options.sheet,
                                      sheet ? options.pictures : PictureOptions{});
    if (problem.empty() && !circuit && !sheet)
        problem = pictureOptionsProblem(options.format, options.pictures);
    if (!problem.empty()) return {kStatusUsage, std::move(problem)};
    auto read = entriesFromOptions(options);
    if (auto* error = std::get_if<std::string>(&read)) return {kStatusUsage, std::move(*error)};
    const DesignEntries& entries = std::get<CalcEntries>(read).entries;
    // Returns before the evaluation: the circuit export gets the entries alone, and how the core
    // was taken is not told.
    if (circuit) return runCircuitExport(exportOptions, entries, out);
    const std::optional<CoreTaking>& taking = std::get<CalcEntries>(read).taking;
    const std::string where = choicesWhere(entries.choices);
    const Evaluation e = evaluateDesign(entries.request, entries.choices, entries.tables.tables);
    // The design is handed over whether it fits or not; the writer's own result becomes the result
    // of the command.
    if (sheet) return writeDesignSheet(entries, e, options.sheet, options.pictures.output, out);
    if (pictureFormat)
        return writeWindowPicture(entries, e, *pictureFormat, options.pictures.output, out);
    // JSON is written for a design that does not fit too, with nothing told through the voice in
    // this branch; the return at the end still gives kStatusRefused.
    if (options.format == "json") {
        auto document = designDocument(entries, e);
        if (taking) document["coreChoice"] = coreTakingDocument(*taking, where, entries.working);
        out << document.dump(2) << '\n';
    } else if (e.fits()) {
        if (taking) out << coreTakingText(*taking, where, entries.working) << "\n\n";
        writeDesignText(out, entries, e);
        out << workingText(e, computeWorkingFigures(e, entries.working));
    } else {
        const bool noneFits = taking && taking->reason == CoreReason::NoneFits;
        // Goes to the voice and not to out, so out gets no text for a refused design.
        voice.tell(refusalMessage(entries, e) +
                   (noneFits ? "; no larger core fits either (--core auto)" : ""));
    }
    // A failed write may show only when the buffer is emptied, so the flush has to come before the
    // test, and both before a picture is written beside the output.
    out.flush();
    if (!out) return {kStatusOutputFailed, "cannot write the output"};
    if (!options.pictures.picture.empty()) {
        if (std::string failure = writeWindowBeside(entries, e, options.pictures.picture, out);
            !failure.empty()) {
            // When the evaluation has a window picture, failing to write it is an output failure.
            // Without one there was nothing to draw, so the reason is told and the status stays
            // that of the design.
            if (hasWindowPicture(e)) return {kStatusOutputFailed, std::move(failure)};
            voice.tell(failure);
        }
    }
    return {e.fits() ? kStatusFits : kStatusRefused, ""};
}

}  // namespace

CommandResult runCalc(const CalcOptions& given, std::ostream& out, const CommandVoice& voice) {
    // A copy, because the settled format is stored in it and given is const.
    CalcOptions options = given;
    auto format = chosenFormat(given.format, given.pictures, "text",
                               {"text", "json", "svg", "pdf", "png", "spice", "mas", "sheet"});
    if (const auto* message = std::get_if<CommandMessage>(&format))
        return {kStatusUsage, message->text};
    options.format = std::get<std::string>(format);
    // runCalcOn writes to the stream it is handed, which need not be out itself.
    return writeCommandOutput(options.format, options.pictures, out,
                              [&](std::ostream& to) { return runCalcOn(options, to, voice); });
}

}  // namespace trafoc
