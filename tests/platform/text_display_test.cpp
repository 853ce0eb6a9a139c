/*
 * Checks how a TextDisplay turns a ScreenModel into lines of text in a string stream. The tests
 * change cells of the fixture's model, pass it to present or writeFinal, and split what was
 * collected. The constructor's flag selects between the final screen alone and a numbered dump of
 * changed screens, so the order of edits and calls decides the expected output.
 */
#include "platform/text_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::splitLines;

class TextDisplayTest : public ::testing::Test {
  protected:
    std::unique_ptr<ScreenModel> model = std::make_unique<ScreenModel>();
    std::ostringstream out;
};

TEST_F(TextDisplayTest, WithoutDumpEachOnlyTheFinalScreenIsWritten) {
    TextDisplay display(out, false);
    model->cell(1, 1).ch = 'A';
    display.present(*model);
    EXPECT_EQ(out.str(), "");
    model->cell(2, 3).ch = 'B';
    display.writeFinal(*model);
    const auto lines = splitLines(out.str());
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "A");
    // Cells count from 1, row first: (2, 3) is the second line after two blanks, with no padding
    // behind it.
    EXPECT_EQ(lines[1], "  B");
    EXPECT_EQ(lines[24], "");
}

TEST_F(TextDisplayTest, DumpEachNumbersChangedScreensAndSkipsRepeats) {
    TextDisplay display(out, true);
    model->cell(1, 1).ch = 'A';
    display.present(*model);
    display.present(*model);  // the same screen again: nothing new
    model->cell(1, 1).ch = 'B';
    display.present(*model);
    display.writeFinal(*model);  // the keys ran out on the screen already written
    const auto lines = splitLines(out.str());
    // A dumped screen takes 26 lines, its header and 25 rows.
    ASSERT_EQ(lines.size(), 2u * 26u);
    EXPECT_EQ(lines[0], "--- screen 1 ---");
    EXPECT_EQ(lines[1], "A");
    EXPECT_EQ(lines[26], "--- screen 2 ---");
    EXPECT_EQ(lines[27], "B");
    EXPECT_EQ(display.screensWritten(), 2);
}

TEST_F(TextDisplayTest, DumpEachWritesAFinalScreenThatWasNotShownYet) {
    TextDisplay display(out, true);
    display.present(*model);
    model->cell(5, 80).ch = 'Z';
    display.writeFinal(*model);
    const auto lines = splitLines(out.str());
    ASSERT_EQ(lines.size(), 2u * 26u);
    EXPECT_EQ(lines[26], "--- screen 2 ---");
    // Index 26 holds the second header, so row 5 of that screen is 27 + 4 = 31.
    EXPECT_EQ(lines[27 + 4], std::string(79, ' ') + "Z");
}

TEST_F(TextDisplayTest, GraphicsScreenIsThirtyLines) {
    TextDisplay display(out, false);
    model->reset(ScreenMode::Graphics, 0);
    display.writeFinal(*model);
    EXPECT_EQ(splitLines(out.str()).size(), 30u);
}

}  // namespace
}  // namespace trafoc
