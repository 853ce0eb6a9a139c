// The English dialogue, screen by screen: each screen as a literal, and against its Czech twin
// (the same keys with "a" for yes) the same ruled lines, the same backgrounds, the same colour
// wherever both show a character, and the same screen mode, so that no field or coloured cell moved
// for the other words. And the English report of the worked design, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/printed_report.h"
#include "dialogue/worked_design.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

// Runs the dialogue twice for each table entry, once in English and once in Czech, and compares
// what the two runs leave on the console. runIn builds a fresh rig, queues the keys and runs the
// dialogue until it wants a key that is not there, so the screen under test is the one waiting at
// that moment. Each entry replays the dialogue from the title, and no state passes between cases.
// Two more tests stand apart from the table: one checks which key means yes, the other the printed
// bytes of a design loaded directly.
struct ScreenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there: letters, digits and underscores.
    const char* name;
    // Everything typed from the title screen on, with "\r" for RETURN. The view points into a
    // string literal, which lives as long as the program, so copies of the case stay valid.
    std::string_view keys;  // English keys: "y" for yes
    // Matters only to a run that gets as far as opening the printer; the other cases carry None.
    PrinterFault openFault;
    // One source line for each screen row, blank rows included: the title's literal has 25 lines
    // after the opening one. Taking out a blank line moves every row below it.
    std::string_view screen;
};

// The Czech keys of the same run: "a" for every yes.
std::string czechKeys(std::string_view keys) {
    // The view is read-only and shared with the English run, so the swap is done on a copy.
    std::string czech(keys);
    // Swaps every "y", whatever prompt it answers, so a case may use that letter only for yes:
    // "\ry1\r12\r" becomes "\ra1\r12\r". The "n" for no is the same key in both languages and
    // stays. One key replaces one key, so both runs have equally many.
    std::replace(czech.begin(), czech.end(), 'y', 'a');
    return czech;
}

// Language and printer fault are set before the first key is used, since the title already shows
// words and the printer is opened in the middle of the run. The whole rig is handed back, because
// the tests look at its console, dialogue, keyboard and printer after the run has stopped.
std::unique_ptr<test::Rig> runIn(Language language, std::string_view keys, PrinterFault fault) {
    auto rig = test::makeRig();
    rig->dialogue.language = language;
    rig->printer.openFault = fault;
    rig->type(keys);
    // Comes back when the queued keys are used up, with the dialogue still at its prompt. With no
    // keys at all that is the title screen.
    rig->runUntilKeysEnd();
    return rig;
}

// Yes, no and the menu choices act at once, while numbers need a RETURN. So
// "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy\r" reads: leave the title, accept 220 V, one secondary, 12 V, 1
// A, core 10, 1.2 T, 3.2 A/mm2, go on from the wires, interleave, accept the reserve, leave the
// prescription. The refusals depend on the sizes chosen: 12 V at 100 A is 1200 W, within the 2600
// W limit, so that run gets as far as the wire warning, while 1000 V at 10 A is 10000 W and stops
// at the power.
const ScreenCase kScreens[] = {
    // The title screen: the band, the help in thirteen lines, the RETURN prompt.
    {"Title", "", PrinterFault::None, R"(
******************************************************************************

   QOLT/1992         Design of transformers on C-cores
                                  V 1.5
******************************************************************************


        With this program you can design transformers on C-cores with a
     secondary power of 0.6 to 2600 W. Should a specification in a special
     case be impossible to meet, the program tells you so with a message.
     The C-cores are offered for the calculation in a table, with their
     type designations. The program also works with a table of standard
     wires up to 3.0 mm in diameter.
        If you design a transformer for a continuous full load, remember
     that for the best efficiency the copper loss should about equal the
     core loss. This is reached by the choice of some parameters in the
     course of the design. Repeating the calculation with other parameters
     gets you the results you want.
        The printing routine (menu, item 2) is written for an Epson FX-80
     and compatible printers.


                            Continue with <RETURN>


)"},
    // The primary voltage refused: "n" echoed, the entry of a new one.
    {"NewPrimaryVoltage", "\rn", PrinterFault::None, R"(



 Primary voltage is  220 V / 50 Hz

 Accept       <y/n>            ? n


 Primary voltage ?
















)"},
    // Accepted, eight secondaries refused, one of 12 V; its current asked.
    {"Specification", "\ry8\r1\r12\r", PrinterFault::None, R"(



 Primary voltage is  220 V / 50 Hz

 Accept       <y/n>            ? yes

 Number of secondaries         ? 8

 At most 7 secondaries !

 Number of secondaries         ? 1


 1. secondary voltage   [V]    ? 12
 1. secondary current  [A]    ?









)"},
    // The core table for 12 W, core 10 blinking.
    {"CoreTable", "\ry1\r12\r1\r", PrinterFault::None, R"(
        Secondary power   PS =  12  [W]
        Choose a core from the table by PS <1-36>   ?

          No.      Core       PS [W]      No.     Core       PS [W]
           1       08 001       0.6        19     26 001       84
           2       08 002       0.8        20     20 006       96
           3       08 003       1.2        21     26 002      110
           4       10 001       2.0        22     26 004      150
           5       10 002       2.6        23     26 003      170
           6       10 003       3.3        24     26 005      220
           7       10 004       5.5        25     26 006      290
           8       12 003       7.0        26     31 000      290
           9       12 004      11.0        27     31 004      350
          10       12 005      14.0        28     31 003      450
          11       16 003      14.0        29     31 005      450
          12       16 004      20.0        30     40 001      700
          13       20 001      21.0        31     31 006      720
          14       16 005      26.0        32     40 002     1100
          15       20 002      32.0        33     40 003     1400
          16       20 003      45.0        34     50 004     1400
          17       20 004      50.0        35     50 005     2200
          18       20 005      65.0        36     50 006     2600
          No.      Core       PS [W]      No.     Core       PS [W]


)"},
    // Flux density, turns, current density and wires of the worked design.
    {"ElectricalDesign", "\ry1\r12\r1\r10\r1.2\r3.2\r", PrinterFault::None, R"(
 Primary input power :                   17.143            [W]

 Recommended flux density :              1.0 - 1.6         [T]

 Choose the flux density               ? 1.2

 Turns per volt        :                 10.427            [turns]


 Primary turns   :                n 0    2294              [turns]

 Secondary turns :                n 1    147               [turns]

 Recommended current density :           3.2               [A/mm2]

 Choose current density < 3.2 - 5 >    ? 3.2               [A/mm2]

 Wire diameters :            d 0         0.190             [mm]
                             d 1         0.630             [mm]
  Continue with <RETURN>





)"},
    // A current density below the recommended one, refused and asked again.
    {"CurrentDensityOutOfRange", "\ry1\r12\r1\r10\r1.2\r2\r", PrinterFault::None, R"(
 Primary input power :                   17.143            [W]

 Recommended flux density :              1.0 - 1.6         [T]

 Choose the flux density               ? 1.2

 Turns per volt        :                 10.427            [turns]


 Primary turns   :                n 0    2294              [turns]

 Secondary turns :                n 1    147               [turns]

 Recommended current density :           3.2               [A/mm2]

 Choose current density < 3.2 - 5 >    ? 2                 [A/mm2]

 Value out of range !

 Recommended current density :           3.2               [A/mm2]

 Choose current density < 3.2 - 5 >    ?



)"},
    // 100 A wants a wire above 3 mm.
    {"OverloadWarning", "\ry1\r12\r100\r33\r1.2\r3\r", PrinterFault::None, R"(


                              W A R N I N G  !!!


                      Heavy current load in winding 1
                      The wire would be > 3mm

                      Split the load over more windings !

                            Continue with <RETURN>














)"},
    // More than 2600 W refused.
    {"PowerTooLarge", "\ry1\r1000\r10\r", PrinterFault::None, R"(



 Primary voltage is  220 V / 50 Hz

 Accept       <y/n>            ? yes

 Number of secondaries         ? 1


 1. secondary voltage   [V]    ? 1000
 1. secondary current  [A]    ? 10

 Not designed: PS > 2600 W








                            Continue with <RETURN>


)"},
    // A primary of 1 mV gets no turn.
    {"PrimaryWithoutTurns", "\rn0.001\ry1\r12\r1\r10\r1.2\r", PrinterFault::None, R"(
 Primary input power :                   17.143            [W]

 Recommended flux density :              1.0 - 1.6         [T]

 Choose the flux density               ? 1.2

 Turns per volt        :                 10.427            [turns]


 Primary turns   :                n 0    0                 [turns]

 The primary gets 0 turns !

 Raise the primary voltage !

  Continue with <RETURN>









)"},
    // Interleaved, the reserve and its question.
    {"WindowReserve", "\ry1\r12\r1\r10\r1.2\r3.2\r\ry", PrinterFault::None, R"(


 Windings with interleaves       <y/n>   ?  yes

 Window reserve is  16.9  %

 Accept      <y/n>   ?


















)"},
    // The worked windings on core 1: the window is too small.
    {"WindowTooSmall", "\ry1\r12\r1\r1\r1.2\r1.1\r\ry", PrinterFault::None, R"(


 Windings with interleaves       <y/n>   ?  yes


 Window too small, core 1  ( short by 98.3 % )

 Choose a larger core !

  Continue with <RETURN>















)"},
    // Both tables on one page.
    {"PrescriptionOneSecondary", "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy", PrinterFault::None, R"(
                           Winding prescription
          ┌────────────────┬─────────────┬────────────┬────────────┐
          │                │             │            │            │
          │       U [V]    │    I [A]    │ n [turns]  │   d [mm]   │
          ├───┬────────────┼─────────────┼────────────┼────────────┤
          │ 0 │   220.0    │    0.092    │    2294    │   0.190    │
          │ 1 │    12.0    │    1.000    │     147    │   0.630    │
          └───┴────────────┴─────────────┴────────────┴────────────┘


                               Interleaves
          ┌────────────┬────────────────┬──────────────────────────┐
          │            │                │                          │
          │     Layers │ Interleaves    │         Material         │
          ├───┬────────┼────────────────┼──────────────────────────┤
          │ 0 │   17   │     16 x       │ paper K30, 0.03 mm       │
          │ 1 │    4   │      3 x       │ pressboard, 0.1 mm       │
          ├───┴────────┴────────────────┴──────────────────────────┤
          │   Between the windings :                               │
          │   2 sheets of varnished cloth, 0.1 mm                  │
          └────────────────────────────────────────────────────────┘







                           Continue with <RETURN>

)"},
    // Five secondaries: the winding table has the first page.
    {"PrescriptionFiveSecondariesFirstPage",
     "\ry5\r12\r1\r24\r0.5\r6\r2\r9\r1\r15\r0.3\r17\r1.2\r5\r\ryy", PrinterFault::None, R"(
                           Winding prescription
          ┌────────────────┬─────────────┬────────────┬────────────┐
          │                │             │            │            │
          │       U [V]    │    I [A]    │ n [turns]  │   d [mm]   │
          ├───┬────────────┼─────────────┼────────────┼────────────┤
          │ 0 │   220.0    │    0.331    │    2039    │   0.280    │
          │ 1 │    12.0    │    1.000    │     124    │   0.500    │
          │ 2 │    24.0    │    0.500    │     247    │   0.355    │
          │ 3 │     6.0    │    2.000    │      62    │   0.710    │
          │ 4 │     9.0    │    1.000    │      93    │   0.500    │
          │ 5 │    15.0    │    0.300    │     154    │   0.265    │
          └───┴────────────┴─────────────┴────────────┴────────────┘

                           Continue with <RETURN>
















)"},
    // ... and the interleave table a page of its own.
    {"PrescriptionFiveSecondariesSecondPage",
     "\ry5\r12\r1\r24\r0.5\r6\r2\r9\r1\r15\r0.3\r17\r1.2\r5\r\ryy\r", PrinterFault::None, R"(









                               Interleaves
          ┌────────────┬────────────────┬──────────────────────────┐
          │            │                │                          │
          │     Layers │ Interleaves    │         Material         │
          ├───┬────────┼────────────────┼──────────────────────────┤
          │ 0 │   13   │     12 x       │ paper S1, 0.065 mm       │
          │ 1 │    2   │      1 x       │ pressboard, 0.1 mm       │
          │ 2 │    2   │      1 x       │ paper S1, 0.065 mm       │
          │ 3 │    1   │      0 x       │       no interleaves     │
          │ 4 │    1   │      0 x       │       no interleaves     │
          │ 5 │    1   │      0 x       │       no interleaves     │
          ├───┴────────┴────────────────┴──────────────────────────┤
          │   Between the windings :                               │
          │   2 sheets of varnished cloth, 0.1 mm                  │
          └────────────────────────────────────────────────────────┘




                           Continue with <RETURN>

)"},
    // The results of the worked design.
    {"Results", "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy\r", PrinterFault::None, R"(
    ┌─────────────────────────────────────────────────────────────────────┐
    │      Core type C                  12 005                            │
    │      Loss number                   2.800          W/kg              │
    │      Flux density                  1.200          T                 │
    │      Current density               3.200          A/mm2             │
    │      Turns per volt               10.427          turns/V           │
    │      Core loss                     0.986          W                 │
    │      Copper loss                   2.037          W                 │
    │      Efficiency                   79.877          %                 │
    │      Temperature rise             42.402          'C                │
    │      No-load current               0.008          A                 │
    │      Input power                  17.143          W                 │
    └─────────────────────────────────────────────────────────────────────┘

    ┌───────────────────────────┬─────────────────┬───────────────────────┐
    │     No-load voltage [V]   │  DC res. [ohm]  │  Operating res. [ohm] │
    ├───┬───────────────────────┼─────────────────┼───────────────────────┤
    │ 0 │       -               │     169.669     │         -             │
    │ 1 │     14.037            │       1.037     │        2.037          │
    └───┴───────────────────────┴─────────────────┴───────────────────────┘
                 Design finished on  5. 3.92  at 09:05







                           Continue with <RETURN>

)"},
    // The menu, its choices numbered 1 to 5.
    {"Menu", "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy\r\r", PrinterFault::None, R"(



                               M  E  N  U


                ╔════════════════════════════════════════╗
                ║                                        ║
                ║                                        ║
                ║         Results       -->   1          ║
                ║                                        ║
                ║         Print (FX-80) -->   2          ║
                ║                                        ║
                ║         New design    -->   3          ║
                ║                                        ║
                ║         Other core    -->   4          ║
                ║                                        ║
                ║         Quit          -->   5          ║
                ║                                        ║
                ╚════════════════════════════════════════╝










)"},
    // Choice 2 asks for the printer.
    {"SwitchPrinterOn", "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy\r\r2", PrinterFault::None, R"(









                           Switch the printer on !












                          Continue with <RETURN>


)"},
    // A printer that cannot be opened.
    {"PrinterFault", "\ry1\r12\r1\r10\r1.2\r3.2\r\ryy\r\r2\r", PrinterFault::CannotOpen, R"(









                           Cannot open the printer !












                          Continue with <RETURN>


)"},
};

// Holds nothing of its own; it only ties the table's entries to the test below, which builds its
// two rigs itself.
class EnglishScreen : public testing::TestWithParam<ScreenCase> {};

// The literal pins the English screen, and the Czech run serves as the reference for layout and
// colour. A change to a screen's layout therefore has to be made in both languages, and in the
// literal as well.
TEST_P(EnglishScreen, ShowsTheEnglishWordsInTheFieldsOfTheCzechScreen) {
    const ScreenCase& c = GetParam();
    const auto english = runIn(Language::English, c.keys, c.openFault);
    // Gets the same fault as the English run, so that both take the same way through the printer's
    // screens.
    const auto czech = runIn(Language::Czech, czechKeys(c.keys), c.openFault);
    const ScreenModel& en = english->console.model();
    const ScreenModel& cs = czech->console.model();
    // Checks the English words alone; the Czech words are never compared with a literal here, only
    // their places and colours.
    test::expectScreen(en, c.screen);
    // An ASSERT, because the checks below read both models by the same rows, columns and pixels,
    // and that means nothing when one shows text and the other graphics.
    ASSERT_EQ(en.mode(), cs.mode());
    // Covers what the loop over the characters passes over: a coloured field that has moved or
    // changed its width shows here even where it holds only blanks.
    EXPECT_EQ(test::backgroundMask(en), test::backgroundMask(cs));
    // The pixels are compared as two whole ranges, and a different length counts as a difference
    // too. EXPECT_TRUE with a message keeps a failure down to one line.
    EXPECT_TRUE(std::ranges::equal(en.pixels(), cs.pixels())) << "the ruled lines differ";
    // Where both screens show a character, it has the same colour.
    for (int r = 1; r <= en.rows(); ++r)
        for (int col = 1; col <= kColumns; ++col) {
            // Rows and columns count from 1, as on the screen, hence the loops that run up to and
            // including the last one.
            const Cell& e = en.cell(r, col);
            const Cell& z = cs.cell(r, col);
            // A cell counts as empty when it holds a space or a zero. Words of different length
            // leave such cells in one language where the other has a letter, and the colour of a
            // letter that is not there says nothing, so those pairs are skipped.
            if (e.ch != ' ' && e.ch != '\0' && z.ch != ' ' && z.ch != '\0') {
                // Goes on after a mismatch, so that a wrongly coloured word is reported over its
                // full width, with row and column.
                EXPECT_EQ(e.foreground, z.foreground) << "row " << r << " column " << col;
            }
        }
    // Only the row is compared. The column may rightly differ, since the prompt's text in front of
    // the cursor can be longer in one language.
    EXPECT_EQ(en.cursorRow, cs.cursorRow) << "the cursor's row";
    // The same design either way: the words change nothing of the figures.
    EXPECT_TRUE(english->dialogue.design == czech->dialogue.design);
    // The windings are kept outside the design, so they need a comparison of their own.
    EXPECT_TRUE(english->dialogue.windings == czech->dialogue.windings);
    // The counts can be compared directly because czechKeys keeps the number of keys. A difference
    // would mean that one run stopped before its keys were used up.
    EXPECT_EQ(english->keyboard.taken, czech->keyboard.taken);
}

// Without this the parameterised test would have no cases. Each entry of the table becomes one
// test, so a new screen needs only a new entry.
INSTANTIATE_TEST_SUITE_P(EveryScreen, EnglishScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                             // The outer param is GoogleTest's description of the case, the inner
                             // one the ScreenCase itself. Named this way, a failure shows the
                             // screen, such as CoreTable, instead of its index.
                             return std::string(param.param.name);
                         });

// The yes key of one language is nothing to the other: "a" waits in English, "y" in Czech.
TEST(EnglishDialogue, YesIsYAndAIsIgnored) {
    // Both directions are tried, since a prompt that took either key in either language would pass
    // a test of the right key alone.
    for (Language language : {Language::English, Language::Czech}) {
        const char* other = language == Language::English ? "a" : "y";
        // The "\r" leaves the title, so the second key meets the question about the primary
        // voltage.
        const auto ignored = runIn(language, std::string("\r") + other, PrinterFault::None);
        // The same run without the second key gives the screen as it looks while the question is
        // still open.
        const auto waiting = runIn(language, "\r", PrinterFault::None);
        // An equal screen shows that the foreign key was neither echoed nor taken as an answer.
        test::expectSameScreen(ignored->console.model(), waiting->console.model());
        const char* yes = language == Language::English ? "y" : "a";
        const auto accepted = runIn(language, std::string("\r") + yes, PrinterFault::None);
        // Row 6 is the line of the question. Its "?" stands in column 32 and the answer starts in
        // column 34, which is index 33 of the string. The single key is echoed as a whole word,
        // and since substr runs to the end of the row, nothing may follow that word.
        EXPECT_EQ(test::writtenRow(accepted->console.model(), 6).substr(33),
                  language == Language::English ? "yes" : "ano");
    }
}

// The report of the worked design in English, line by line, without the CR LF of every line:
// the Czech report's control bytes and tab stops with English words.
TEST(EnglishReport, WorkedDesignByteForByte) {
    // Kept apart from the letter after it, because a hex escape takes in every hex digit that
    // follows: "\x1bD" would be read as one number, not as ESC and D. On an Epson printer ESC @
    // resets, and ESC D sets the tab stops.
    const std::string esc = "\x1b";
    // SO switches an Epson printer to double width for the rest of the line, which is why both
    // heading lines begin with it.
    const std::string so = "\x0e";
    // The braces in std::string{16, 29, 44, 59, 0} list single bytes, the last a zero that ends
    // the tab stops; the round brackets in std::string(35, '-') repeat one character. The figures
    // bear each other out: the efficiency is 12 / (12 + 0.986 + 2.037) = 79.877 %, and the no-load
    // voltage is 12 V plus 1 A times 2.037 ohm = 14.037 V. The window reserve of 16.889 is the
    // 16.9 of the dialogue's screen.
    const std::vector<std::string> expected = {
        esc + "@",
        so + " 05-03-1992    C-core      09:05:07",
        so + " " + std::string(35, '-'),
        esc + "D" + std::string{16, 29, 44, 59, 0},
        "\r",
        "  Winding\t U [V]\t  I [A]\tn [turns]\td [mm]",
        "  -------\t -----\t  -----\t---------\t------",
        "     0\t 220.0\t  0.092\t  2294\t 0.190",
        "     1\t  12.0\t  1.000\t   147\t 0.630",
        "\r",
        "\r",
        "  Winding  No-load voltage [V]   DC resistance [ohm] Operating resistance [ohm]",
        "  -------  -------------------   ------------------- --------------------------",
        esc + "D" + std::string{4, 16, 35, 56, 0} + "\t 0\t   -\t   169.669\t    -",
        "\t 1\t  14.037\t     1.037\t    2.037",
        "\r",
        "\r",
        "  Winding     Layers   Interleaves              Material",
        "  -------     ------   -----------              --------",
        "     0          17          16 x          paper K30, 0.03 mm",
        "     1           4           3 x          pressboard, 0.1 mm",
        "\r",
        "  Between windings:  2 sheets of varnished cloth, 0.1 mm",
        "\r",
        esc + "D" + std::string{25, 40, 0},
        "  Core type C\t     12 005",
        "  Loss number\t      2.800\tW/kg",
        "  Flux density\t      1.200\tT",
        "  Current density\t      3.200\tA/mm2",
        "  Turns per volt\t     10.427\tturns/V",
        "  Core loss\t      0.986\tW",
        "  Copper loss\t      2.037\tW",
        "  Efficiency\t     79.877\t%",
        "  Temperature rise\t     42.402\t'C",
        "  No-load current\t      0.008\tA",
        "  Input power\t     17.143\tW",
        "  Window reserve\t     16.889\t%\r",
        esc + "@",
    };
    auto rig = test::makeRig();
    // Puts the finished figures straight into the dialogue, so a failure here points to the
    // printing and not to the entry of the design.
    test::loadWorkedDesign(rig->dialogue);
    rig->dialogue.language = Language::English;
    // Answers the request to switch the printer on. It has to be queued before the call, because
    // printReport waits for it before it returns.
    rig->type("\r");
    // The date and time in the heading come from the rig's clock, which is left here as makeRig
    // sets it.
    EXPECT_EQ(printReport(rig->dialogue), FlowStage::MainMenu);
    std::string all;
    // Entries that are just "\r" therefore come out as CR CR LF, and the zero bytes of the tab
    // lists are kept, since std::string carries its length.
    for (const std::string& line : expected) all += line + "\r\n";
    // One comparison of the whole output, so that an extra byte before, between or after the lines
    // fails as well.
    EXPECT_EQ(rig->printer.bytes, all);
}

}  // namespace
}  // namespace trafoc
