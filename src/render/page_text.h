#pragma once
// Printed pages as plain text (UTF-8, here all ASCII): each character in the text column of its
// paper column, a double-width character followed by a blank so that the columns stay those of
// the paper, LF line ends, and a form feed between pages.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "render/fx80_interpreter.h"

namespace trafoc {

// The page's lines down to the last one with something printed, trailing blanks removed, each
// ended by LF. Where characters were struck over each other the last one shows. A page with
// nothing printed gives an empty text.
std::string pageText(const Page& page);

// Printer bytes in, their plain text out, one page at a time.
class TextRendering {
  public:
    using Writer = std::function<void(std::string_view)>;

    // With `continuesPages` the first page is preceded by a form feed too, for text appended
    // to a file that already holds pages.
    explicit TextRendering(Writer writer, int maxPages = kDefaultMaxPages,
                           bool continuesPages = false);
    TextRendering(const TextRendering&) = delete;
    TextRendering& operator=(const TextRendering&) = delete;

    void feed(std::span<const unsigned char> bytes) { interpreter_.feed(bytes); }
    void finish() { interpreter_.finish(); }

    int pages() const { return interpreter_.pagesDelivered(); }
    bool pageLimitReached() const { return interpreter_.pageLimitReached(); }

  private:
    void takePage(const Page& page);

    Writer writer_;
    bool formFeedDue_;
    Fx80Interpreter interpreter_;
};

// The whole rendering of a stream held in memory.
std::string renderText(std::span<const unsigned char> stream, int maxPages = kDefaultMaxPages);

}  // namespace trafoc
