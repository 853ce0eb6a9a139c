#pragma once
// The byte stream to the printer: texts and control bytes passed through unchanged, CR LF line
// ends, and the 80-column rule. Where the bytes go is a ByteSink.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace trafoc {

enum class PrinterFault {
    None,
    CannotOpen,     // the target could not be opened
    WriteFailed,    // an input/output error while writing
    DiskFull,       // no room left on the device
    Timeout,        // the printer (or the command) did not take the bytes in time
    CommandFailed,  // the command the stream is piped to ended with an error
};

// Where printer bytes go: a file or device, a pipe to a command, or memory in tests.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual PrinterFault open() = 0;
    virtual PrinterFault write(std::span<const unsigned char> bytes) = 0;
    virtual PrinterFault close() = 0;
    // What the last fault came from, for the operator: the target and the system's reason
    // ("/nonexistent/x.prn: No such file or directory"); empty when nothing more is known.
    virtual std::string faultDetail() const { return {}; }
};

class PrinterStream {
  public:
    explicit PrinterStream(ByteSink& sink);

    PrinterFault open();
    void printText(std::string_view text);
    void printByte(unsigned char byte);
    void printBlanks(int count);
    void printNumber(double value);
    void printPicture(std::string_view picture, double value);
    void printPicture(std::string_view picture, std::string_view text);
    void endLine();
    // Closes the sink; returns the first fault met since open, or the fault of closing.
    PrinterFault close();

    PrinterFault fault() const { return fault_; }

  private:
    void emit(std::string_view bytes);

    ByteSink& sink_;
    PrinterFault fault_ = PrinterFault::None;
    int column_ = 0;  // printable bytes (32 and above) since the last line end
};

}  // namespace trafoc
