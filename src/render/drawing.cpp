/*
 * Turns drawings into a line-based text and back, and works out how much of each shape falls on
 * the sheet. Parsing splits the text into lines, hands each to a Reader that checks words one
 * after another, and turns the first fault into a message with its line number. A drawing that
 * parses is then measured by tooMuchWork, which refuses it if painting would cost too much. The
 * measuring uses the same clipping functions as the painter, so both see the same visible parts.
 * The serialiser and the readers must agree on the order of fields, as nothing in the text names
 * them.
 */
#include "render/drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "console/decimal_conversion.h"
#include "console/message_text.h"

namespace trafoc {

namespace {

struct InkEntry {
    std::string_view name;
    Rgb colour;
};

// The row number is the numeric value of the Ink, so the rows must stand in the order of the enum.
// The names are also the colour words of the text format: renaming one makes drawings already
// written with it unreadable.
constexpr std::array<InkEntry, kInkCount> kPalette{{
    {"paper", {0xff, 0xff, 0xff}},     {"text", {0x1a, 0x1a, 0x1a}},
    {"faint", {0x9a, 0x9a, 0x9a}},     {"grid", {0xe4, 0xe4, 0xe4}},
    {"steel", {0x80, 0x84, 0x8a}},     {"ivory", {0xf4, 0xf4, 0xee}},
    {"blue", {0x20, 0x60, 0xc0}},      {"mint", {0xdf, 0xf0, 0xdc}},
    {"red", {0xd6, 0x28, 0x28}},       {"amber", {0xc8, 0x96, 0x32}},
    {"sand", {0xe8, 0xd8, 0xa8}},      {"mist", {0xe2, 0xea, 0xf6}},
    {"orange", {0xe0, 0x70, 0x00}},    {"navy", {0x1f, 0x5f, 0xa8}},
    {"category0", {0x3e, 0x72, 0xb8}}, {"category1", {0x5a, 0x9e, 0x3a}},
    {"category2", {0x80, 0x58, 0xa8}}, {"category3", {0xe0, 0x86, 0x2a}},
    {"category4", {0x2a, 0xa0, 0xb0}}, {"category5", {0xa8, 0x90, 0x10}},
    {"category6", {0x8a, 0x5a, 0x3a}}, {"category7", {0xc8, 0x50, 0x90}},
}};

void appendNumber(std::string& out, double value) {
    std::array<char, 400> buffer{};
    const auto [end, error] = writeShortest(buffer.data(), buffer.data() + buffer.size(), value);
    // If the conversion reports an error, the range is empty and no digits are added.
    out.append(buffer.data(), error == std::errc{} ? end : buffer.data());
}

std::string_view anchorName(Anchor anchor) {
    switch (anchor) {
        case Anchor::Start:
            return "start";
        case Anchor::Middle:
            return "middle";
        case Anchor::End:
            return "end";
    }
    return "start";
}

// An empty role would leave an empty word, which Reader::word refuses, so "-" stands in its place.
// The result may point into `role`, which must outlive it.
std::string_view roleText(const std::string& role) {
    return role.empty() ? std::string_view("-") : std::string_view(role);
}

// The words of one line, split at single blanks.
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}
    // Blanks are not merged: "a  b" gives "a", an empty word and "b". A line that ends in a blank
    // has one more, empty word after it.
    std::optional<std::string_view> next() {
        if (done_) return std::nullopt;
        const std::size_t blank = rest_.find(' ');
        std::string_view word = rest_.substr(0, blank);
        if (blank == std::string_view::npos) {
            done_ = true;
            rest_ = {};
        } else {
            rest_.remove_prefix(blank + 1);
        }
        return word;
    }
    // Everything after the words taken so far.
    std::optional<std::string_view> rest() {
        // Nothing is returned once the last word has been taken; after a blank at the end of the
        // line the rest exists but is empty.
        if (done_) return std::nullopt;
        done_ = true;
        return rest_;
    }
    // True once the last word or the rest has been taken, which is not the same as `rest_` being
    // empty: after a trailing blank one empty word is still to come.
    bool atEnd() const { return done_; }

  private:
    std::string_view rest_;
    bool done_ = false;
};

// Thrown by the reading functions and caught in parseDrawing, which puts the line number in front
// of the message.
struct Failure {
    std::string message;
};

// Checks text byte by byte and decodes each sequence to judge the character itself. Empty text
// passes.
bool validUtf8Text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Control characters are refused here, the tab included.
        if (byte < 0x20 || byte == 0x7f) return false;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        // The leading bits give the length and the first bits of the code. For C3 A9 the length is
        // 2 and the code starts as 3; the second byte makes it 3 * 64 + 0x29 = 0xE9.
        if ((byte & 0xe0) == 0xc0) {
            length = 2;
            code = byte & 0x1fu;
        } else if ((byte & 0xf0) == 0xe0) {
            length = 3;
            code = byte & 0x0fu;
        } else if ((byte & 0xf8) == 0xf0) {
            length = 4;
            code = byte & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(j)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3fu);
        }
        // Overlong forms, surrogates, beyond Unicode and the C1 controls are refused.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the length and holds the smallest code that needs so many bytes. C0
        // 80 decodes to 0, below the 0x80 of two bytes, and is refused.
        if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
            (code >= 0x80 && code < 0xa0) || code == 0xfffe || code == 0xffff)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Takes the words of one line in order and checks each as it is taken; a word that does not fit
// throws Failure. `what` names the field in the message.
class Reader {
  public:
    explicit Reader(std::string_view line) : words_(line) {}

    std::string_view word(const char* what) {
        const auto w = words_.next();
        // A missing word and an empty one are the same fault, so two blanks in a row are refused
        // wherever a word is expected.
        if (!w || w->empty()) throw Failure{std::string("expected ") + what};
        return *w;
    }

    double number(const char* what, double least, double most) {
        const std::string_view w = word(what);
        double value = 0;
        const auto [end, error] = readDecimal(w.data(), w.data() + w.size(), value);
        // The number must use up the whole word; "12x" is refused although it starts with digits.
        if (error != std::errc{} || end != w.data() + w.size() || !std::isfinite(value))
            throw Failure{std::string(what) + ": not a finite number"};
        // Both limits are themselves allowed.
        if (!(value >= least && value <= most)) throw Failure{std::string(what) + ": out of range"};
        return value;
    }

    double coordinate(const char* what) { return number(what, -kMostCoordinate, kMostCoordinate); }

    Ink ink(const char* what) {
        const std::string_view w = word(what);
        const auto ink = inkNamed(w);
        if (!ink) throw Failure{std::string(what) + ": no such colour"};
        return *ink;
    }

    std::optional<Ink> optionalInk(const char* what) {
        const std::string_view w = word(what);
        // "-" means no paint at all, which differs from an ink with the colour of the sheet.
        if (w == "-") return std::nullopt;
        const auto ink = inkNamed(w);
        if (!ink) throw Failure{std::string(what) + ": no such colour"};
        return ink;
    }

    std::string role() {
        const std::string_view w = word("a role");
        if (w == "-") return {};
        if (!validRole(w)) throw Failure{"role: letters, digits and '-' only, at most 40"};
        return std::string(w);
    }

    // Read as a number first, so the range is already checked when the value is turned into a
    // size; 2.5 is refused rather than cut to 2.
    std::size_t count(const char* what, std::size_t most) {
        const double value = number(what, 0, static_cast<double>(most));
        if (value != std::floor(value)) throw Failure{std::string(what) + ": not a whole number"};
        return static_cast<std::size_t>(value);
    }

    std::string_view rest() {
        const auto r = words_.rest();
        // A line that stops after its last word gives an empty text, not a fault.
        return r ? *r : std::string_view{};
    }

    void end() {
        // Even a single blank at the end of the line counts as one more word.
        if (!words_.atEnd()) throw Failure{"more words than the shape has"};
    }

  private:
    Words words_;
};

// The order of these reads is the file format and must match what serialiseDrawing writes for a
// rectangle; the same holds for the three readers below.
Rect readRect(Reader& r) {
    Rect s;
    s.x = r.coordinate("x");
    s.y = r.coordinate("y");
    s.width = r.number("width", 0, kMostCoordinate);
    s.height = r.number("height", 0, kMostCoordinate);
    s.fill = r.optionalInk("fill");
    s.stroke = r.optionalInk("stroke");
    s.strokeWidth = r.number("stroke width", 0, kMostStrokeWidth);
    s.role = r.role();
    r.end();
    return s;
}

Line readLine(Reader& r) {
    Line s;
    s.from.x = r.coordinate("x1");
    s.from.y = r.coordinate("y1");
    s.to.x = r.coordinate("x2");
    s.to.y = r.coordinate("y2");
    s.ink = r.ink("colour");
    s.width = r.number("width", 0, kMostStrokeWidth);
    const std::string_view dash = r.word("solid or dashed");
    if (dash != "solid" && dash != "dashed") throw Failure{"expected solid or dashed"};
    s.dashed = dash == "dashed";
    s.role = r.role();
    r.end();
    return s;
}

// `points`: the points of the drawing so far, which may not grow beyond kMostPoints.
Polyline readPolyline(Reader& r, std::size_t& points) {
    Polyline s;
    s.ink = r.ink("colour");
    s.width = r.number("width", 0, kMostStrokeWidth);
    s.role = r.role();
    // `points` never exceeds kMostPoints, since each count is limited to what is left, so the
    // subtraction cannot wrap. The limit also bounds the memory reserved below before a single
    // coordinate has been read.
    const std::size_t n = r.count("point count", kMostPoints - points);
    points += n;
    s.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = r.coordinate("x");
        s.points.push_back({x, r.coordinate("y")});
    }
    r.end();
    return s;
}

Text readText(Reader& r) {
    Text s;
    s.at.x = r.coordinate("x");
    s.at.y = r.coordinate("y");
    s.size = r.number("size", 0.1, kMostTextSize);
    const std::string_view anchor = r.word("an anchor");
    if (anchor == "start") {
        s.anchor = Anchor::Start;
    } else if (anchor == "middle") {
        s.anchor = Anchor::Middle;
    } else if (anchor == "end") {
        s.anchor = Anchor::End;
    } else {
        throw Failure{"expected start, middle or end"};
    }
    s.ink = r.ink("colour");
    const std::string_view weight = r.word("normal or bold");
    if (weight != "normal" && weight != "bold") throw Failure{"expected normal or bold"};
    s.bold = weight == "bold";
    s.role = r.role();
    // The text comes last because it may contain blanks, even at its start or end. Taking the rest
    // uses up the line, so end() is not needed.
    const std::string_view rest = r.rest();
    // The limit counts bytes, not characters.
    if (rest.size() > kMostTextBytes)
        throw Failure{"text longer than " + std::to_string(kMostTextBytes) + " bytes"};
    if (!validUtf8Text(rest)) throw Failure{"text: not UTF-8 without control characters"};
    s.text = std::string(rest);
    return s;
}

// The shape a line of `kind` describes, the rest of its words in `r`.
Shape readShape(std::string_view kind, Reader& r, std::size_t& points) {
    if (kind == "rect") return readRect(r);
    if (kind == "line") return readLine(r);
    if (kind == "poly") return readPolyline(r, points);
    if (kind == "text") return readText(r);
    // Kinds are compared exactly, so "Rect" is unknown too.
    throw Failure{"unknown shape"};
}

}  // namespace

Rgb inkColour(Ink ink) { return kPalette[static_cast<std::size_t>(ink)].colour; }

std::string_view inkName(Ink ink) { return kPalette[static_cast<std::size_t>(ink)].name; }

std::optional<Ink> inkNamed(std::string_view name) {
    // The position in the palette becomes the Ink, the reverse of inkName. The comparison is
    // exact, including case.
    for (std::size_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i].name == name) return static_cast<Ink>(i);
    return std::nullopt;
}

Ink categoryInk(int k) {
    // Numbers outside 0 to 7 go to the nearest end: -3 gives the first category and 12 the last.
    // The eight category inks must follow one another in the enum.
    if (k < 0) k = 0;
    if (k > 7) k = 7;
    return static_cast<Ink>(static_cast<int>(Ink::Category0) + k);
}

// An empty role is valid. The ranges are spelled out so that the result does not depend on the
// locale.
bool validRole(std::string_view role) {
    if (role.size() > 40) return false;
    for (char c : role) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Writes the form that parseDrawing reads: the heading, the size, one line for each shape in
// painting order and a closing "end". No limits are checked here.
std::string serialiseDrawing(const Drawing& drawing) {
    std::string out = "trafoc-drawing 1\nsize ";
    appendNumber(out, drawing.width);
    out += ' ';
    appendNumber(out, drawing.height);
    out += '\n';
    const auto space = [&out] { out += ' '; };
    for (const Shape& shape : drawing.shapes) {
        if (const auto* r = std::get_if<Rect>(&shape)) {
            out += "rect ";
            appendNumber(out, r->x);
            space();
            appendNumber(out, r->y);
            space();
            appendNumber(out, r->width);
            space();
            appendNumber(out, r->height);
            space();
            out += r->fill ? inkName(*r->fill) : "-";
            space();
            out += r->stroke ? inkName(*r->stroke) : "-";
            space();
            appendNumber(out, r->strokeWidth);
            space();
            out += roleText(r->role);
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            out += "line ";
            appendNumber(out, l->from.x);
            space();
            appendNumber(out, l->from.y);
            space();
            appendNumber(out, l->to.x);
            space();
            appendNumber(out, l->to.y);
            space();
            out += inkName(l->ink);
            space();
            appendNumber(out, l->width);
            out += l->dashed ? " dashed " : " solid ";
            out += roleText(l->role);
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            out += "poly ";
            out += inkName(p->ink);
            space();
            appendNumber(out, p->width);
            space();
            out += roleText(p->role);
            space();
            // The count precedes the points so that the reader can check it and reserve room
            // before it reads them.
            out += std::to_string(p->points.size());
            for (const Position& point : p->points) {
                space();
                appendNumber(out, point.x);
                space();
                appendNumber(out, point.y);
            }
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            out += "text ";
            appendNumber(out, t->at.x);
            space();
            appendNumber(out, t->at.y);
            space();
            appendNumber(out, t->size);
            space();
            out += anchorName(t->anchor);
            space();
            out += inkName(t->ink);
            out += t->bold ? " bold " : " normal ";
            out += roleText(t->role);
            space();
            // One line of text: a control character (C0, DEL or C1) could not be read back.
            out += withoutControls(t->text);
        }
        out += '\n';
    }
    out += "end\n";
    return out;
}

std::variant<Drawing, std::string> parseDrawing(std::string_view text) {
    Drawing drawing;
    std::size_t lineNumber = 0;
    std::size_t points = 0;
    bool ended = false;
    auto fail = [&lineNumber](const std::string& message) {
        return "line " + std::to_string(lineNumber) + ": " + message;
    };
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // Every line, the last included, must end in a newline, so a text cut off in the middle of
        // a line is not taken for a whole one.
        if (newline == std::string_view::npos) {
            ++lineNumber;
            return fail("the line has no end");
        }
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        ++lineNumber;
        // This refuses an empty line after "end" as well.
        if (ended) return fail("text after the end");
        try {
            Reader r(line);
            if (lineNumber == 1) {
                if (line != "trafoc-drawing 1") throw Failure{"expected trafoc-drawing 1"};
                continue;
            }
            const std::string_view kind = r.word("a shape");
            if (lineNumber == 2) {
                if (kind != "size") throw Failure{"expected size W H"};
                // A side of at least 1 keeps the sheet's area above zero, and tooMuchWork divides
                // by that area.
                drawing.width = r.number("width", 1, kMostDrawingSide);
                drawing.height = r.number("height", 1, kMostDrawingSide);
                r.end();
                continue;
            }
            if (kind == "end") {
                r.end();
                ended = true;
                continue;
            }
            // Checked before the line is read, so the limit itself can be reached but no shape
            // beyond it is parsed.
            if (drawing.shapes.size() >= kMostShapes)
                throw Failure{"more than " + std::to_string(kMostShapes) + " shapes"};
            drawing.add(readShape(kind, r, points));
        } catch (const Failure& failure) {
            return fail(failure.message);
        }
    }
    // Reached with an empty text or with a heading alone.
    if (lineNumber < 2) return std::string("not a drawing: expected trafoc-drawing 1 and its size");
    if (!ended) return fail("the drawing has no end line");
    // The whole drawing is needed for this, so the message carries no line number.
    if (std::string work = tooMuchWork(drawing); !work.empty()) return work;
    return drawing;
}

// Splits the text into pages and gives each to parseDrawing, so each page has its own heading,
// size and limits. One faulty page refuses them all.
std::variant<std::vector<Drawing>, std::string> parseDrawings(std::string_view text) {
    std::vector<Drawing> pages;
    std::size_t start = 0;
    while (start < text.size()) {
        // A page runs to the line after its end line.
        std::size_t stop = start;
        for (;;) {
            const std::size_t line = text.find('\n', stop);
            const std::size_t lineEnd = line == std::string_view::npos ? text.size() : line;
            // Only a line that is exactly "end" closes a page. A text shape cannot be mistaken for
            // it, as its line starts with "text".
            const bool last = text.substr(stop, lineEnd - stop) == "end";
            stop = line == std::string_view::npos ? text.size() : line + 1;
            // When the text runs out without an end line, what is left still becomes a page, and
            // parseDrawing reports what it lacks.
            if (last || stop >= text.size()) break;
        }
        if (pages.size() == kMostDrawingPages)
            return "more than " + std::to_string(kMostDrawingPages) + " pages";
        // Line numbers in a message count from the start of the page, not of the whole text.
        auto page = parseDrawing(text.substr(start, stop - start));
        // The first page's faults read as those of a drawing alone.
        if (auto* error = std::get_if<std::string>(&page))
            return pages.empty() ? *error
                                 : "page " + std::to_string(pages.size() + 1) + ": " + *error;
        pages.push_back(std::move(std::get<Drawing>(page)));
        start = stop;
    }
    if (pages.empty()) return std::string("no drawing");
    return pages;
}

namespace {

struct Box {
    double left, top, right, bottom;
};

// The sheet widened by the room a stroke of `width` needs: half of it, and a little for
// anti-aliasing.
Box sheetFor(const Drawing& drawing, double width) {
    // A stroke 3 wide gets a margin of 1.5 + 2 = 3.5 on each side of the sheet.
    const double margin = width / 2 + 2;
    return {-margin, -margin, drawing.width + margin, drawing.height + margin};
}

double distance(Position a, Position b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The fractions t0 <= t1 of the way from a to b that lie in the box (Liang and Barsky's clip).
std::optional<std::pair<double, double>> clipped(Position a, Position b, const Box& box) {
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // One entry for each side of the box: left, right, top, bottom. A negative p means that the
    // line enters across that side, a positive one that it leaves. From (-10, 5) to (10, 5) in a
    // box from 0 to 8 both ways, left gives 10 / 20 = 0.5 and right 18 / 20 = 0.9, so the result
    // is 0.5 to 0.9.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side and is either wholly beyond it or not cut by it. A
        // segment of no length takes this way for all four sides, and also avoids a division by
        // zero.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        // Equal fractions are kept: a line that just touches the box gives a part of no length.
        if (t0 > t1) return std::nullopt;
    }
    return std::pair{t0, t1};
}

Position along(Position a, Position b, double t) {
    // The ends are returned as they are, without rounding, so that neighbouring segments of a
    // polyline meet in the very same point.
    if (t <= 0) return a;
    if (t >= 1) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A dash and its gap, in units (the writers' dash pattern: 4 on, 3 off).
constexpr double kDashPeriod = 7;

}  // namespace

std::optional<SegmentPart> visiblePart(Position from, Position to, double width,
                                       const Drawing& drawing) {
    const auto part = clipped(from, to, sheetFor(drawing, width));
    if (!part) return std::nullopt;
    const Position start = along(from, to, part->first);
    return SegmentPart{start, along(from, to, part->second), distance(from, start)};
}

// Joins the visible parts of neighbouring segments into runs, so that their corners are stroked as
// joins. A new run starts where the line comes back onto the widened sheet.
std::vector<std::vector<Position>> visiblePieces(const Polyline& polyline, const Drawing& drawing) {
    std::vector<std::vector<Position>> pieces;
    const Box box = sheetFor(drawing, polyline.width);
    bool open = false;  // the last piece goes on from the last point
    for (std::size_t i = 1; i < polyline.points.size(); ++i) {
        const Position a = polyline.points[i - 1];
        const Position b = polyline.points[i];
        const auto part = clipped(a, b, box);
        if (!part) {
            open = false;
            continue;
        }
        // For an outside point A and inside points B and C, the first segment opens a piece with
        // the entry point and B. The second starts at fraction 0 with `open` set and just adds C.
        if (!open || part->first > 0) pieces.push_back({along(a, b, part->first)});
        pieces.back().push_back(along(a, b, part->second));
        // If the segment was cut before its end, the line has left the box and the next visible
        // part needs a piece of its own.
        open = part->second >= 1;
    }
    // A single point stroked is a dot of nothing; a polyline of one point draws nothing.
    return pieces;
}

std::optional<Rect> visibleRect(const Rect& rect, const Drawing& drawing) {
    // The margin also hides the edges made by cutting. With a stroke 4 wide the cut lies at -4 and
    // its stroke covers -6 to -2, still off the sheet.
    const Box box = sheetFor(drawing, rect.stroke ? rect.strokeWidth : 0);
    const double left = std::max(rect.x, box.left);
    const double top = std::max(rect.y, box.top);
    const double right = std::min(rect.x + rect.width, box.right);
    const double bottom = std::min(rect.y + rect.height, box.bottom);
    // A rectangle of no width or height is kept, since its stroke can still be seen.
    if (left > right || top > bottom) return std::nullopt;
    Rect cut = rect;
    cut.x = left;
    cut.y = top;
    cut.width = right - left;
    cut.height = bottom - top;
    return cut;
}

namespace {

// A box that holds every glyph of the text, however it is anchored: no glyph is wider or
// taller than twice the size.
Box textBox(const Text& text) {
    // A character takes at least one byte, so the byte count is never below the number of
    // characters. The reach goes to both sides, which covers all three anchors.
    const double reach =
        2 * text.size * static_cast<double>(std::max<std::size_t>(1, text.text.size()));
    return {text.at.x - reach, text.at.y - 2 * text.size, text.at.x + reach,
            text.at.y + 2 * text.size};
}

}  // namespace

// A rough test that needs no font: it may let through a text that ends up off the sheet, which
// costs some work but loses nothing.
bool textMayShow(const Text& text, const Drawing& drawing) {
    const Box box = textBox(text);
    return box.right >= 0 && box.left <= drawing.width && box.bottom >= 0 &&
           box.top <= drawing.height;
}

// Estimates the cost of painting from the visible parts alone. The shapes skipped here are those
// paintDrawing skips, so a change to one belongs in the other too.
DrawingWork drawingWork(const Drawing& drawing) {
    DrawingWork work;
    // A stroke's area: its length times its width, and a square of its width for each end or
    // join. A dashed one has a piece for each dash.
    auto stroke = [&](double length, double width, bool dashed) {
        // A dashed line of length 70 counts as 70 / 7 + 1 = 11 pieces; the extra one allows for a
        // pattern that starts in the middle of a dash.
        work.pieces += dashed ? std::ceil(length / kDashPeriod) + 1 : 1;
        // With length 70 and width 2 this is 72 * 2 = 144.
        work.inkedArea += (length + width) * width;
    };
    for (const Shape& shape : drawing.shapes) {
        if (const auto* r = std::get_if<Rect>(&shape)) {
            const auto cut = visibleRect(*r, drawing);
            if (!cut) continue;
            work.pieces += 1;
            if (r->fill) work.inkedArea += cut->width * cut->height;
            if (r->stroke && r->strokeWidth > 0)
                stroke(2 * (cut->width + cut->height), r->strokeWidth, false);
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            if (l->width <= 0) continue;
            if (const auto part = visiblePart(l->from, l->to, l->width, drawing))
                stroke(distance(part->from, part->to), l->width, l->dashed);
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            if (p->width <= 0) continue;
            for (const auto& piece : visiblePieces(*p, drawing))
                for (std::size_t i = 1; i < piece.size(); ++i)
                    stroke(distance(piece[i - 1], piece[i]), p->width, false);
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            if (!textMayShow(*t, drawing)) continue;
            work.pieces += 1;
            work.textBytes += t->text.size();
            // Each byte counts as a square of the text's size, an estimate that needs no font.
            work.inkedArea += static_cast<double>(t->text.size()) * t->size * t->size;
        }
    }
    return work;
}

// An empty result means that the drawing may be painted. The limits are tested in turn and the
// first one exceeded gives the message.
std::string tooMuchWork(const Drawing& drawing) {
    const DrawingWork work = drawingWork(drawing);
    // Ink is measured in sheets, so a large drawing may use more of it than a small one. Shapes on
    // top of each other all count.
    const double sheets = work.inkedArea / (drawing.width * drawing.height);
    auto whole = [](double value) { return std::to_string(static_cast<long long>(value)); };
    auto tenths = [](double value) {
        // Rounded up, so that a value just over the limit does not read as the limit itself: 3.01
        // becomes 31 tenths and prints as 3.1.
        const long long t = static_cast<long long>(std::ceil(value * 10));
        return std::to_string(t / 10) + "." + std::to_string(t % 10);
    };
    if (work.pieces > kMostStrokePieces)
        return "too much to draw: " + whole(work.pieces) +
               " strokes and dashes on the sheet (at most " + whole(kMostStrokePieces) + ")";
    if (sheets > kMostInkedSheets)
        return "too much to draw: ink for " + tenths(sheets) + " sheets (at most " +
               whole(kMostInkedSheets) + ")";
    if (work.textBytes > kMostSheetTextBytes)
        return "too much to draw: " + std::to_string(work.textBytes) +
               " bytes of text on the sheet (at most " + std::to_string(kMostSheetTextBytes) + ")";
    return {};
}

}  // namespace trafoc
