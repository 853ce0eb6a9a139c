// The drawing reader of trafoc-render --picture: arbitrary bytes give a drawing or a one-line
// message naming the line. A drawing read is written again as text, which reads back to the
// same drawing, and as SVG, whose text stays clean of control characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/drawing.h"
#include "render/svg_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trafoc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = parseDrawing(text);
    if (const auto* message = std::get_if<std::string>(&read)) {
        if (message->empty() || message->find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const Drawing& drawing = std::get<Drawing>(read);
    if (drawing.shapes.size() > kMostShapes) std::abort();
    const auto again = parseDrawing(serialiseDrawing(drawing));
    if (!std::holds_alternative<Drawing>(again) || std::get<Drawing>(again) != drawing)
        std::abort();
    const std::string svg = svgDocument(drawing);
    for (char c : svg) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\n') std::abort();
    }
    return 0;
}
