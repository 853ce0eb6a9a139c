/*
 * Plays scripted keys into the main menu on a simulated console and checks both the stage it
 * returns and the screen it leaves. Each test queues its keys first and then calls mainMenu, which
 * reads them until one of five digits chooses a stage. When the queue runs dry the call ends with
 * EndOfKeys; the tests that look at the drawn menu rely on this, because the screen model stays
 * readable after the exception.
 */
#include "dialogue/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::expectExactlyLit;
using test::expectForegrounds;
using test::expectScreen;
using test::PixelMask;
using test::writtenRow;

TEST(MainMenu, DrawsFiveChoicesInTwoBoxes) {
    auto rig = test::makeRig();
    // No key is queued, so the menu draws itself, asks for a key and throws.
    EXPECT_THROW(mainMenu(rig->dialogue), EndOfKeys);
    const ScreenModel& m = rig->console.model();
    ASSERT_EQ(m.mode(), ScreenMode::Graphics);

    // The characters as written and the double box a terminal derives from the two outlines.
    expectScreen(m, R"(



                               M  E  N  U


                ╔════════════════════════════════════════╗
                ║                                        ║
                ║                                        ║
                ║         Vysledky      -->   1          ║
                ║                                        ║
                ║         Tisk (FX-80)  -->   2          ║
                ║                                        ║
                ║         Nove zadani   -->   3          ║
                ║                                        ║
                ║         Jine jadro    -->   4          ║
                ║                                        ║
                ║         Konec         -->   5          ║
                ║                                        ║
                ╚════════════════════════════════════════╝










)");
    // The heading white, the choices light cyan with their keys yellow.
    expectForegrounds(m, R"(



7777777777777777777777777777777ffffffffff





77777777777777777777777777bbbbbbbbbbbbbbbbbbbbe

77777777777777777777777777bbbbbbbbbbbbbbbbbbbbe

77777777777777777777777777bbbbbbbbbbbbbbbbbbbbe

77777777777777777777777777bbbbbbbbbbbbbbbbbbbbe

77777777777777777777777777bbbbbbbbbbbbbbbbbbbbe












)");
    // Bare line ends mean that no row has a cell with a coloured background.
    EXPECT_EQ(test::backgroundMask(m), std::string(kGraphicsRows, '\n'));

    // Exactly the two outlines are lit, in colour 15: rectangles of 336 x 216 and 328 x 208.
    PixelMask mask;
    // Corners are inclusive: 465 - 130 + 1 = 336 wide and 320 - 105 + 1 = 216 high. The inner box
    // lies 4 pixels further in on every side.
    mask.box(130, 105, 465, 320);
    mask.box(134, 109, 461, 316);
    // The four corners belong to two sides each, hence the - 4: 1100 pixels outside and 1068
    // inside. The sum holds only if the outlines share no pixel.
    EXPECT_EQ(mask.count(), 2 * (336 + 216) - 4 + 2 * (328 + 208) - 4);
    expectExactlyLit(m, mask);
    EXPECT_EQ(m.pixel(130, 105), 15);
    EXPECT_EQ(m.pixel(461, 316), 15);
    EXPECT_EQ(m.pixel(132, 107), 0);
}

TEST(MainMenu, EachKeyChoosesItsStage) {
    const struct {
        char key;
        FlowStage next;
    } cases[] = {
        {'1', FlowStage::ShowWindingPrescription},
        {'2', FlowStage::PrintReport},
        {'3', FlowStage::EnterSpecification},
        {'4', FlowStage::SelectCore},
        {'5', FlowStage::End},
    };
    for (const auto& c : cases) {
        auto rig = test::makeRig();
        // The digit alone decides; no RETURN follows it.
        rig->keyboard.press(static_cast<unsigned char>(c.key));
        EXPECT_EQ(mainMenu(rig->dialogue), c.next) << c.key;
        EXPECT_TRUE(rig->keyboard.empty());
    }
}

TEST(MainMenu, OtherKeysAreIgnoredWithoutATrace) {
    auto plain = test::makeRig();
    EXPECT_THROW(mainMenu(plain->dialogue), EndOfKeys);

    auto rig = test::makeRig();
    // '/' and ':' enclose the digits in ASCII, and '0' and '6' enclose the valid choices, so a
    // range test that is off by one fails here.
    const int ignored[] = {'0', '6', '9',        'a',        'A',           'z',      ' ',
                           '/', ':', kKeyReturn, kKeyEscape, kKeyBackspace, kKeyNone, kKeyLeft};
    for (int key : ignored) rig->keyboard.press(key);
    EXPECT_THROW(mainMenu(rig->dialogue), EndOfKeys);
    // All 14 keys were read before the next request threw.
    EXPECT_EQ(rig->keyboard.taken, 14);
    EXPECT_TRUE(rig->console.model() == plain->console.model());
    EXPECT_EQ(rig->display.beeps, 0);

    // The next valid key is taken.
    rig = test::makeRig();
    // The first four keys are passed over and 4 chooses, which makes five taken.
    rig->type("0x6\r4");
    EXPECT_EQ(mainMenu(rig->dialogue), FlowStage::SelectCore);
    EXPECT_EQ(rig->keyboard.taken, 5);
}

TEST(MainMenu, SameScreenWhateverWasShownBefore) {
    // After the results (graphics screen, lines and text on it) and from a text screen.
    auto fromGraphics = test::makeRig();
    fromGraphics->console.setGraphicsScreen();
    fromGraphics->console.moveTo(20, 5);
    fromGraphics->console.printText("left over");
    fromGraphics->console.drawBox(33, 6, 596, 200, 15);
    EXPECT_THROW(mainMenu(fromGraphics->dialogue), EndOfKeys);

    auto fromText = test::makeRig();
    fromText->console.setTextScreen();
    fromText->console.printText("text screen");
    EXPECT_THROW(mainMenu(fromText->dialogue), EndOfKeys);

    // Equal models show that neither the old mode nor its contents shine through; the two checks
    // below name the old text and the old box corner.
    EXPECT_TRUE(fromGraphics->console.model() == fromText->console.model());
    EXPECT_EQ(writtenRow(fromGraphics->console.model(), 20), "");
    EXPECT_EQ(fromGraphics->console.model().pixel(33, 6), 0);
}

}  // namespace
}  // namespace trafoc
