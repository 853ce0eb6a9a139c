// Scripted runs of the whole dialogue through the main menu: each choice after a finished design.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "design/evaluation.h"
#include "dialogue/printed_report.h"
#include "dialogue/results_screen.h"
#include "dialogue/worked_design.h"
#include "support/rig.h"
#include "support/screen_check.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::writtenRow;

// Title; accept 220 V; one secondary of 12 V, 1 A; core 10; 1.2 T; 3.2 A/mm2; RETURN after the
// wires; interleaving; reserve accepted; RETURN on the prescription. The keys end on the results.
const std::string kUpToResults = test::workedKeys("\r");

struct ScriptedRun {
    std::unique_ptr<test::Rig> rig = test::makeRig();
    FlowStage type(std::string_view keys, FlowStage from) {
        rig->type(keys);
        return rig->runUntilKeysEnd(from);
    }
};

TEST(FullDialogue, WorkedDesignReachesTheFiguresOfTheFixture) {
    ScriptedRun run;
    ASSERT_EQ(run.type(kUpToResults, FlowStage::StartUp), FlowStage::ShowResults);

    // The same results screen drawn from the fixture's figures.
    auto fixture = test::makeRig();
    test::loadWorkedDesign(fixture->dialogue);
    EXPECT_THROW(showResults(fixture->dialogue), EndOfKeys);
    for (int r = 1; r <= kGraphicsRows; ++r)
        EXPECT_EQ(writtenRow(run.rig->console.model(), r), writtenRow(fixture->console.model(), r))
            << "row " << r;
    EXPECT_EQ(run.rig->dialogue.windings.secondaryCount, 1);
    EXPECT_EQ(run.rig->dialogue.windings[0].turns, 2294);
    EXPECT_EQ(run.rig->dialogue.windings[1].turns, 147);
    EXPECT_EQ(run.rig->dialogue.design.buildReserve, 16.889);
    // Every figure of the fixture, to the last bit.
    EXPECT_TRUE(run.rig->dialogue.design == fixture->dialogue.design);
    EXPECT_TRUE(run.rig->dialogue.windings == fixture->dialogue.windings);
}

TEST(FullDialogue, ChoiceOneShowsTheSameValuesAgain) {
    ScriptedRun run;
    ASSERT_EQ(run.type(kUpToResults, FlowStage::StartUp), FlowStage::ShowResults);
    const auto firstResults = std::make_unique<ScreenModel>(run.rig->console.model());
    ASSERT_EQ(run.type("\r", FlowStage::ShowResults), FlowStage::MainMenu);
    const DesignState design = run.rig->dialogue.design;
    const WindingSet windings = run.rig->dialogue.windings;

    // 1: prescription (RETURN), evaluation, results again.
    ASSERT_EQ(run.type("1", FlowStage::MainMenu), FlowStage::ShowWindingPrescription);
    EXPECT_EQ(writtenRow(run.rig->console.model(), 1).substr(27), "Navijeci predpis trafa");
    ASSERT_EQ(run.type("\r", FlowStage::ShowWindingPrescription), FlowStage::ShowResults);
    EXPECT_TRUE(run.rig->console.model() == *firstResults);
    EXPECT_TRUE(test::sameBytes(run.rig->dialogue.design, design));
    EXPECT_TRUE(test::sameBytes(run.rig->dialogue.windings, windings));
    EXPECT_EQ(run.type("\r", FlowStage::ShowResults), FlowStage::MainMenu);
}

TEST(FullDialogue, ChoiceTwoPrintsAndComesBackToTheMenu) {
    ScriptedRun run;
    ASSERT_EQ(run.type(std::string(kUpToResults) + "\r", FlowStage::StartUp), FlowStage::MainMenu);
    const auto menu = std::make_unique<ScreenModel>(run.rig->console.model());
    const DesignState design = run.rig->dialogue.design;
    const WindingSet windings = run.rig->dialogue.windings;
    run.rig->clock.reading = {1992, 3, 6, 10 * 3600.0};
    ASSERT_EQ(run.type("2\r", FlowStage::MainMenu), FlowStage::MainMenu);

    // The report of the fixture, printed at the same moment, has the same bytes.
    auto fixture = test::makeRig();
    test::loadWorkedDesign(fixture->dialogue);
    fixture->clock.reading = run.rig->clock.reading;
    fixture->type("\r");
    printReport(fixture->dialogue);
    EXPECT_EQ(run.rig->printer.bytes, fixture->printer.bytes);
    EXPECT_NE(run.rig->printer.bytes.find(" 06-03-1992    Trafo C     10:00:00\r\n"),
              std::string::npos);

    // Back on the menu's graphics screen, the same as after the results; the design unchanged.
    EXPECT_TRUE(run.rig->console.model() == *menu);
    EXPECT_TRUE(test::sameBytes(run.rig->dialogue.design, design));
    EXPECT_TRUE(test::sameBytes(run.rig->dialogue.windings, windings));
    // 5 ends the program.
    EXPECT_EQ(run.type("5", FlowStage::MainMenu), FlowStage::End);
}

TEST(FullDialogue, ChoiceThreeStartsANewDesignKeepingThePrimaryVoltage) {
    ScriptedRun run;
    // 230 V instead of 220 V: "n", the new voltage, then "a" on the redrawn screen.
    const std::string keys = "\rn230\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r";
    ASSERT_EQ(run.type(keys, FlowStage::StartUp), FlowStage::MainMenu);
    ASSERT_EQ(run.type("3", FlowStage::MainMenu), FlowStage::EnterSpecification);
    EXPECT_EQ(run.rig->console.model().mode(), ScreenMode::Text);
    EXPECT_EQ(writtenRow(run.rig->console.model(), 4), " Primarni napeti je  230 V / 50 Hz");
    EXPECT_EQ(run.rig->dialogue.windings[0].voltage, 230);
}

TEST(FullDialogue, ChoiceFourOffersTheCoreTableForTheSameWindings) {
    ScriptedRun run;
    ASSERT_EQ(run.type(std::string(kUpToResults) + "\r", FlowStage::StartUp), FlowStage::MainMenu);
    ASSERT_EQ(run.type("4", FlowStage::MainMenu), FlowStage::SelectCore);
    EXPECT_EQ(run.rig->console.model().mode(), ScreenMode::Text);
    EXPECT_EQ(writtenRow(run.rig->console.model(), 1), "        Sekundarni vykon  PS =  12  [W]");
    EXPECT_EQ(run.rig->dialogue.design.secondaryPower, 12);
    EXPECT_EQ(run.rig->dialogue.windings[1].voltage, 12);
    EXPECT_EQ(run.rig->dialogue.windings[1].current, 1);

    // The same core again leads to the same design and results.
    ASSERT_EQ(run.type("10\r1.2\r3.2\r\raa\r", FlowStage::SelectCore), FlowStage::ShowResults);
    EXPECT_EQ(writtenRow(run.rig->console.model(), 19).substr(12, 8), "  14.037");
}

TEST(FullDialogue, ChoiceFiveEndsTheProgram) {
    ScriptedRun run;
    EXPECT_EQ(run.type(std::string(kUpToResults) + "\r5", FlowStage::StartUp), FlowStage::End);
    EXPECT_TRUE(run.rig->keyboard.empty());
    EXPECT_TRUE(run.rig->printer.bytes.empty());
}

}  // namespace
}  // namespace trafoc

namespace trafoc {
namespace {

// The dialogue and the engine's one evaluation of a whole design hold the same design, to the
// last bit of every figure.
TEST(FullDialogue, HoldsWhatTheEngineEvaluatesForTheSameEntries) {
    struct Case {
        std::string keys;
        DesignRequest request;
        DesignChoices choices;
    };
    DesignRequest worked;
    worked.secondaries[0] = {12, 1};
    DesignRequest three;
    three.primaryVoltage = 230;
    three.secondaryCount = 3.5;
    three.secondaries[0] = {6.3, 2};
    three.secondaries[1] = {24, 0.5};
    three.secondaries[2] = {250, 0.05};
    const Case cases[] = {
        {std::string(kUpToResults), worked, {10, 1.2, 3.2, true}},
        {"\rn230\ra3.5\r6.3\r2\r24\r.5\r250\r.05\r16.4\r1.1\r4\r\rn\r\r",
         three,
         {16.4, 1.1, 4.0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedRun run;
        ASSERT_EQ(run.type(c.keys, FlowStage::StartUp), FlowStage::ShowResults);
        const Evaluation e = evaluateDesign(c.request, c.choices);
        ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
        EXPECT_TRUE(e.design == run.rig->dialogue.design);
        EXPECT_TRUE(e.windings == run.rig->dialogue.windings);
    }
}

}  // namespace
}  // namespace trafoc
