/*
 * Settles which format a command writes, and puts its text or drawing into a file or onto the
 * given stream. The format comes first, from chosenFormat, because writeCommandOutput and
 * pictureOptionsProblem both decide by it. Text formats with a file name are buffered by
 * writeCommandOutput, while picture formats pass straight through it, since writePicture deals
 * with the path itself. SVG is produced in this process; PDF and PNG travel as serialised drawings
 * through a temporary file to the render helper. The writers that return a string give an empty
 * one for success.
 */
#include "commands/picture_output.h"

#include <CLI/CLI.hpp>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "commands/exit_status.h"
#include "console/message_text.h"
#include "documents/command_values.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "pictures/window_picture.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "platform/helper_runner.h"
#include "platform/temporary_file.h"
#include "render/svg_writer.h"

namespace trafoc {

namespace {

// Changes the ASCII letters A to Z alone, whatever the locale; other bytes, such as those of a
// UTF-8 name, stay as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text into `path` whole or not at all.
std::string writeWhole(const std::string& path, std::string_view text) {
    const std::string reason = writeWholeFile(path, text);
    return reason.empty() ? "" : quotedText(path) + ": " + reason;
}

// PDF and PNG: the drawings' text form (one drawing, or the pages of a PDF) in a temporary
// file, rendered by the helper into `path`.
std::string renderThroughHelper(const std::string& drawings, PictureFormat format,
                                const std::string& path) {
    const auto helper = findHelper(kRenderHelperName);
    if (!helper) return missingHelperMessage(kRenderHelperName, "needed for PDF and PNG");
    TemporaryFile input;
    // The first step that fails leaves its error number in `error` and the later ones are skipped,
    // so the message tells the original cause.
    int error = input.create("trafoc-picture.");
    if (error == 0) error = writeAll(input.fd(), drawings);
    // Closed before the helper starts, so that an error reported at closing stops the rendering;
    // `input` itself stays in scope while the helper runs, because the helper gets just its path.
    if (error == 0) error = input.close();
    if (error != 0) return std::string("a temporary file: ") + std::strerror(error);
    const std::vector<std::string> arguments{
        "--picture", input.path(), "-o",
        path,        "--format",   format == PictureFormat::Pdf ? "pdf" : "png"};
    return runHelper(*helper, arguments);
}

}  // namespace

std::optional<PictureFormat> pictureFormatNamed(std::string_view name) {
    if (name == "svg") return PictureFormat::Svg;
    if (name == "pdf") return PictureFormat::Pdf;
    if (name == "png") return PictureFormat::Png;
    return std::nullopt;
}

std::optional<PictureFormat> pictureFormatOfFile(std::string_view path) {
    const std::string name = lower(path);
    const auto endsWith = [&name](std::string_view end) {
        // The name must be longer than the ending: "a.SVG" is a picture, a file called just ".svg"
        // is not.
        return name.size() > end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith(".svg")) return PictureFormat::Svg;
    if (endsWith(".pdf")) return PictureFormat::Pdf;
    if (endsWith(".png")) return PictureFormat::Png;
    return std::nullopt;
}

void addPictureOutputOption(CLI::App& command, PictureOptions& options) {
    command
        .add_option("-o,--output", options.output,
                    "write the output into FILE, whole (default: standard output; PDF and PNG "
                    "need it); without --format its name's ending (.svg, .pdf, .png, .json, "
                    ".csv) chooses the format")
        ->type_name("FILE");
}

std::variant<std::string, CommandMessage> chosenFormat(
    std::string_view given, const PictureOptions& options, std::string_view fallback,
    std::initializer_list<std::string_view> formats) {
    // An explicit --format wins over the file name and is not compared with `formats` here, so the
    // caller has to check it: --format json with -o a.svg gives json.
    if (!given.empty()) return std::string(given);
    const std::string name = lower(options.output);
    // The endings that tell a format, and the format each tells.
    static constexpr std::pair<std::string_view, std::string_view> kEndings[] = {
        {"svg", "svg"},   {"pdf", "pdf"},   {"png", "png"},    {"json", "json"}, {"csv", "csv"},
        {"cir", "spice"}, {"lib", "spice"}, {"html", "sheet"}, {"htm", "sheet"}};
    // An empty name, "-" or an ending outside the table, such as "out.txt", matches no entry and
    // falls through to `fallback`.
    for (const auto& [end, format] : kEndings) {
        const std::string ending = "." + std::string(end);
        if (name.size() <= ending.size() ||
            name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        // A known ending counts if the command writes its format. With formats text, json, csv and
        // svg, "x.CSV" gives csv, while "x.cir" stands for spice and gets the message ending in
        // "--format text|json|csv|svg".
        for (std::string_view known : formats)
            if (known == format) return std::string(format);
        std::string list;
        for (std::string_view known : formats)
            list += (list.empty() ? "" : "|") + std::string(known);
        return CommandMessage{"-o " + quotedText(options.output) + ": its ending asks for " +
                              std::string(format) + ", which this command does not write; give " +
                              "--format " + list};
    }
    return std::string(fallback);
}

CommandResult writeCommandOutput(std::string_view format, const PictureOptions& options,
                                 std::ostream& out,
                                 const std::function<CommandResult(std::ostream&)>& write) {
    // These cases need no buffer: a picture goes to its path through writePicture, and the rest
    // goes to standard output.
    if (pictureFormatNamed(format) || options.output.empty() || options.output == "-")
        return write(out);
    std::ostringstream buffer;
    CommandResult result = write(buffer);
    // Nothing written (a wrong command line, a design refused without text): no file either.
    if (buffer.str().empty()) return result;
    // A result that is a refusal still has its text written to the file. If the file fails, that
    // failure replaces the result of `write`.
    if (std::string failure = writeWhole(options.output, buffer.str()); !failure.empty())
        return {kStatusOutputFailed, std::move(failure)};
    return result;
}

void addPictureBesideOption(CLI::App& command, PictureOptions& options) {
    command
        .add_option("--picture", options.picture,
                    "also draw the winding window into FILE (.svg, .pdf or .png)")
        ->type_name("FILE");
}

std::string writePicture(const Drawing& drawing, PictureFormat format, const std::string& path,
                         std::ostream& out) {
    const bool toOutput = path.empty() || path == "-";
    if (format == PictureFormat::Svg) {
        const std::string svg = svgDocument(drawing);
        if (toOutput) {
            out << svg;
            // Flushed before the stream is tested, since a full device may show up only when the
            // buffered bytes are really written.
            out.flush();
            return out ? "" : "cannot write the output";
        }
        return writeWhole(path, svg);
    }
    if (toOutput) return "PDF and PNG pictures need a file: -o FILE";
    return renderThroughHelper(serialiseDrawing(drawing), format, path);
}

// Serialises the drawings one after another into a single text, in page order; the format is PDF
// whatever the ending of `path`.
std::string writePicturePages(const std::vector<Drawing>& pages, const std::string& path) {
    std::string text;
    for (const Drawing& page : pages) text += serialiseDrawing(page);
    return renderThroughHelper(text, PictureFormat::Pdf, path);
}

std::string pictureOptionsProblem(std::string_view format, const PictureOptions& options) {
    // Tells picture formats from text formats; each check below depends on which of the two it is.
    const bool picture = pictureFormatNamed(format).has_value();
    if (picture && !options.picture.empty())
        return "--picture: beside --format text or json; with a picture format use -o FILE";
    if (!options.picture.empty() && !pictureFormatOfFile(options.picture))
        return "--picture: the name must end in .svg, .pdf or .png, got " +
               quotedText(options.picture);
    // SVG is exempt, being text that may go to standard output; "--format png" with no -o, or with
    // "-o -", is turned down here before anything is drawn.
    if (picture && format != "svg" && (options.output.empty() || options.output == "-"))
        return "--format " + std::string(format) + ": needs -o FILE";
    return "";
}

CommandResult writeWindowPicture(const DesignEntries& entries, const Evaluation& e,
                                 PictureFormat format, const std::string& path, std::ostream& out) {
    // Checked before drawing, because a design refused early has no window; nothing is written
    // then and the refusal is the message.
    if (!hasWindowPicture(e))
        return {kStatusRefused, "no winding window to draw: " + refusalMessage(entries, e)};
    if (std::string failure = writePicture(windowPicture(entries, e), format, path, out);
        !failure.empty())
        return {kStatusOutputFailed, std::move(failure)};
    // Reached once the picture is written: a design that was drawn but does not fit still ends
    // with the refused status, so the caller gets both the picture and the reason.
    if (e.fits()) return {kStatusFits, ""};
    return {kStatusRefused, refusalMessage(entries, e)};
}

std::string writeWindowBeside(const DesignEntries& entries, const Evaluation& e,
                              const std::string& path, std::ostream& out) {
    if (!hasWindowPicture(e))
        return "--picture: no winding window to draw (the design is refused before the window "
               "check)";
    // The format is dereferenced without a test, so `path` must already have passed
    // pictureOptionsProblem. Such a name ends in .svg, .pdf or .png and is never "-", so the
    // picture does not go to `out`.
    return writePicture(windowPicture(entries, e), *pictureFormatOfFile(path), path, out);
}

}  // namespace trafoc
