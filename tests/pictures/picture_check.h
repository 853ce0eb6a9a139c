#pragma once
// Reading pictures back in tests: an SVG through libxml2 (its elements, classes and numbers),
// PNG images as pixels, and how many pixels two images agree on.

#include <map>
#include <string>
#include <vector>

#include "render/drawing.h"

namespace trafoc::test {

struct SvgElement {
    std::string name;  // rect, line, polyline, text
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data of a text element

    double number(const std::string& attribute) const;
    std::string role() const;  // its class, "" for none
};

struct SvgDocument {
    bool wellFormed = false;
    std::string rootName;
    std::map<std::string, std::string> rootAttributes;
    std::vector<SvgElement> elements;  // the root's children in order

    std::vector<const SvgElement*> withRole(const std::string& role) const;
};

SvgDocument readSvg(const std::string& svg);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

Image readPng(const std::string& path);
// The drawing painted by the cairo writer at its own size.
Image cairoImage(const Drawing& drawing);
// The SVG of the drawing rendered by rsvg-convert (empty image when it cannot be run).
Image rsvgImage(const Drawing& drawing, const std::string& folder);

// The share of pixels that agree: every channel within `tolerance` of the other image's pixel
// there, or (an edge drawn a pixel aside) each image's pixel within it of one of the other's at
// most one pixel away. 0 when the sizes differ.
double agreement(const Image& a, const Image& b, int tolerance = 16);

// The drawing without its shape `index`.
Drawing without(const Drawing& drawing, std::size_t index);

}  // namespace trafoc::test
