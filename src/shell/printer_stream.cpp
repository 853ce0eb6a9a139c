/*
 * Puts text, single bytes, blanks, numbers and pictures into one form, a string view, and passes
 * each to emit. The fault from opening the sink is kept in fault_ until close reports it.
 */
#include "shell/printer_stream.h"

#include "shell/console.h"

namespace trafoc {

PrinterStream::PrinterStream(ByteSink& sink) : sink_(sink) {}

PrinterFault PrinterStream::open() { return fault_ = sink_.open(); }
void PrinterStream::emit(std::string_view) {}
void PrinterStream::printText(std::string_view text) { emit(text); }
// The explicit length of 1 lets a zero byte through as data. The view points at the parameter and
// is valid only during this call.
void PrinterStream::printByte(unsigned char byte) { emit(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }
// The count must not be negative: the cast would turn it into a huge size, and the string would
// throw.
void PrinterStream::printBlanks(int count) { emit(std::string(static_cast<std::size_t>(count), ' ')); }
void PrinterStream::printNumber(double value) { emit(formatFree(value)); }
void PrinterStream::printPicture(std::string_view picture, double value) {
    emit(formatPicture(picture, value));
}
void PrinterStream::printPicture(std::string_view picture, std::string_view text) {
    emit(formatPicture(picture, text));
}
void PrinterStream::endLine() { emit("\r\n"); }
// The sink is closed even after an earlier fault, and that earlier fault is reported in preference
// to one from closing.
PrinterFault PrinterStream::close() {
    PrinterFault closing = sink_.close();
    return fault_ != PrinterFault::None ? fault_ : closing;
}

}  // namespace trafoc
