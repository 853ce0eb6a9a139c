#pragma once
// The pictures of calc, search and sweep written out: SVG by trafoc itself, PDF and PNG by the
// trafoc-render helper from the drawing's text form. Every file appears whole or not at all.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/drawing.h"

namespace CLI {
class App;
}

namespace trafoc {

enum class PictureFormat { Svg, Pdf, Png };

// "svg", "pdf", "png".
std::optional<PictureFormat> pictureFormatNamed(std::string_view name);
// From a file name's ending (.svg, .pdf, .png; any case).
std::optional<PictureFormat> pictureFormatOfFile(std::string_view path);

// -o FILE (the picture of --format svg|pdf|png) and, where the command has one, --picture FILE
// (a picture beside the text or JSON output, its format from the name).
struct PictureOptions {
    std::string output;   // -o FILE; empty: standard output (SVG only)
    std::string picture;  // --picture FILE
};
void addPictureOutputOption(CLI::App& command, PictureOptions& options);
void addPictureBesideOption(CLI::App& command, PictureOptions& options);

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
// (a window too small) is told as calc tells it. The command's exit status.
int runWindowPicture(const DesignEntries& entries, const Evaluation& e, PictureFormat format,
                     const std::string& path, std::ostream& out, std::ostream& err);

// calc --picture FILE, after the text or JSON: "" when written, else the message (also when
// the design has no window to draw).
std::string writeWindowBeside(const DesignEntries& entries, const Evaluation& e,
                              const std::string& path, std::ostream& out);

}  // namespace trafoc
