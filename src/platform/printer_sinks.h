#pragma once
// Where the printed report goes: a file or device, opened for appending as paper would be, or a
// command of the operator's own that takes the byte stream on its standard input.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer_stream.h"

namespace trafoc {

// How long the printer may take: a device that accepts no byte for this long, or a command
// that has not taken the whole report and ended this long after it was started, is a time-out.
inline constexpr std::chrono::milliseconds kPrinterTimeout = std::chrono::seconds(10);

// The report's destination when the operator names none: a file in the current directory.
inline constexpr std::string_view kDefaultPrinterTarget = "LPT1.prn";

// A file or device, opened for appending (created with mode 0666 less the umask when missing).
// Devices and FIFOs are written without blocking, so a printer that stops taking bytes gives
// Timeout instead of hanging the dialogue.
class FileSink : public ByteSink {
  public:
    explicit FileSink(std::string path, std::chrono::milliseconds stallTimeout = kPrinterTimeout);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return detail_; }

  private:
    PrinterFault failed(int error);  // notes the reason of a failed transfer

    std::string path_;
    std::string detail_;
    std::chrono::milliseconds stallTimeout_;
    int fd_ = -1;
};

// A command run by /bin/sh -c, the report on its standard input and its standard output
// discarded (the screen belongs to the dialogue). Writing the report and the command's exit
// together must end within `timeout` of open; otherwise the command is killed. The report is
// printed only when the command took every byte of it and ended with status 0: a command that
// ends, even successfully, while bytes of the report are still unread in the pipe has not
// printed it.
class CommandSink : public ByteSink {
  public:
    // With `quietErrors` the command's standard error is discarded too (used while the
    // terminal shows the dialogue, which the messages would garble).
    // `label` names the target in fault details (default "|COMMAND").
    explicit CommandSink(std::string command, std::chrono::milliseconds timeout = kPrinterTimeout,
                         bool quietErrors = false, std::string label = {});
    ~CommandSink() override;
    CommandSink(const CommandSink&) = delete;
    CommandSink& operator=(const CommandSink&) = delete;

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override;
    // The status the command ended with, once it ended by itself (not by a signal).
    std::optional<int> exitStatus() const;

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    bool waitForExit();  // false when the deadline passed first
    bool reapIfEnded();  // true once the command has ended (without waiting)
    PrinterFault exitFault() const;
    // The fault of a command that ended before it took the whole report.
    PrinterFault endedEarlyFault() const;
    void killCommand();  // the command and everything it started, when still running
    void closePipe();
    void closeReadEnd();

    std::string command_;
    std::chrono::milliseconds timeout_;
    bool quietErrors_;
    std::string label_;
    int error_ = 0;  // errno of a failed start or write
    Deadline deadline_{};
    pid_t child_ = -1;  // running or not yet reaped
    int fd_ = -1;       // the pipe's write end
    int readEnd_ = -1;  // a copy of the command's end, kept to count what it left unread
    int status_ = 0;
    bool reaped_ = false;
    PrinterFault fault_ = PrinterFault::None;
};

// "|COMMAND" gives a CommandSink, anything else a FileSink for that path; `timeout` is the
// command's time or the device's stall time.
std::unique_ptr<ByteSink> makePrinterSink(std::string_view target, bool quietErrors,
                                          std::chrono::milliseconds timeout = kPrinterTimeout);

}  // namespace trafoc
