/*
 * Turns a drawing into one SVG string by appending to a single buffer from the XML declaration to
 * the closing tag. The document function walks the shapes once and picks the element by the
 * variant each shape holds, while small helpers append one attribute each, with its leading space,
 * so their calls can follow one another inside an open tag. Numbers, colours and roles go in
 * without escaping because their own helpers limit what they can contain; the content of text
 * shapes passes through the escaper.
 */
#include "render/svg_writer.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "console/decimal_conversion.h"
#include "console/message_text.h"

namespace trafoc {

namespace {

// The buffer has room for any finite double written out without an exponent: 5e-324, for instance,
// takes 326 characters. If the conversion fails, nothing is appended.
void appendNumber(std::string& out, double value) {
    std::array<char, 400> buffer{};
    // The shortest digits that read back to the same number, without an exponent.
    const auto [end, error] =
        writeShortest(buffer.data(), buffer.data() + buffer.size(), value, true);
    if (error == std::errc{}) out.append(buffer.data(), end);
}

void appendColour(std::string& out, Ink ink) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Rgb c = inkColour(ink);
    out += '#';
    for (std::uint8_t v : {c.red, c.green, c.blue}) {
        // The high four bits come first, then the low four: 200 is 0xc8 and gives "c8".
        out += kHex[v >> 4];
        out += kHex[v & 0xf];
    }
}

void attribute(std::string& out, const char* name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

// A missing ink is written out as "none", because SVG fills a shape in black when the fill
// attribute is left out.
void colourAttribute(std::string& out, const char* name, std::optional<Ink> ink) {
    out += ' ';
    out += name;
    out += "=\"";
    if (ink) {
        appendColour(out, *ink);
    } else {
        out += "none";
    }
    out += '"';
}

// The role is put between the quotes as it stands, so validRole must pass it first. A refused role
// drops the attribute and leaves the shape in place.
void roleAttribute(std::string& out, const std::string& role) {
    if (role.empty() || !validRole(role)) return;
    out += " class=\"";
    out += role;
    out += '"';
}

// The length of the UTF-8 sequence at `i`, or 0 where it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // Lead bytes 0xc0 and 0xc1 could only begin overlong forms of ASCII characters, so two-byte
    // sequences start at 0xc2.
    if ((byte & 0xe0) == 0xc0 && byte >= 0xc2) {
        length = 2;
    } else if ((byte & 0xf0) == 0xe0) {
        length = 3;
    } else if ((byte & 0xf8) == 0xf0 && byte <= 0xf4) {
        length = 4;
    } else {
        return 0;
    }
    // Checked before the loop, which reads up to length - 1 bytes past `i`.
    if (i + length > text.size()) return 0;
    for (std::size_t j = 1; j < length; ++j)
        if ((static_cast<unsigned char>(text[i + j]) & 0xc0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // This test must come before the UTF-8 one: a C1 control is a well-formed two-byte
        // sequence, which sequenceLength would accept and copy through.
        if (controlLength(text, i) == 2) {  // a C1 control, as the C0 ones
            out += '?';
            i += 2;
            continue;
        }
        if (byte >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) {
                // Only the one byte is given up, so reading resumes right behind it: the bytes E2
                // 41 become "?A" and the letter is kept.
                out += '?';
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Tabs and line breaks lie below 0x20 too, so they also become '?' and a text
                // stays on one line.
                out += byte < 0x20 || byte == 0x7f ? '?' : c;
        }
        ++i;
    }
    return out;
}

std::string svgDocument(const Drawing& drawing) {
    std::string out;
    // A rough estimate that saves reallocations, 1328 bytes for ten shapes; a longer document
    // simply grows the string.
    out.reserve(128 + drawing.shapes.size() * 120);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // Width and height repeat the viewBox size, so one drawing unit is one SVG user unit at the
    // document's natural size.
    attribute(out, "width", drawing.width);
    attribute(out, "height", drawing.height);
    out += " viewBox=\"0 0 ";
    appendNumber(out, drawing.width);
    out += ' ';
    appendNumber(out, drawing.height);
    out += "\" font-family=\"";
    out += kDrawingFontFamily;
    out += "\">\n";
    // The sheet itself, not one of the shapes.
    out += "<rect class=\"sheet\" x=\"0\" y=\"0\"";
    attribute(out, "width", drawing.width);
    attribute(out, "height", drawing.height);
    colourAttribute(out, "fill", Ink::Paper);
    out += "/>\n";
    // SVG paints elements in document order, so a later shape covers an earlier one, and the sheet
    // written above lies under them all.
    for (const Shape& shape : drawing.shapes) {
        if (const auto* r = std::get_if<Rect>(&shape)) {
            out += "<rect";
            roleAttribute(out, r->role);
            attribute(out, "x", r->x);
            attribute(out, "y", r->y);
            attribute(out, "width", r->width);
            attribute(out, "height", r->height);
            colourAttribute(out, "fill", r->fill);
            colourAttribute(out, "stroke", r->stroke);
            if (r->stroke) attribute(out, "stroke-width", r->strokeWidth);
            out += "/>\n";
        } else if (const auto* l = std::get_if<Line>(&shape)) {
            out += "<line";
            roleAttribute(out, l->role);
            attribute(out, "x1", l->from.x);
            attribute(out, "y1", l->from.y);
            attribute(out, "x2", l->to.x);
            attribute(out, "y2", l->to.y);
            colourAttribute(out, "stroke", l->ink);
            attribute(out, "stroke-width", l->width);
            if (l->dashed) out += " stroke-dasharray=\"4 3\"";
            out += "/>\n";
        } else if (const auto* p = std::get_if<Polyline>(&shape)) {
            out += "<polyline";
            roleAttribute(out, p->role);
            out += " points=\"";
            // Pairs are separated by a blank and the coordinates by a comma: (0, 0) and (10, 5)
            // give "0,0 10,5".
            for (std::size_t i = 0; i < p->points.size(); ++i) {
                if (i > 0) out += ' ';
                appendNumber(out, p->points[i].x);
                out += ',';
                appendNumber(out, p->points[i].y);
            }
            // Without this the area between the points would be filled in black, even though the
            // line is open.
            out += "\" fill=\"none\"";
            colourAttribute(out, "stroke", p->ink);
            attribute(out, "stroke-width", p->width);
            out += " stroke-linejoin=\"round\"/>\n";
        } else if (const auto* t = std::get_if<Text>(&shape)) {
            out += "<text";
            roleAttribute(out, t->role);
            attribute(out, "x", t->at.x);
            // SVG takes y as the baseline of the text, not its top edge.
            attribute(out, "y", t->at.y);
            attribute(out, "font-size", t->size);
            // For any other anchor no attribute is written, and SVG then starts the text at x.
            if (t->anchor == Anchor::Middle) out += " text-anchor=\"middle\"";
            if (t->anchor == Anchor::End) out += " text-anchor=\"end\"";
            if (t->bold) out += " font-weight=\"bold\"";
            colourAttribute(out, "fill", t->ink);
            out += '>';
            out += xmlEscaped(t->text);
            out += "</text>\n";
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace trafoc
