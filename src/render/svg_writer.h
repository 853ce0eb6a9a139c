#pragma once
// A drawing as an SVG 1.1 document: plain text, each shape one element in order (a rect,
// line, polyline or text), the texts as text that can be selected and searched, every number
// exactly the drawing's, the sheet given by the viewBox.

#include <string>

#include "render/drawing.h"

namespace trafoc {

std::string svgDocument(const Drawing& drawing);

// Text for XML character data and attribute values: & < > " ' as references, control
// characters and bytes that are not UTF-8 as '?'.
std::string xmlEscaped(std::string_view text);

}  // namespace trafoc
