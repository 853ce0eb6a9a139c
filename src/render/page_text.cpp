/*
 * Turns printer bytes into plain text page by page. The interpreter calls takePage for each
 * finished page, which passes pageText's result to the writer, after a form feed where one is due.
 * renderText runs that whole path over a stream in memory.
 */
#include "render/page_text.h"

#include <array>

namespace trafoc {
namespace {

constexpr char kFormFeed = '\f';

}  // namespace

std::string pageText(const Page& page) {
    std::string text;
    std::size_t lastInked = 0;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        if (!page.lines[i].empty()) lastInked = i + 1;
    }
    for (std::size_t i = 0; i < lastInked; ++i) {
        std::array<char, kColumnsPerLine> cells;
        cells.fill(' ');
        for (const PrintedChar& c : page.lines[i]) {
            // A double-width character sets just its left cell; the blank beside it comes from the
            // fill above.
            if (c.column < kColumnsPerLine) cells[c.column] = c.character;
        }
        std::string_view row(cells.data(), cells.size());
        const std::size_t end = row.find_last_not_of(' ');
        if (end != std::string_view::npos) text += row.substr(0, end + 1);
        text += '\n';
    }
    return text;
}

TextRendering::TextRendering(Writer writer, int maxPages, bool continuesPages)
    : writer_(std::move(writer)),
      formFeedDue_(continuesPages),
      interpreter_([this](const Page& page) { takePage(page); }, maxPages) {}

void TextRendering::takePage(const Page& page) {
    // Written before a page, not after it, so no feed trails the last page: three pages get two
    // feeds, or three with continuesPages.
    if (formFeedDue_) writer_(std::string_view(&kFormFeed, 1));
    formFeedDue_ = true;
    writer_(pageText(page));
}

std::string renderText(std::span<const unsigned char> stream, int maxPages) {
    std::string text;
    TextRendering rendering([&text](std::string_view part) { text += part; }, maxPages);
    rendering.feed(stream);
    rendering.finish();
    return text;
}

}  // namespace trafoc
