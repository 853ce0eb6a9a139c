// The byte stream of the printed report. Every item (a text, a byte, blanks, a number) goes to
// the sink in one write, byte for byte, control bytes included. The stream keeps the printer's
// line width: it counts the printable bytes (32 and above) since the last line end, starts a new
// line before an item that would run past column 80, and ends the line after the byte that fills
// column 80.

#include "console/printer_stream.h"

#include <string>

#include "console/console.h"

namespace trafoc {
namespace {

constexpr int kLineWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";

bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 32; }

int printableCount(std::string_view bytes) {
    int count = 0;
    for (char c : bytes) count += isPrintable(c) ? 1 : 0;
    return count;
}

}  // namespace

PrinterStream::PrinterStream(ByteSink& sink) : sink_(sink) {}

PrinterFault PrinterStream::open() {
    column_ = 0;
    fault_ = sink_.open();
    return fault_;
}

void PrinterStream::emit(std::string_view bytes) {
    if (fault_ != PrinterFault::None || bytes.empty()) return;

    std::string out;
    out.reserve(bytes.size() + kLineEnd.size());
    const int width = printableCount(bytes);
    if (column_ + width > kLineWidth && width <= kLineWidth) {
        out += kLineEnd;
        column_ = 0;
    }
    for (char c : bytes) {
        out += c;
        if (isPrintable(c) && ++column_ == kLineWidth) {
            out += kLineEnd;
            column_ = 0;
        }
    }

    const auto* data = reinterpret_cast<const unsigned char*>(out.data());
    fault_ = sink_.write(std::span<const unsigned char>(data, out.size()));
}

void PrinterStream::printText(std::string_view text) { emit(text); }

void PrinterStream::printByte(unsigned char byte) {
    const char c = static_cast<char>(byte);
    emit(std::string_view(&c, 1));
}

void PrinterStream::printBlanks(int count) {
    if (count > 0) emit(std::string(static_cast<std::size_t>(count), ' '));
}

void PrinterStream::printNumber(double value) { emit(formatFree(value)); }

void PrinterStream::printPicture(std::string_view picture, double value) {
    emit(formatPicture(picture, value));
}

void PrinterStream::printPicture(std::string_view picture, std::string_view text) {
    emit(formatPicture(picture, text));
}

void PrinterStream::endLine() {
    if (fault_ != PrinterFault::None) return;
    column_ = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(kLineEnd.data());
    fault_ = sink_.write(std::span<const unsigned char>(data, kLineEnd.size()));
}

PrinterFault PrinterStream::close() {
    const PrinterFault closing = sink_.close();
    if (fault_ == PrinterFault::None) fault_ = closing;
    return fault_;
}

}  // namespace trafoc
