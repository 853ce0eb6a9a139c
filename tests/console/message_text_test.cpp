// Outside text in messages: every control character, the C1 ones of UTF-8 (which a terminal
// takes as ESC and a letter) as well as C0 and DEL, is shown as text; other characters stay.

#include "console/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace trafoc {
namespace {

TEST(MessageText, ControlCharactersOfEveryKindAreShownAsText) {
    const struct {
        std::string given, shown, line, quoted;
    } cases[] = {
        {"A\x1b[2J", "A?[2J", "A [2J", "'A\\x1b[2J'"},
        {"A\x7f", "A?", "A", "'A\\x7f'"},
        {"A\xc2\x9b"
         "31m",
         "A?31m", "A 31m", "'A\\xc2\\x9b31m'"},
        {"\xc2\x85next", "?next", " next", "'\\xc2\\x85next'"},
        // Not controls: a no-break space, a letter with a caron, a lone lead byte at the end.
        {"a\xc2\xa0"
         "b \xc4\x8d\xc2",
         "a\xc2\xa0"
         "b \xc4\x8d\xc2",
         "a\xc2\xa0"
         "b \xc4\x8d\xc2",
         "'a\xc2\xa0"
         "b \xc4\x8d\xc2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(withoutControls(c.given), c.shown);
        EXPECT_EQ(oneLine(c.given), c.line);
        EXPECT_EQ(inQuotes(c.given), c.quoted);
    }
}

}  // namespace
}  // namespace trafoc
