// The colour text dump of a screen.

#include "render/screen_ansi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "render/palette.h"
#include "support/rig.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

namespace c = colour;

const std::string kToResults = test::workedKeys("\r");

// The colours an ANSI text gives each UTF-8 character: (SGR in force, character).
std::vector<std::pair<std::string, std::string>> coloured(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string sgr;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\x1b') {
            const std::size_t end = text.find('m', i);
            // From the escape at i, i + 2 skips ESC and '[', and the length leaves out the closing
            // 'm': "\x1b[0;97;40m" gives "0;97;40". This relies on each escape in the text being
            // such a colour sequence.
            sgr = text.substr(i + 2, end - i - 2);
            i = end + 1;
            continue;
        }
        std::size_t length = 1;
        // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then
        // fail every comparison below. The thresholds go from high to low, so 0xE2 stops at three
        // bytes.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // Newlines get an entry too, under whatever colours are in force.
        out.emplace_back(sgr, text.substr(i, length));
        i += length;
    }
    return out;
}

bool isBoxCharacter(const std::string& ch) {
    // U+2500 to U+257F: E2 94 80 to E2 95 BF.
    return ch.size() == 3 && ch[0] == '\xE2' && (ch[1] == '\x94' || ch[1] == '\x95');
}

TEST(AnsiDump, EveryLineCharacterOfTheResultsScreenIsWhite) {
    auto rig = test::makeRig();
    rig->type(kToResults);
    rig->runUntilKeysEnd();
    const std::string ansi = ansiScreenText(rig->console.model());
    int boxes = 0;
    for (const auto& [sgr, ch] : coloured(ansi)) {
        if (!isBoxCharacter(ch)) continue;
        ++boxes;
        EXPECT_EQ(sgr, "0;97;40") << ch;
    }
    EXPECT_GT(boxes, 300);  // the frames are there at all
    // The values stand in yellow, the units in light green, the labels in light cyan.
    EXPECT_NE(ansi.find("\x1b[0;96;40mZtratove cislo"), std::string::npos);
    // Searching for sequence and text together also demands that the colour run begins exactly at
    // this text.
    EXPECT_NE(ansi.find("\x1b[0;93;40m2.800"), std::string::npos);
    EXPECT_NE(ansi.find("\x1b[0;92;40mW/kg"), std::string::npos);
}

TEST(AnsiDump, RowsWithColoursBlinkingAndResets) {
    auto rig = test::makeRig();
    Console& console = rig->console;
    console.setColours(c::kYellow, c::kBlack);
    console.printText("ab");
    console.setColours(c::kLightGrey, 12);  // the prompts' background: red
    console.printText(" x ");
    console.moveTo(2, 3);
    // 30 is 16 + 14: the blink bit plus yellow, which the dump writes as 93 with a trailing 5.
    console.setColours(30, c::kBlack);  // blinking yellow
    console.printText("Z");
    console.setColours(c::kBrown, c::kBlue);
    console.printText("q");
    const ScreenModel& model = console.model();
    EXPECT_EQ(ansiRowText(model, 1), "\x1b[0;93;40mab\x1b[0;37;41m x \x1b[0m");
    // The cursor jumped to column 3, so the two cells never written come out as light grey on
    // black spaces.
    EXPECT_EQ(ansiRowText(model, 2), "\x1b[0;37;40m  \x1b[0;93;40;5mZ\x1b[0;33;44mq\x1b[0m");
    // An untouched row gives no text at all, not even a reset; row 0 lies outside the rows, which
    // count from 1.
    EXPECT_EQ(ansiRowText(model, 3), "");
    EXPECT_EQ(ansiRowText(model, 0), "");
    const std::string screen = ansiScreenText(model);
    // Empty rows keep their newline, so the count is the screen's full height.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    EXPECT_EQ(screen.substr(0, ansiRowText(model, 1).size() + 1), ansiRowText(model, 1) + "\n");
}

}  // namespace
}  // namespace trafoc
