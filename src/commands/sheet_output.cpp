/*
 * Takes the design sheet from command-line text to written document. Registration binds the three
 * texts to SheetOptions, sheetOptionsProblem checks them against the format and the output name,
 * and writeDesignSheet turns them into SheetSettings and writes HTML or PDF. The writer relies on
 * that check: it reports no unknown language, paper or file ending, but takes English, A4 or HTML
 * instead.
 */
#include "commands/sheet_output.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <ostream>

#include "commands/exit_status.h"
#include "commands/picture_output.h"
#include "console/message_text.h"
#include "documents/design_text.h"
#include "documents/spice_model.h"
#include "pictures/design_sheet.h"
#include "platform/file_output.h"

namespace trafoc {

namespace {

// Ignores ASCII case in `name` only, so `end` must be given in lower case: "A.PDF" ends with
// ".pdf". A name that is nothing but the ending is refused, since ".pdf" leaves no file name
// before it.
bool endsWith(const std::string& name, std::string_view end) {
    if (name.size() <= end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = name[name.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// The local date the sheet is made on, as YYYY-MM-DD.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // When the local time can't be had, `text` stays empty and the sheet gets an empty date
    // instead of an error.
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

void addSheetOptions(CLI::App& command, SheetOptions& options) {
    command
        .add_option("--title", options.title, "the design sheet's title (default: the voltages)")
        ->type_name("TEXT");
    command.add_option("--language", options.language, "the design sheet in en (default) or cs")
        ->type_name("en|cs");
    command
        .add_option("--paper", options.paper, "the design sheet's paper: a4 (default) or letter")
        ->type_name("a4|letter");
}

// Returns the first problem found, so the order of the tests decides which message the user sees.
std::string sheetOptionsProblem(const std::string& format, const SheetOptions& options,
                                const PictureOptions& pictures) {
    const std::string& output = pictures.output;
    if (format != "sheet") {
        // An option counts as given when it differs from its default, so `--language en` beside
        // another format passes.
        if (!options.title.empty() || options.language != "en" || options.paper != "a4")
            return "--title, --language and --paper are for --format sheet";
        return "";
    }
    if (options.language != "en" && options.language != "cs")
        return "--language: expected en or cs, got " + quotedText(options.language);
    if (options.paper != "a4" && options.paper != "letter")
        return "--paper: expected a4 or letter, got " + quotedText(options.paper);
    // The limit counts bytes, not letters: in UTF-8 an accented Czech letter takes two.
    if (options.title.size() > kMostTextBytes)
        return "--title: at most " + std::to_string(kMostTextBytes) + " bytes";
    for (std::size_t i = 0; i < options.title.size(); ++i) {
        // Without the unsigned cast, a platform with signed char would see the bytes of accented
        // letters as negative, below 0x20, and refuse them.
        const auto c = static_cast<unsigned char>(options.title[i]);
        // The control characters U+0080 to U+009F are two bytes in UTF-8, 0xc2 and then 0x80 to
        // 0x9f. So c2 85 is refused, while c2 a0, the no-break space, passes. The length test
        // keeps a final 0xc2 from reading past the end.
        const bool c1 = c == 0xc2 && i + 1 < options.title.size() &&
                        static_cast<unsigned char>(options.title[i + 1]) < 0xa0;
        if (c < 0x20 || c == 0x7f || c1) return "--title: no control characters";
    }
    if (!pictures.picture.empty())
        return "--picture: beside --format text or json; the sheet holds the window";
    if (output.empty() || output == "-") return "";  // the HTML on standard output
    if (!endsWith(output, ".html") && !endsWith(output, ".htm") && !endsWith(output, ".pdf"))
        return "--format sheet: the name must end in .html or .pdf, got " + quotedText(output);
    return "";
}

CommandResult writeDesignSheet(const DesignEntries& entries, const Evaluation& e,
                               const SheetOptions& options, const std::string& path,
                               std::ostream& out) {
    // Refused before the output is touched, so an existing file at `path` stays as it was.
    if (!e.fits()) return {kStatusRefused, "no design sheet: " + refusalMessage(entries, e)};
    SheetSettings settings;
    settings.title = options.title;
    settings.language = options.language == "cs" ? SheetLanguage::Czech : SheetLanguage::English;
    settings.paper = options.paper == "letter" ? Paper::Letter : Paper::A4;
    settings.date = today();
    settings.version = TRAFOC_VERSION;
    const CircuitValues values(entries);
    // The circuit model's page: the subcircuit, or why the design has none.
    const auto circuit = spiceCircuit(values, SpiceTemperature::Working);
    // A design without a circuit model still gets its sheet. Only the lead-in follows the sheet's
    // language; spiceCircuit isn't told the language, so its reason is added as it comes.
    if (const auto* model = std::get_if<SpiceCircuit>(&circuit))
        settings.spice = spiceModelText(values, *model, defaultSpiceName(values), TRAFOC_VERSION);
    else
        settings.spice = (settings.language == SheetLanguage::Czech ? "Náhradní obvod není: "
                                                                    : "No circuit model: ") +
                         std::get<std::string>(circuit);
    const DesignSheet sheet = designSheet(entries, e, *values.working, settings);
    const bool pdf = endsWith(path, ".pdf");
    std::string failure;
    if (path.empty() || path == "-") {
        out << sheetHtml(sheet);
        // Flushed before the test, because a failed write may show in the stream's state only once
        // its buffer is emptied.
        out.flush();
        if (!out) failure = "cannot write the output";
    } else {
        failure = pdf ? writePicturePages(sheetPages(sheet), path)
                      : writeWholeFile(path, sheetHtml(sheet));
        // The HTML writer's failure gets the path put before it here; the PDF writer's message is
        // passed on unchanged.
        if (!failure.empty() && !pdf) failure = quotedText(path) + ": " + failure;
    }
    if (!failure.empty()) return {kStatusOutputFailed, failure};
    return {kStatusFits, ""};
}

}  // namespace trafoc
