#pragma once
// The printed report in the form a modern printer takes (--printer-format): the printer's byte
// stream rendered as plain text or, through the trafoc-render helper, as PDF, on the same
// targets as the raw stream (a file or device, or |COMMAND).

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer_stream.h"
#include "platform/printer_sinks.h"

namespace trafoc {

// The form the printed report takes on its target (--printer-format).
enum class PrinterFormat { Raw, Pdf, Text };

// The target of the reports when the operator names none: LPT1.prn for the raw stream, and a
// file of its own for each rendering, so that a PDF or text never overwrites or joins a file of
// raw reports (LPT1.pdf, LPT1.txt).
std::string_view defaultPrinterTarget(PrinterFormat format);

// Each report as plain text: the bytes of one report are kept until it is closed, rendered,
// and then written to `inner` (a file is appended to, a form feed before the report when the
// file already holds pages; a command gets the text on its standard input).
class TextFormatSink : public ByteSink {
  public:
    // `appendedFile` is the path of a file target (empty for a command).
    TextFormatSink(std::unique_ptr<ByteSink> inner, std::string appendedFile);

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return inner_->faultDetail(); }

  private:
    std::unique_ptr<ByteSink> inner_;
    std::string appendedFile_;
    bool continuesPages_ = false;
    std::vector<unsigned char> report_;
};

// A PDF file that holds every report printed in this run, one a page (or more for a long one).
// Each report closed renders all of them anew with the helper, which replaces the file
// atomically; a report that faults is left out, so the file keeps the earlier good reports.
class PdfFileSink : public ByteSink {
  public:
    PdfFileSink(std::string path, std::filesystem::path helper,
                std::chrono::milliseconds timeout = kPrinterTimeout, bool quietErrors = false);

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return detail_; }

  private:
    std::string path_;
    std::filesystem::path helper_;
    std::chrono::milliseconds timeout_;
    bool quietErrors_;
    std::vector<unsigned char> printed_;  // the raw bytes of the good reports so far
    std::vector<unsigned char> report_;   // the report being printed
    std::string detail_;
};

// A PDF of each report given to a printer command: the helper renders the report into a
// temporary file of this program, whose bytes then go to the command as a raw report goes. A
// command that does not take the whole PDF, or ends with a non-zero status, is the fault a raw
// report to it would be; a fault of the helper or of the temporary file is named as such. The
// temporary file is removed whatever happens.
class PdfCommandSink : public ByteSink {
  public:
    PdfCommandSink(std::string command, std::filesystem::path helper,
                   std::chrono::milliseconds timeout = kPrinterTimeout, bool quietErrors = false);

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return detail_; }

  private:
    std::string command_;  // without its '|'
    std::filesystem::path helper_;
    std::chrono::milliseconds timeout_;
    bool quietErrors_;
    std::vector<unsigned char> report_;  // the report being printed
    std::string detail_;
};

// A printer that cannot work at all: every open fails with CannotOpen and the given detail
// (a helper that is not installed).
class MissingPrinterSink : public ByteSink {
  public:
    explicit MissingPrinterSink(std::string detail) : detail_(std::move(detail)) {}
    PrinterFault open() override { return PrinterFault::CannotOpen; }
    PrinterFault write(std::span<const unsigned char>) override {
        return PrinterFault::WriteFailed;
    }
    PrinterFault close() override { return PrinterFault::None; }
    std::string faultDetail() const override { return detail_; }

  private:
    std::string detail_;
};

// Counts the reports the printer took whole, for the line at the end of the run.
class CountingSink : public ByteSink {
  public:
    explicit CountingSink(std::unique_ptr<ByteSink> inner) : inner_(std::move(inner)) {}

    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return inner_->faultDetail(); }

    int printed() const { return printed_; }

  private:
    std::unique_ptr<ByteSink> inner_;
    bool open_ = false;
    bool failed_ = false;
    int printed_ = 0;
};

// The sink for `target` in `format`; `helper` is the trafoc-render helper where one was found
// (needed for pdf only).
std::unique_ptr<ByteSink> makeFormattedPrinterSink(
    std::string_view target, PrinterFormat format,
    const std::optional<std::filesystem::path>& helper, bool quietErrors,
    std::chrono::milliseconds timeout);

// "2 reports appended to LPT1.prn", "1 report written to report.pdf", "1 report sent to |lp";
// empty when none was printed.
std::string printedSummary(int reports, std::string_view target, PrinterFormat format);

}  // namespace trafoc
