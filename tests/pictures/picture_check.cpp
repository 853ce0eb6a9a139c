/*
 * Turns pictures into data that tests can compare: SVG text becomes a flat list of elements, and
 * PNG files or cairo surfaces become rows of 0xRRGGBB pixels. Both readPng and cairoImage end in
 * imageOf, which handles row spacing and transparency in one place, and rsvgImage reaches it
 * through readPng after an outside converter has run. A failed parse or rendering comes back as an
 * empty result instead of an exception, so callers look at wellFormed or at the image size. Two
 * images obtained this way then go to agreement, which counts matching pixels.
 */
#include "pictures/picture_check.h"

#include <cairo.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "render/cairo/picture_drawing.h"
#include "render/svg_writer.h"

namespace trafoc::test {

// Throws when the attribute is missing, so a misspelt name fails the test instead of reading as 0.
// std::stod takes the leading number and ignores what follows, so "12px" reads as 12, and it
// throws on text that starts with no number.
double SvgElement::number(const std::string& attribute) const {
    const auto it = attributes.find(attribute);
    if (it == attributes.end()) throw std::runtime_error(name + " has no " + attribute);
    return std::stod(it->second);
}

std::string SvgElement::role() const {
    const auto it = attributes.find("class");
    return it == attributes.end() ? "" : it->second;
}

// The pointers refer into `elements`, so they hold only while this document lives and its list is
// not changed. The class is compared as a whole: "a b" is not found under "a".
std::vector<const SvgElement*> SvgDocument::withRole(const std::string& role) const {
    std::vector<const SvgElement*> found;
    for (const SvgElement& e : elements)
        if (e.role() == role) found.push_back(&e);
    return found;
}

namespace {

std::map<std::string, std::string> attributesOf(xmlNode* node) {
    std::map<std::string, std::string> attributes;
    for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        // libxml2 allocates this string, so it must be released with xmlFree below. It is null for
        // an attribute with an empty value, which is stored as "".
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        attributes[reinterpret_cast<const char*>(a->name)] =
            value != nullptr ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
    }
    return attributes;
}

}  // namespace

SvgDocument readSvg(const std::string& svg) {
    SvgDocument document;
    xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) return document;
    document.wellFormed = true;
    xmlNode* root = xmlDocGetRootElement(doc);
    document.rootName = reinterpret_cast<const char*>(root->name);
    document.rootAttributes = attributesOf(root);
    // libxml2 keeps namespace declarations apart from the ordinary attributes, so attributesOf
    // cannot see xmlns and it is added here.
    if (root->ns != nullptr)
        document.rootAttributes["xmlns"] = reinterpret_cast<const char*>(root->ns->href);
    // Only direct children become elements. Shapes nested in a group would not be listed, and
    // their text would appear joined in the group's `text`.
    for (xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        SvgElement element;
        element.name = reinterpret_cast<const char*>(node->name);
        element.attributes = attributesOf(node);
        xmlChar* content = xmlNodeGetContent(node);
        if (content != nullptr) element.text = reinterpret_cast<const char*>(content);
        xmlFree(content);
        document.elements.push_back(std::move(element));
    }
    xmlFreeDoc(doc);
    return document;
}

namespace {

Image imageOf(cairo_surface_t* surface) {
    Image image;
    // Cairo may still hold pending drawing, so the surface must be flushed before its bytes are
    // read.
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    // Rows start `stride` bytes apart, whatever the width, so the row address is worked out in
    // bytes and only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = row[x];
            if (alpha) {
                // Premultiplied: shown over white, as a viewer shows it.
                const std::uint32_t a = p >> 24;
                std::uint32_t out = 0;
                for (int shift : {16, 8, 0}) {
                    const std::uint32_t c = (p >> shift) & 0xff;
                    // Premultiplied channels are at most `a`, so the sum stays within 255 and
                    // cannot carry into the next channel. Half-transparent red 0x80800000 gives
                    // 128 + 127 = 255 for red and 127 for green and blue. A fully transparent
                    // pixel becomes white.
                    out |= (c + (255 - a)) << shift;
                }
                p = out;
            }
            image.pixels.push_back(p & 0xffffff);
        }
    }
    return image;
}

}  // namespace

Image readPng(const std::string& path) {
    // For a missing or broken file cairo returns a surface in an error state, not null. imageOf
    // turns that into an empty image, and the surface is still destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Image image = imageOf(surface);
    cairo_surface_destroy(surface);
    return image;
}

Image cairoImage(const Drawing& drawing) {
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(drawing.width), static_cast<int>(drawing.height));
    cairo_t* cr = cairo_create(surface);
    paintDrawing(cr, drawing, false);
    cairo_destroy(cr);
    Image image = imageOf(surface);
    cairo_surface_destroy(surface);
    return image;
}

Image rsvgImage(const Drawing& drawing, const std::string& folder) {
    const std::string svg = folder + "/picture.svg";
    const std::string png = folder + "/picture.png";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the converter starts.
    std::ofstream(svg, std::ios::binary) << svgDocument(drawing);
    // Removes the result of an earlier call, so that it cannot pass for this drawing's picture.
    std::remove(png.c_str());
    const std::string command = "rsvg-convert -o '" + png + "' '" + svg + "'";
    if (std::system(command.c_str()) != 0) return {};
    return readPng(png);
}

namespace {

bool close(std::uint32_t p, std::uint32_t q, int tolerance) {
    for (int shift : {16, 8, 0}) {
        // Signed values are needed because the difference may be negative. The limit is inclusive:
        // with tolerance 16, channels 0x10 and 0x20 match, while 0x10 and 0x21 do not.
        const int cp = static_cast<int>((p >> shift) & 0xff);
        const int cq = static_cast<int>((q >> shift) & 0xff);
        if (std::abs(cp - cq) > tolerance) return false;
    }
    return true;
}

// Whether the pixel of `a` at (x, y) is close to one of `b` at most one pixel away.
bool nearby(const Image& a, const Image& b, int x, int y, int tolerance) {
    const std::uint32_t p = a.pixels[static_cast<std::size_t>(y * a.width + x)];
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int qx = x + dx;
            const int qy = y + dy;
            // Neighbours outside `b` are skipped, so a corner pixel has four candidates instead of
            // nine.
            if (qx < 0 || qy < 0 || qx >= b.width || qy >= b.height) continue;
            if (close(p, b.pixels[static_cast<std::size_t>(qy * b.width + qx)], tolerance))
                return true;
        }
    }
    return false;
}

}  // namespace

double agreement(const Image& a, const Image& b, int tolerance) {
    // Two empty images, such as two failed readings, count as no agreement, and the division below
    // never meets a zero count.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 0;
    std::size_t same = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const auto i = static_cast<std::size_t>(y * a.width + x);
            // The neighbour search must succeed in both directions. If `b` has a thin black line
            // that `a` lacks, a white pixel of `a` easily finds white beside the line, but the
            // black pixel of `b` finds no black in `a`, so the pixel counts as different.
            same += close(a.pixels[i], b.pixels[i], tolerance) ||
                    (nearby(a, b, x, y, tolerance) && nearby(b, a, x, y, tolerance));
        }
    }
    return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

// Works on a copy, so the given drawing keeps its shapes. `index` must be below the number of
// shapes, as erasing at the end is undefined.
Drawing without(const Drawing& drawing, std::size_t index) {
    Drawing less = drawing;
    less.shapes.erase(less.shapes.begin() + static_cast<std::ptrdiff_t>(index));
    return less;
}

}  // namespace trafoc::test
