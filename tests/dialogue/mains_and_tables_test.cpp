// The dialogue on other mains and with own tables: what the screens say and what the design
// holds, against figures worked out by hand and against the engine's one evaluation.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/colours.h"
#include "design/evaluation.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::writtenRow;

struct Mains {
    double frequency = kMainsFrequency;
    double lossNumber = kLossNumber;
    const DesignTables* tables = &builtInTables();
    Language language = Language::Czech;
};

// A dialogue run from the title on the keys, until they run out.
std::unique_ptr<test::Rig> runOn(const Mains& mains, std::string_view keys,
                                 FlowStage* stoppedIn = nullptr) {
    auto rig = test::makeRig();
    rig->dialogue.frequency = mains.frequency;
    rig->dialogue.lossNumber = mains.lossNumber;
    rig->dialogue.tables = mains.tables;
    rig->dialogue.language = mains.language;
    rig->type(keys);
    const FlowStage stage = rig->runUntilKeysEnd();
    if (stoppedIn != nullptr) *stoppedIn = stage;
    return rig;
}

// Title; 220 V accepted; one secondary of 12 V, 1 A; core 10; 1.2 T; 4 A/mm2 (at 60 Hz the
// recommendation is 3.8, so the worked design's 3.2 is refused); RETURN after the wires;
// interleaving; reserve accepted; RETURN on the prescription: the keys end on the results.
constexpr std::string_view kSixtyHertzKeys = "\ra1\r12\r1\r10\r1.2\r4\r\raa\r";

TEST(MainsAndTables, SpecificationScreenSaysTheMainsFrequency) {
    const Mains sixty{60};
    EXPECT_EQ(writtenRow(runOn(sixty, "\r")->console.model(), 4),
              " Primarni napeti je  220 V / 60 Hz");
    const Mains english{60, kLossNumber, &builtInTables(), Language::English};
    EXPECT_EQ(writtenRow(runOn(english, "\r")->console.model(), 4),
              " Primary voltage is  220 V / 60 Hz");
    // A new primary voltage is confirmed on a screen that keeps the frequency.
    EXPECT_EQ(writtenRow(runOn(Mains{16.7}, "\rn110\r")->console.model(), 4),
              " Primarni napeti je  110 V / 16.7 Hz");
    // The default mains as ever.
    EXPECT_EQ(writtenRow(runOn(Mains{}, "\r")->console.model(), 4),
              " Primarni napeti je  220 V / 50 Hz");
}

// Worked by hand for core 10 (iron section 4 cm2) at 1.2 T and 60 Hz: turns per volt =
// 10000 / (60 x 4.44 x 1.2 x 4 x 0.9) = 8.6892; primary 220 x 8.6892 = 1911.6, so 1912 turns;
// the input power 12 / 0.7 = 17.143 W puts half the 5.143 W lost into the core, a loss fraction of
// 0.15, so the secondary gets 12 x 8.6892 / 0.85 = 122.67, 123 turns.
TEST(MainsAndTables, SixtyHertzTurnsAsWorkedByHand) {
    FlowStage stopped{};
    const auto rig = runOn(Mains{60}, "\ra1\r12\r1\r10\r1.2\r", &stopped);
    EXPECT_EQ(stopped, FlowStage::AskCurrentDensity);
    const ScreenModel& m = rig->console.model();
    std::vector<std::string> rows;
    for (int r = 1; r <= kTextRows; ++r)
        if (!writtenRow(m, r).empty()) rows.push_back(writtenRow(m, r));
    const std::vector<std::string> expected = {
        " Pocet zavitu na 1 V  :                  8.689             [zav]",
        " Pocet zavitu prim. vinuti:       n 0    1912              [zav]",
        " Pocet zavitu sek. vinuti :       n 1    123               [zav]",
        " Doporucena proudova hustota :           3.8               [A/mm2]",
    };
    auto first = std::find(rows.begin(), rows.end(), expected.front());
    ASSERT_NE(first, rows.end()) << screenText(m);
    for (std::size_t i = 0; i < expected.size(); ++i, ++first) {
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(*first, expected[i]);
    }
}

// The whole design the dialogue holds is the engine's for the same entries on the same mains,
// to the last bit, and its report prints the frequency before the loss number.
TEST(MainsAndTables, DesignAndReportOnOtherMains) {
    struct Case {
        Mains mains;
        std::string frequencyLine;  // empty: no frequency line
        std::string lossLine;
    };
    const Case cases[] = {
        {{60}, "  Kmitocet site\t     60.000\tHz", "  Ztratove cislo\t      2.800\tW/kg"},
        {{60, 3.1}, "  Kmitocet site\t     60.000\tHz", "  Ztratove cislo\t      3.100\tW/kg"},
        {{60, kLossNumber, &builtInTables(), Language::English},
         "  Mains frequency\t     60.000\tHz",
         "  Loss number\t      2.800\tW/kg"},
        {{50, 3.1}, "", "  Ztratove cislo\t      3.100\tW/kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lossLine);
        const bool english = c.mains.language == Language::English;
        std::string keys(kSixtyHertzKeys);
        if (english) keys = "\ry1\r12\r1\r10\r1.2\r4\r\ryy\r";
        FlowStage stopped{};
        auto rig = runOn(c.mains, keys + "\r2\r", &stopped);
        EXPECT_EQ(stopped, FlowStage::MainMenu);

        DesignRequest request;
        request.secondaries[0] = {12, 1};
        request.frequency = c.mains.frequency;
        request.lossNumber = c.mains.lossNumber;
        const Evaluation e = evaluateDesign(request, {10, 1.2, 4.0, true});
        ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
        EXPECT_TRUE(e.design == rig->dialogue.design);
        EXPECT_TRUE(e.windings == rig->dialogue.windings);

        const std::string& bytes = rig->printer.bytes;
        const std::string coreLine =
            english ? "  Core type C\t     12 005\r\n" : "  Typ jadra C\t     12 005\r\n";
        const std::string expected = coreLine +
                                     (c.frequencyLine.empty() ? "" : c.frequencyLine + "\r\n") +
                                     c.lossLine + "\r\n";
        EXPECT_NE(bytes.find(expected), std::string::npos) << bytes;
    }
}

// A new design from the menu and the start after the overload warning keep the run's mains.
TEST(MainsAndTables, EveryNewDesignKeepsTheMains) {
    FlowStage stopped{};
    auto rig = runOn(Mains{60, 3.1}, std::string(kSixtyHertzKeys) + "\r3", &stopped);
    EXPECT_EQ(stopped, FlowStage::EnterSpecification);
    EXPECT_EQ(writtenRow(rig->console.model(), 4), " Primarni napeti je  220 V / 60 Hz");
    EXPECT_EQ(rig->dialogue.design.frequency, 60);
    EXPECT_EQ(rig->dialogue.design.lossNumber, 3.1);
}

// ---- Own tables ----------------------------------------------------------------------------

// Core rows of the built-in table's kind, rated from `firstRating` in steps of `step` W.
std::vector<CoreRecord> ownCores(int count, double firstRating, double step = 10) {
    std::vector<CoreRecord> rows;
    for (int i = 0; i < count; ++i) {
        CoreRecord core = loadCoreTable()[9];  // 12 005
        core.ratedPower = firstRating + step * i;
        rows.push_back(core);
    }
    return rows;
}

TEST(MainsAndTables, AShortOwnCoreTableOnTheCoreScreen) {
    DesignTables tables;
    std::vector<CoreRecord> rows = ownCores(2, 14);
    rows[0].typeCode = "A-1";
    rows[1].typeCode = "LONGCODE-2";  // cut to the type cell's seven characters
    tables.setCores(rows);
    FlowStage stopped{};
    auto rig = runOn(Mains{50, kLossNumber, &tables}, "\ra1\r12\r1\r", &stopped);
    EXPECT_EQ(stopped, FlowStage::SelectCore);
    const ScreenModel& m = rig->console.model();
    EXPECT_EQ(writtenRow(m, 2), "        Vyberte z tabulky typ jadra podle PS <1-2>  ?");
    EXPECT_EQ(writtenRow(m, 5), "           1       A-1         14.0");
    EXPECT_EQ(writtenRow(m, 6), "           2       LONGCOD     24.0");
    EXPECT_EQ(writtenRow(m, 7), "");
    EXPECT_EQ(writtenRow(m, 23),
              "          Typ      Jadro      PS [W]      Typ     Jadro      PS [W]");
    // Row 1, the first rated for 12 W, blinks; the entry stands after the prompt.
    EXPECT_EQ(m.cell(5, 12).foreground, colour::kYellow + colour::kBlink);
    EXPECT_EQ(m.cell(6, 12).foreground, colour::kYellow);
    EXPECT_EQ(m.cursorColumn, 55);
    // A number past the table is refused; the last row is taken.
    rig = runOn(Mains{50, kLossNumber, &tables}, "\ra1\r12\r1\r3\r2\r", &stopped);
    EXPECT_EQ(stopped, FlowStage::AskFluxDensity);
    EXPECT_EQ(rig->dialogue.design.chosenCore.typeCode, "LONGCODE-2");
}

// A table of more rows than the screen holds shows the 36 that hold the suggested core; every
// row can be chosen by its number.
TEST(MainsAndTables, ALongOwnCoreTableShowsThePageOfTheSuggestedCore) {
    DesignTables tables;
    tables.setCores(ownCores(1200, 1));  // 1, 11, ... 11991 W
    // 500 W: row 51 (501 W) is the first rated for it, on the page of rows 37 to 72.
    FlowStage stopped{};
    auto rig = runOn(Mains{50, kLossNumber, &tables}, "\ra1\r100\r5\r", &stopped);
    EXPECT_EQ(stopped, FlowStage::SelectCore);
    const ScreenModel& m = rig->console.model();
    EXPECT_EQ(writtenRow(m, 2), "        Vyberte z tabulky typ jadra podle PS <1-1200> ?");
    EXPECT_EQ(m.cursorColumn, 57);
    EXPECT_EQ(writtenRow(m, 5),
              "          37       12 005     361.0        55     12 005      541");
    EXPECT_EQ(writtenRow(m, 22),
              "          54       12 005     531.0        72     12 005      711");
    EXPECT_EQ(m.cell(19, 11).foreground, colour::kYellow + colour::kBlink);  // row 51
    // Rows of four digits keep the cells in their columns: 2500 W in a table rated 1, 3, ...
    // 2599 W suggests row 1251, on the page of rows 1225 to 1260.
    DesignTables dense;
    dense.setCores(ownCores(1300, 1, 2));
    rig = runOn(Mains{50, kLossNumber, &dense}, "\ra1\r2500\r1\r", &stopped);
    EXPECT_EQ(writtenRow(rig->console.model(), 5),
              "         1225      12 005    2449.0       1243    12 005     2485");
    // The table's last row can be chosen although another page shows.
    rig = runOn(Mains{50, kLossNumber, &tables}, "\ra1\r12\r1\r1200\r", &stopped);
    EXPECT_EQ(stopped, FlowStage::AskFluxDensity);
    EXPECT_EQ(rig->dialogue.design.chosenCore.ratedPower, 11991);
}

// Own cores and wires carry the design through to the results, as the engine gives it.
TEST(MainsAndTables, OwnTablesCarryTheDesign) {
    DesignTables tables;
    std::vector<CoreRecord> cores = ownCores(3, 14);
    cores[0].typeCode = "A-1";
    cores[0].buildHeight = 12;  // more room than core 10 of the built-in table
    tables.setCores(cores);
    // The built-in wires of a metal with one and a half times the resistance.
    std::vector<WireRecord> wires(tables.wires().begin(), tables.wires().end());
    for (WireRecord& wire : wires) wire.ohmPerMetre *= 1.5;
    tables.setWires(wires);
    FlowStage stopped{};
    auto rig = runOn(Mains{60, kLossNumber, &tables}, "\ra1\r12\r1\r1\r1.2\r4\r\raa\r", &stopped);
    ASSERT_EQ(stopped, FlowStage::ShowResults) << rig->screen();

    DesignRequest request;
    request.secondaries[0] = {12, 1};
    request.frequency = 60;
    const Evaluation e = evaluateDesign(request, {1, 1.2, 4.0, true}, tables);
    ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
    EXPECT_TRUE(e.design == rig->dialogue.design);
    EXPECT_TRUE(e.windings == rig->dialogue.windings);
    // The built-in wires would give other diameters: the own table was used.
    const Evaluation builtIn = evaluateDesign(request, {1, 1.2, 4.0, true}, [&] {
        DesignTables t;
        t.setCores(cores);
        return t;
    }());
    EXPECT_FALSE(builtIn.windings == rig->dialogue.windings);
    EXPECT_EQ(writtenRow(rig->console.model(), 2).find("A-1") != std::string::npos, true);
}

}  // namespace
}  // namespace trafoc
