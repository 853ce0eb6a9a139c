#pragma once
// A picture as a plain list of shapes: rectangles, lines, polylines and text, each in a colour
// of one palette, on a sheet of a given size. The pictures of a design are built into it and
// its writers (SVG here, PDF and PNG with cairo in trafoc-render) draw exactly what it holds,
// so the three look alike. It knows nothing of transformers.
//
// Units are pixels of an SVG sheet (1/96 inch); x grows to the right, y downwards. A text's
// y is its baseline.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trafoc {

// The colours a picture may use, one palette for every writer.
enum class Ink : std::uint8_t {
    Paper,  // the sheet
    Text,   // titles, labels, axes
    Faint,  // leaders, frames, secondary text
    Grid,   // grid lines of a plot
    Steel,  // a dark grey
    Ivory,  // an off-white
    Blue,   // a strong blue
    Mint,   // a pale green
    Red,    // warnings
    Amber,  // a dark yellow
    Sand,   // a pale yellow
    Mist,   // a pale blue, for shading
    Orange,
    Navy,  // a plotted figure
    // Eight colours that tell things of one kind apart.
    Category0,
    Category1,
    Category2,
    Category3,
    Category4,
    Category5,
    Category6,
    Category7,
};
inline constexpr int kInkCount = static_cast<int>(Ink::Category7) + 1;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

Rgb inkColour(Ink ink);
// "paper", "text", ..., "category0": the name in the serialised form.
std::string_view inkName(Ink ink);
std::optional<Ink> inkNamed(std::string_view name);
// Category colour k, for k from 0 to 7 (nearer ends beyond).
Ink categoryInk(int k);

enum class Anchor : std::uint8_t { Start, Middle, End };

struct Position {
    double x = 0;
    double y = 0;
    bool operator==(const Position&) const = default;
};

// `role` names what a shape stands for ("layer", "reserve", ...): the SVG's class, so that a
// reader of the picture can find its parts. Letters, digits and '-' only; empty for none.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    std::optional<Ink> fill = std::nullopt;
    std::optional<Ink> stroke = std::nullopt;
    double strokeWidth = 1;
    std::string role = {};
    bool operator==(const Rect&) const = default;
};

struct Line {
    Position from = {}, to = {};
    Ink ink = Ink::Text;
    double width = 1;
    bool dashed = false;
    std::string role = {};
    bool operator==(const Line&) const = default;
};

struct Polyline {
    std::vector<Position> points = {};
    Ink ink = Ink::Text;
    double width = 1;
    std::string role = {};
    bool operator==(const Polyline&) const = default;
};

struct Text {
    Position at = {};  // the anchor on the baseline
    std::string text = {};
    double size = 12;  // the font size
    Anchor anchor = Anchor::Start;
    Ink ink = Ink::Text;
    bool bold = false;
    std::string role = {};
    bool operator==(const Text&) const = default;
};

using Shape = std::variant<Rect, Line, Polyline, Text>;

struct Drawing {
    double width = 0;
    double height = 0;
    std::vector<Shape> shapes;  // drawn in order, later over earlier

    void add(Shape shape) { shapes.push_back(std::move(shape)); }
    bool operator==(const Drawing&) const = default;
};

// The one typeface of every writer.
inline constexpr std::string_view kDrawingFontFamily = "DejaVu Sans";

// Limits of a drawing that a writer accepts (and the reader enforces).
inline constexpr double kMostDrawingSide = 8000;     // width and height
inline constexpr double kMostCoordinate = 1e6;       // |x|, |y|
inline constexpr double kMostStrokeWidth = 1000;     //
inline constexpr double kMostTextSize = 1000;        //
inline constexpr std::size_t kMostShapes = 100000;   //
inline constexpr std::size_t kMostPoints = 1000000;  // of all polylines together
inline constexpr std::size_t kMostTextBytes = 1000;  // of one text

// What a writer draws of a drawing is what lies on its sheet: each shape is clipped to the
// sheet, widened by the room its stroke needs, before it is stroked, so that a shape reaching
// far beyond the sheet costs no more than its part on it. The work of what is left is bounded
// (and the reader enforces it): the pieces stroked (segments and dashes), the area inked, in
// sheets, and the bytes of text that may show.
inline constexpr double kMostStrokePieces = 2e6;
inline constexpr double kMostInkedSheets = 16;
inline constexpr std::size_t kMostSheetTextBytes = 1u << 20;

struct DrawingWork {
    double pieces = 0;     // segments, dashes, joins and rectangles, after clipping
    double inkedArea = 0;  // in square units, strokes, fills and text together
    std::size_t textBytes = 0;
};
DrawingWork drawingWork(const Drawing& drawing);
// The line that does the work in one line when there is too much; empty when within limits.
std::string tooMuchWork(const Drawing& drawing);

// The part of the segment from `from` to `to`, stroked `width` wide, that can leave a mark on
// the sheet; nothing when no part can. `offset` is how far along the segment the part begins
// (so that its dashes stay where they were).
struct SegmentPart {
    Position from, to;
    double offset = 0;
};
std::optional<SegmentPart> visiblePart(Position from, Position to, double width,
                                       const Drawing& drawing);
// The pieces of a polyline that can leave a mark on the sheet, each to be stroked on its own
// (the joins left out lie off the sheet).
std::vector<std::vector<Position>> visiblePieces(const Polyline& polyline, const Drawing& drawing);
// The rectangle cut to the sheet widened by the room of its stroke (its edges beyond lie off
// the sheet); nothing when none of it can show.
std::optional<Rect> visibleRect(const Rect& rect, const Drawing& drawing);
// Whether any glyph of the text can reach the sheet (judged by a box that holds any glyph of
// its size: a text wholly off the sheet is not laid out at all).
bool textMayShow(const Text& text, const Drawing& drawing);

// The drawing as text, one shape a line, every number written so that it reads back to the
// same bits:
//   trafoc-drawing 1
//   size W H
//   rect X Y W H FILL STROKE STROKE-WIDTH ROLE
//   line X1 Y1 X2 Y2 INK WIDTH solid|dashed ROLE
//   poly INK WIDTH ROLE N X1 Y1 ... XN YN
//   text X Y SIZE start|middle|end INK normal|bold ROLE TEXT
//   end
// FILL and STROKE are ink names or "-" for none, ROLE "-" for none; TEXT is the rest of the
// line (UTF-8, no control characters).
std::string serialiseDrawing(const Drawing& drawing);

// Reads that text back: the drawing, or a one-line message naming the line and what is wrong.
std::variant<Drawing, std::string> parseDrawing(std::string_view text);

// The pages of a document: one drawing after another in the text form above, each with its
// own end line; at most `mostPages` of them. The message names the page.
inline constexpr std::size_t kMostDrawingPages = 100;
std::variant<std::vector<Drawing>, std::string> parseDrawings(std::string_view text);

// Whether a role is well formed (empty, or letters, digits and '-', at most 40 of them).
bool validRole(std::string_view role);

}  // namespace trafoc
