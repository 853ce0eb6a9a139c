/*
 * Runs one byte stream through the interpreter in two feeds, makes text and PDF from the same
 * pages, and returns the first broken rule in words, or nothing when all hold. Pages are checked
 * as they are delivered; page count, text and PDF are checked after finish, when no more pages can
 * come.
 */
#include "render/report_run.h"

#include <algorithm>
#include <string_view>

#include "render/cairo/page_drawing.h"
#include "render/fx80_interpreter.h"
#include "render/page_text.h"

namespace trafoc::test {
namespace {

std::optional<std::string> checkPage(const Page& page, int expectedNumber) {
    if (page.number != expectedNumber) {
        return "page " + std::to_string(page.number) + " where " + std::to_string(expectedNumber) +
               " was due";
    }
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const PrintedLine& line = page.lines[i];
        if (line.size() > kMaxStrikesPerLine) return "line " + std::to_string(i) + " overfull";
        for (const PrintedChar& c : line) {
            // A stored blank counts as a finding too. Where char is signed, bytes from 128 up are
            // negative and fail the first test; elsewhere they fail the second.
            if (c.character <= ' ' || c.character > '~') {
                return "byte " + std::to_string(static_cast<unsigned char>(c.character)) +
                       " printed on line " + std::to_string(i);
            }
            if (c.column + c.width() > kColumnsPerLine) {
                return "character past the line's end on line " + std::to_string(i);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkText(std::string_view text) {
    std::size_t lineStart = 0;
    // The step past the end stands for a closing newline, so a last line without one is measured
    // too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? '\n' : text[i];
        if (c == '\n' || c == '\f') {
            if (i - lineStart > static_cast<std::size_t>(kColumnsPerLine)) {
                return "text line of " + std::to_string(i - lineStart) + " characters";
            }
            lineStart = i + 1;
        } else if (c < ' ' || c > '~') {
            return "byte " + std::to_string(static_cast<unsigned char>(c)) + " in the text";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> renderChecked(std::span<const std::uint8_t> bytes) {
    std::optional<std::string> finding;
    std::size_t pdfBytes = 0;
    PdfDocument pdf(
        [&pdfBytes](std::span<const unsigned char> chunk) {
            pdfBytes += chunk.size();
            return true;
        },
        Paper::A4);
    std::string text;
    int pages = 0;
    Fx80Interpreter interpreter(
        [&](const Page& page) {
            ++pages;
            // Later pages must not replace the first finding.
            if (!finding) finding = checkPage(page, pages);
            if (pages > 1) text += '\f';
            text += pageText(page);
            pdf.addPage(page);
        },
        kCheckedMaxPages);
    // Fed in two pieces, cut where the first byte says: a command split between them must be
    // read as one.
    const std::size_t cut = bytes.empty() ? 0 : bytes[0] % (bytes.size() + 1);
    interpreter.feed(bytes.first(cut));
    interpreter.feed(bytes.subspan(cut));
    interpreter.finish();
    if (finding) return finding;

    if (pages > kCheckedMaxPages || pages != interpreter.pagesDelivered()) {
        return std::to_string(pages) + " pages delivered";
    }
    if (interpreter.pageLimitReached() && pages != kCheckedMaxPages) {
        return "page limit reached after " + std::to_string(pages) + " pages";
    }
    if (auto bad = checkText(text)) return bad;
    // This needs the same page limit as the run above, or a stream that exceeds it would differ in
    // its number of pages.
    if (text != renderText(bytes, kCheckedMaxPages)) return "the text depends on the pieces";
    if (!pdf.finish() || pdfBytes == 0) return "no PDF made";
    return std::nullopt;
}

}  // namespace trafoc::test
