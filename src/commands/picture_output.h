#pragma once
// The pictures of calc, search and sweep written out: SVG by trafoc itself, PDF and PNG by the
// trafoc-render helper from the drawing's text form. Every file appears whole or not at all.

#include <CLI/CLI.hpp>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/command_result.h"
#include "render/drawing.h"

namespace CLI {
class App;
}

namespace trafoc {

enum class PictureFormat { Svg, Pdf, Png };

// A message for the user, one line without the command's name.
struct CommandMessage {
    std::string text;
};

// "svg", "pdf", "png".
std::optional<PictureFormat> pictureFormatNamed(std::string_view name);
// From a file name's ending (.svg, .pdf, .png; any case).
std::optional<PictureFormat> pictureFormatOfFile(std::string_view path);

// -o FILE (the output of the command: the picture of --format svg|pdf|png, or the text, JSON or
// CSV, written whole) and, where the command has one, --picture FILE (a picture beside the text
// or JSON output, its format from the name).
struct PictureOptions {
    std::string output;   // -o FILE; empty: standard output (SVG only)
    std::string picture;  // --picture FILE
};
void addPictureOutputOption(CLI::App& command, PictureOptions& options);
void addPictureBesideOption(CLI::App& command, PictureOptions& options);

// The format a command writes: --format when given (`given` not empty), else the one the name of
// -o FILE asks for (.svg, .pdf, .png, .json, .csv, any case; .pdf and .png the picture), else
// `fallback`. A name that asks for a format the command lacks (`formats`) is a one-line message.
std::variant<std::string, CommandMessage> chosenFormat(
    std::string_view given, const PictureOptions& options, std::string_view fallback,
    std::initializer_list<std::string_view> formats);

// Runs `write` on the command's output: for a format that is no picture and -o FILE (not "-"),
// into a buffer written as FILE's whole content once `write` is done (a file appears whole or
// not at all); otherwise on `out`. The result of `write`, or kStatusOutputFailed with the
// reason when FILE cannot be written.
CommandResult writeCommandOutput(std::string_view format, const PictureOptions& options,
                                 std::ostream& out,
                                 const std::function<CommandResult(std::ostream&)>& write);

// Writes the picture into `path` ("-" or empty: `out`, SVG only). "" when done, else the
// one-line message (without the command's name).
std::string writePicture(const Drawing& drawing, PictureFormat format, const std::string& path,
                         std::ostream& out);

// Drawings as the pages of one PDF document in `path` (by the render helper): "" when done,
// else the one-line message.
std::string writePicturePages(const std::vector<Drawing>& pages, const std::string& path);

}  // namespace trafoc

namespace trafoc {

struct DesignEntries;
struct Evaluation;

// What is wrong with -o and --picture for this --format ("" when nothing): -o belongs to the
// picture formats, --picture to the others and needs a name that tells its format.
std::string pictureOptionsProblem(std::string_view format, const PictureOptions& options);

// calc --format svg|pdf|png: the winding window of the design into `path` (or `out`); a
// design refused before the window check has none. The refusal of a design that is drawn
// (a window too small) is calc's message. calc's result.
CommandResult writeWindowPicture(const DesignEntries& entries, const Evaluation& e,
                                 PictureFormat format, const std::string& path, std::ostream& out);

// calc --picture FILE, after the text or JSON: "" when written, else the message (also when
// the design has no window to draw).
std::string writeWindowBeside(const DesignEntries& entries, const Evaluation& e,
                              const std::string& path, std::ostream& out);

}  // namespace trafoc
