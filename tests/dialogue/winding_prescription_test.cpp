/*
 * Runs showWindingPrescription on a test rig and checks the finished screen through its text rows,
 * colours and lit pixels. Keys are queued before the call; when they run out the call throws
 * EndOfKeys, and several tests use that to stop at a prompt and look at what stands there. Small
 * counts show both tables on one screen and need one RETURN, while counts above 4 put the
 * interleave table on a second page and need two. The expected positions for whole counts come
 * from kGridCases, which the mask and text helpers share. The first test needs no rig and checks
 * only the material lookup and its two languages.
 */
#include "dialogue/winding_prescription.h"

#include <gtest/gtest.h>

#include "design/interleave_material.h"
#include "dialogue/worked_design.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::expectExactlyLit;
using test::expectForegrounds;
using test::expectScreen;
using test::PixelMask;
using test::placed;
using test::writtenRow;

// Widening 0.03f keeps its single-precision rounding: the result is about 0.0299999993, a
// different double from 0.03. The lookup matches exactly, so a plain decimal constant here would
// turn the first rows of the table into "no interleaves".
constexpr double kPaperK30 = static_cast<double>(0.03f);
constexpr double kPaperS1 = static_cast<double>(0.065f);
constexpr double kPressboard = static_cast<double>(0.1f);

// The engine names the material once; the prescription and the report show it in the
// dialogue's language, calc's text in the English one.
TEST(InterleaveMaterialText, NamesTheSheetsByTheirThickness) {
    using enum InterleaveMaterial;
    const struct {
        double count;
        double thickness;
        InterleaveMaterial material;
        std::string_view czech;
        std::string_view english;
    } cases[] = {
        {16, kPaperK30, PaperK30, " papir K30 CSN 502612", " paper K30, 0.03 mm"},
        {2, kPaperS1, PaperS1, " papir S1 CSN 502621", " paper S1, 0.065 mm"},
        {3, kPressboard, Pressboard, " lepenka 0,1mm CSN 503178", " pressboard, 0.1 mm"},
        {0, 0, None, "       bez prokladu", "       no interleaves"},
        // No sheets wins over a thickness left from the build-up.
        {0, kPaperK30, None, "       bez prokladu", "       no interleaves"},
        // Only the build-up's own single-precision thicknesses match; the decimal 0.1 does not.
        {3, 0.1, None, "       bez prokladu", "       no interleaves"},
        {3, 0.03, None, "       bez prokladu", "       no interleaves"},
        {3, 0.05, None, "       bez prokladu", "       no interleaves"},
    };
    WindingSet windings;
    windings.secondaryCount = 1;
    for (const auto& c : cases) {
        // Both fields are rewritten for every case, so no case depends on the one before it.
        windings[1].interleaveCount = c.count;
        windings[1].interleaveThickness = c.thickness;
        EXPECT_EQ(interleaveMaterialOf(windings[1]), c.material) << c.count << " " << c.thickness;
        EXPECT_EQ(interleaveMaterialText(windings, 1), c.czech) << c.count << " " << c.thickness;
        EXPECT_EQ(interleaveMaterialText(windings, 1, Language::English), c.english)
            << c.count << " " << c.thickness;
    }
}

TEST(WindingPrescription, WorkedDesignOnOneScreen) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    // Taken by value before the call, so that the comparison at the end has something the dialogue
    // cannot have touched.
    const DesignState designBefore = rig->dialogue.design;
    const WindingSet windingsBefore = rig->dialogue.windings;
    // One secondary means no page break, so this single RETURN answers the closing prompt. It must
    // be queued before the call, which would otherwise throw EndOfKeys instead of returning the
    // next stage.
    rig->type("\r");
    EXPECT_EQ(showWindingPrescription(rig->dialogue), FlowStage::EvaluatePerformance);

    const ScreenModel& m = rig->console.model();
    // Fatal, because the text, colour and pixel checks below make sense only for a graphics
    // screen.
    ASSERT_EQ(m.mode(), ScreenMode::Graphics);
    // The characters as written and the boxes a terminal derives from the ruled lines.
    expectScreen(m, R"(
                           Navijeci predpis trafa
          ┌────────────────┬─────────────┬────────────┬────────────┐
          │                │             │            │            │
          │       U [V]    │    I [A]    │  n [zav]   │   d [mm]   │
          ├───┬────────────┼─────────────┼────────────┼────────────┤
          │ 0 │   220.0    │    0.092    │    2294    │   0.190    │
          │ 1 │    12.0    │    1.000    │     147    │   0.630    │
          └───┴────────────┴─────────────┴────────────┴────────────┘


                               Proklady vinuti
          ┌────────────┬────────────────┬──────────────────────────┐
          │            │                │                          │
          │     Vrstev │ Pocet prokladu │         Material         │
          ├───┬────────┼────────────────┼──────────────────────────┤
          │ 0 │   17   │     16 x       │ papir K30 CSN 502612     │
          │ 1 │    4   │      3 x       │ lepenka 0,1mm CSN 503178 │
          ├───┴────────┴────────────────┴──────────────────────────┤
          │   Proklady mezi vinutimi :                             │
          │   2x lakovana tkanina 0,1mm CSN 502612                 │
          └────────────────────────────────────────────────────────┘







                           Dale klavesou <RETURN>

)");
    // Title white, headings yellow, winding numbers light green, values light cyan, the RETURN
    // prompt light magenta.
    expectForegrounds(m, R"(
777777777777777777777777777ffffffffffffffffffffff


777777777777777777eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

aaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
aaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb



777777777777777777777777777777fffffffffffffffff


7777777777777777eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

aaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
aaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb

ffffffffffffffffffffffffffffffffffffff
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb








777777777777777777777777777dddddddddddddddddddddd

)");
    // The expected mask has one line end per row and no other character, so a background mark in
    // any row fails the test.
    EXPECT_EQ(test::backgroundMask(m), std::string(kGraphicsRows, '\n'));

    // Showing the prescription changes nothing of the design.
    EXPECT_TRUE(test::sameBytes(rig->dialogue.windings, windingsBefore));
    EXPECT_TRUE(test::sameBytes(rig->dialogue.design, designBefore));
}

// The lines of grid 1 and grid 2 for a count, as the screens lay them out.
struct GridCase {
    // A double because the dialogue's count may have a fraction. The helpers cut it to an int to
    // number the rows, which loses nothing for the whole counts of the table.
    double count;
    int windingBottom;  // grid 1 rectangle's bottom edge
    int top;            // grid 2 rectangle's top edge
    int headingRule;    // grid 2 rule under the headings
    int lastRowRule;    // grid 2 rule under the last winding row
    int bottom;         // grid 2 rectangle's bottom edge
    int pagePromptRow;  // 0: no page break
    int titleRow;       // " Proklady vinuti "
    int firstRow;       // the primary's interleave row
    int insulationRow;  // "Proklady mezi vinutimi :"
};

// Edges grow by 16 pixels and rows by one per secondary. For a count n the winding grid ends at
// 100 + 16n, so 4 gives 164. On a shared screen the second grid starts at 175 + 16n and its title
// stands on row 10 + n; after a page break they return to 175 and row 10. Within grid 2 the
// heading rule is 41 below the top, the last row's rule 29 + 16n below that, and the bottom 55
// further: for 5 that is 175, 216, 325, 380. The page prompt stands on row 9 + n.
constexpr GridCase kGridCases[] = {
    {1, 116, 191, 232, 277, 332, 0, 11, 16, 19},  {2, 132, 207, 248, 309, 364, 0, 12, 17, 21},
    {4, 164, 239, 280, 373, 428, 0, 14, 19, 25},  {5, 180, 175, 216, 325, 380, 14, 10, 15, 22},
    {7, 212, 175, 216, 357, 412, 16, 10, 15, 24},
};

void addWindingGrid(PixelMask& mask, int bottom) {
    mask.box(80, 30, 540, bottom);
    mask.line(80, 74, 540, 74);
    // The edge of the number column starts at the heading rule, not at the top, because one
    // heading cell spans the number and voltage columns. The other edges run the full height.
    mask.line(113, 74, 113, bottom);
    for (int x : {220, 328, 436}) mask.line(x, 30, x, bottom);
}

void addInterleaveGrid(PixelMask& mask, const GridCase& g) {
    mask.box(80, g.top, 540, g.bottom);
    mask.line(80, g.headingRule, 540, g.headingRule);
    mask.line(80, g.lastRowRule, 540, g.lastRowRule);
    mask.line(113, g.headingRule, 113, g.lastRowRule);
    // These edges stop at the last row's rule, which leaves the band below it as one wide cell for
    // the insulation text.
    mask.line(190, g.top, 190, g.lastRowRule);
    mask.line(323, g.top, 323, g.lastRowRule);
}

// Rows and the columns given to placed count from 1, but substr counts from 0: substr(11, 3) reads
// columns 12 to 14, where the winding number stands. Keep the two apart when moving a column.
void expectInterleaveText(const ScreenModel& m, const GridCase& g) {
    const int ns = static_cast<int>(g.count);
    EXPECT_EQ(writtenRow(m, g.titleRow), placed({{31, " Proklady vinuti "}}));
    EXPECT_EQ(writtenRow(m, g.titleRow + 3).substr(16, 6), "Vrstev");
    // The bound is inclusive because winding 0 is the primary: ns secondaries make ns + 1 rows.
    for (int k = 0; k <= ns; ++k)
        EXPECT_EQ(writtenRow(m, g.firstRow + k).substr(11, 3), " " + std::to_string(k) + " ");
    // The row straight after the last winding must be blank, which catches a winding too many; the
    // insulation line follows one row later.
    EXPECT_EQ(writtenRow(m, g.firstRow + ns + 1), "");
    EXPECT_EQ(writtenRow(m, g.insulationRow), placed({{15, "Proklady mezi vinutimi :"}}));
    EXPECT_EQ(writtenRow(m, g.insulationRow + 1).substr(14),
              "2x lakovana tkanina 0,1mm CSN 502612");
    EXPECT_EQ(writtenRow(m, 29), placed({{28, "Dale klavesou <RETURN>"}}));
}

TEST(WindingPrescription, GridsAndRowsForEachCount) {
    for (const GridCase& g : kGridCases) {
        SCOPED_TRACE(g.count);
        auto rig = test::makeRig();
        test::loadDesignWithSecondaries(rig->dialogue, g.count);
        const int ns = static_cast<int>(g.count);
        const ScreenModel& m = rig->console.model();

        // No key is queued, so the call stops at the first prompt it reaches. With a page break
        // that is the end of page one, otherwise the end of the whole screen.
        if (g.pagePromptRow != 0) {
            // First page: the winding table and its grid, the prompt, nothing of the second.
            EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
            for (int k = 0; k <= ns; ++k)
                EXPECT_EQ(writtenRow(m, 6 + k).substr(11, 3), " " + std::to_string(k) + " ");
            EXPECT_EQ(writtenRow(m, g.pagePromptRow), placed({{28, "Dale klavesou <RETURN>"}}));
            for (int r = g.pagePromptRow + 1; r <= kGraphicsRows; ++r)
                EXPECT_EQ(writtenRow(m, r), "") << r;
            // 13 is light magenta, the digit d in the colour map of the worked design's test.
            EXPECT_EQ(m.cell(g.pagePromptRow, 28).foreground, 13);
            PixelMask firstPage;
            addWindingGrid(firstPage, g.windingBottom);
            // The mask holds the winding grid alone, so a line of the interleave grid drawn too
            // early would fail here.
            expectExactlyLit(m, firstPage);

            // Second page after one RETURN: only the interleave table and its grid.
            rig = test::makeRig();
            test::loadDesignWithSecondaries(rig->dialogue, g.count);
            // One RETURN passes the page break and nothing is left for the closing prompt, so the
            // call throws with page two still on the screen.
            rig->type("\r");
            EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
            // m still refers to the console of the rig just replaced, so page two needs a
            // reference of its own.
            const ScreenModel& page = rig->console.model();
            // Blank rows above the title show that the winding table was cleared and not drawn
            // over.
            for (int r = 1; r < g.titleRow; ++r) EXPECT_EQ(writtenRow(page, r), "") << r;
            expectInterleaveText(page, g);
            PixelMask secondPage;
            addInterleaveGrid(secondPage, g);
            expectExactlyLit(page, secondPage);
        } else {
            EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
            for (int k = 0; k <= ns; ++k)
                EXPECT_EQ(writtenRow(m, 6 + k).substr(11, 3), " " + std::to_string(k) + " ");
            expectInterleaveText(m, g);
            PixelMask screen;
            addWindingGrid(screen, g.windingBottom);
            addInterleaveGrid(screen, g);
            expectExactlyLit(m, screen);
        }
    }
}

// Three secondaries are the smallest count that shows an even and an odd made-up winding. Winding
// 2 gives 5 x 2 = 10 V, 2 / 4 = 0.5 A and 60 x 2 = 120 turns; winding 3 has one layer, so its
// interleave row shows a count of 0.
TEST(WindingPrescription, MadeUpSecondariesShowTheirOwnValuesAndMaterial) {
    auto rig = test::makeRig();
    test::loadDesignWithSecondaries(rig->dialogue, 3);
    EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
    const ScreenModel& m = rig->console.model();
    EXPECT_EQ(
        writtenRow(m, 8),
        placed({{12, " 2 "}, {17, "   10.0"}, {30, "   0.500"}, {46, "  120"}, {58, " 0.450"}}));
    EXPECT_EQ(
        writtenRow(m, 9),
        placed({{12, " 3 "}, {17, "   15.0"}, {30, "   0.750"}, {46, "  180"}, {58, " 1.000"}}));
    // R = 3: interleave rows 18 to 21.
    EXPECT_EQ(
        writtenRow(m, 20),
        placed({{12, " 2 "}, {18, "  2"}, {29, "  1"}, {33, "x"}, {42, " papir S1 CSN 502621"}}));
    EXPECT_EQ(
        writtenRow(m, 21),
        placed({{12, " 3 "}, {18, "  1"}, {29, "  0"}, {33, "x"}, {42, "       bez prokladu"}}));
}

TEST(WindingPrescription, OnlyReturnLeavesThePageBreakAndTheEnd) {
    auto rig = test::makeRig();
    test::loadDesignWithSecondaries(rig->dialogue, 5);
    // Keys that are not RETURN at the page break: the first page stays, nothing is echoed.
    rig->type("a n5\x1b");
    rig->keyboard.press(kKeyNone);
    rig->keyboard.press(kKeyLeft);
    EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
    // Five typed characters and two pressed keys: all seven are read and passed over, and the next
    // read finds the queue empty and throws.
    EXPECT_EQ(rig->keyboard.taken, 7);
    EXPECT_EQ(writtenRow(rig->console.model(), 14), placed({{28, "Dale klavesou <RETURN>"}}));
    EXPECT_EQ(writtenRow(rig->console.model(), 6).substr(11, 3), " 0 ");
    for (int r = 15; r <= kGraphicsRows; ++r) EXPECT_EQ(writtenRow(rig->console.model(), r), "");

    // RETURN turns the page; at the end other keys are ignored until RETURN.
    rig = test::makeRig();
    test::loadDesignWithSecondaries(rig->dialogue, 5);
    // The x is ignored at the page break, the first RETURN turns the page, then q, space and
    // escape are ignored until the second RETURN ends the call.
    rig->type("x\rq \x1b\r");
    EXPECT_EQ(showWindingPrescription(rig->dialogue), FlowStage::EvaluatePerformance);
    EXPECT_TRUE(rig->keyboard.empty());
    EXPECT_EQ(writtenRow(rig->console.model(), 10), placed({{31, " Proklady vinuti "}}));
    EXPECT_EQ(writtenRow(rig->console.model(), 6), "");
}

TEST(WindingPrescription, CountWithAFraction) {
    // 2.5: windings 0 to 2, no page break, title on row 12 and headings on row 16 (halves to even).
    auto rig = test::makeRig();
    // Each row is rounded by itself. Whole counts put the title on row 10 + n and the headings on
    // 13 + n; for 2.5 these are 12.5 and 15.5, which go to 12 and 16. The gap is then four rows
    // and not three, so expectInterleaveText cannot be used here.
    test::loadDesignWithSecondaries(rig->dialogue, 2.5);
    EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
    const ScreenModel& m = rig->console.model();
    EXPECT_EQ(writtenRow(m, 8).substr(11, 3), " 2 ");
    EXPECT_EQ(writtenRow(m, 9), "");
    EXPECT_EQ(writtenRow(m, 12), placed({{31, " Proklady vinuti "}}));
    EXPECT_EQ(writtenRow(m, 16).substr(16, 6), "Vrstev");
    EXPECT_EQ(writtenRow(m, 20).substr(11, 3), " 2 ");
    EXPECT_EQ(writtenRow(m, 21), "");
    PixelMask mask;
    // 100 + 16 x 2.5 = 140. In the GridCase written in place below, the zeros stand in fields that
    // addInterleaveGrid does not read.
    addWindingGrid(mask, 140);
    // 16 x 2.5 = 40 moves grid 2 down; the coordinates are whole.
    addInterleaveGrid(mask, {2.5, 0, 215, 256, 325, 380, 0, 0, 0, 0});
    expectExactlyLit(m, mask);

    // 4.5 breaks the page: the interleave table starts on a new page at row 10.
    rig = test::makeRig();
    test::loadDesignWithSecondaries(rig->dialogue, 4.5);
    rig->type("\r");
    EXPECT_THROW(showWindingPrescription(rig->dialogue), EndOfKeys);
    EXPECT_EQ(writtenRow(rig->console.model(), 10), placed({{31, " Proklady vinuti "}}));
    // Page two does not shift with the count, so winding 4 is on row 15 + 4 and the half adds no
    // row after it.
    EXPECT_EQ(writtenRow(rig->console.model(), 19).substr(11, 3), " 4 ");
    EXPECT_EQ(writtenRow(rig->console.model(), 20), "");
}

TEST(WindingPrescription, ShownAgainGivesTheSameScreens) {
    for (double count : {1.0, 6.0}) {
        auto rig = test::makeRig();
        test::loadDesignWithSecondaries(rig->dialogue, count);
        // Counts above 4 stop at two prompts, the others at one. The first showing uses up its
        // keys, so the same keys are typed again for the second.
        rig->type(count > 4 ? "\r\r" : "\r");
        showWindingPrescription(rig->dialogue);
        // A copy is needed because model() gives the live screen, which the second showing draws
        // on; a reference would compare the screen with itself.
        const auto first = std::make_unique<ScreenModel>(rig->console.model());
        rig->type(count > 4 ? "\r\r" : "\r");
        showWindingPrescription(rig->dialogue);
        EXPECT_TRUE(rig->console.model() == *first) << count;
    }
}

}  // namespace
}  // namespace trafoc
