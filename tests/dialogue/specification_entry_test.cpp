/*
 * Plays typed keys into the winding entry dialogue and checks the rows, colours, beeps, stored
 * values and the stage that follows. Most tests build a rig with designRig and run it through
 * enter, which reports running out of keys as an empty result, so a half-answered screen can be
 * inspected. A rig keeps its windings and design between runs, and the tests use this to see what
 * a later entry inherits. The last two tests use the rig's own runUntilKeysEnd instead, because
 * they follow the flow across the refusal prompt into a new entry.
 */
#include "dialogue/specification_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::backgroundMask;
using test::expectForegrounds;
using test::expectScreen;
using test::expectSpans;
using test::makeRig;
using test::Rig;

// ---- The screen --------------------------------------------------------------------------

// A rig at the start of a design: the start-up defaults, nothing on the screen yet.
std::unique_ptr<Rig> designRig(double primaryVoltage = 220) {
    auto rig = makeRig();
    rig->dialogue.design.frequency = 50;
    rig->dialogue.windings[0].voltage = primaryVoltage;
    return rig;
}

// Runs the winding entry screen on the keys; empty when the keys ran out before it finished.
std::optional<FlowStage> enter(Rig& rig, std::string_view keys) {
    // The keys are queued before the dialogue starts, so a test must supply the whole script at
    // once. The rig is passed by reference and stays usable after EndOfKeys, with the screen and
    // the values as they stood at the unanswered question.
    rig.type(keys);
    try {
        return enterSpecification(rig.dialogue);
    } catch (const EndOfKeys&) {
        return std::nullopt;
    }
}

TEST(SpecificationEntry, FirstScreenShowsVoltageAndFrequency) {
    auto rig = designRig();
    EXPECT_EQ(enter(*rig, ""), std::nullopt);
    const ScreenModel& m = rig->console.model();
    expectScreen(m, R"(



 Primarni napeti je  220 V / 50 Hz

 Vyhovuje     <a/n>            ?



















)");
    // The voltage yellow, the question light green, all on black.
    expectForegrounds(m, R"(



eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa



















)");
    EXPECT_EQ(backgroundMask(m), std::string(kTextRows, '\n'));
    // The pen already has colour 11 while the question waits; the answer "ano" is later written in
    // it.
    EXPECT_EQ(rig->console.foreground(), 11);
}

TEST(SpecificationEntry, ReturnOrLowerCaseAMeanYesAndOtherKeysDoNothing) {
    auto quiet = designRig();
    enter(*quiet, "");
    // The last character of each string is the accepting key and those before it must be ignored,
    // so capital A and N do not answer. The last string is split in two because "\x1ba" would be
    // read as one hexadecimal escape.
    for (std::string_view yes : {"\r", "a", "AN\r",
                                 "xY \x1b"
                                 "a"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(yes)));
        auto rig = designRig();
        // Ignored keys leave the question exactly as it was.
        std::string ignored{yes.substr(0, yes.size() - 1)};
        enter(*rig, ignored);
        EXPECT_EQ(rig->console.model(), quiet->console.model());

        auto answered = designRig();
        // The result is empty although the answer was accepted: the keys run out at the next
        // question, the count on row 8.
        EXPECT_EQ(enter(*answered, yes), std::nullopt);
        EXPECT_EQ(answered->row(6), " Vyhovuje     <a/n>            ? ano");
        expectSpans(answered->console.model(), {{6, 34, 36, 11, 0}});
        EXPECT_EQ(answered->row(8), " Pocet sekundarnich vinuti     ?");
        EXPECT_EQ(answered->display.beeps, 0);
    }
}

TEST(SpecificationEntry, NewPrimaryVoltageIsAskedUntilPositiveThenConfirmedOnAFreshScreen) {
    auto rig = designRig();
    // The "n" acts at once, without RETURN. Then 0, -5 and the unreadable abc are each refused
    // with one beep, and the question is repeated on the next row, so the fourth question stands
    // open on row 12.
    EXPECT_EQ(enter(*rig, "n0\r-5\rabc\r"), std::nullopt);
    EXPECT_EQ(rig->row(6), " Vyhovuje     <a/n>            ? n");
    EXPECT_EQ(rig->row(7), "");
    EXPECT_EQ(rig->row(8), "");
    EXPECT_EQ(rig->row(9), " Primarni napeti ? 0");
    EXPECT_EQ(rig->row(10), " Primarni napeti ? -5");
    EXPECT_EQ(rig->row(11), " Primarni napeti ? abc");
    EXPECT_EQ(rig->row(12), " Primarni napeti ?");
    // A span is row, first column, last column, foreground and background: here the question in
    // white up to the blank before the entry.
    expectSpans(rig->console.model(), {{9, 1, 19, 15, 0}});
    EXPECT_EQ(rig->display.beeps, 3);

    // The new value is confirmed on a freshly drawn screen.
    auto redrawn = designRig();
    EXPECT_EQ(enter(*redrawn, "n0\r110\r"), std::nullopt);
    EXPECT_EQ(redrawn->dialogue.windings[0].voltage, 110);
    // This rig starts with 110 and never sees an "n". Comparing whole screens proves that nothing
    // of the rejected voltage or its dialogue is left after the redraw.
    auto expected = designRig(110);
    enter(*expected, "");
    EXPECT_EQ(redrawn->console.model(), expected->console.model());
    EXPECT_EQ(redrawn->row(4), " Primarni napeti je  110 V / 50 Hz");

    auto accepted = designRig();
    // Two changes in a row: 110 is declined again, -1 is refused, 380 is confirmed with "a". The
    // rest is one secondary of 12 V and 1 A, which completes the entry.
    EXPECT_EQ(enter(*accepted, "n110\rn-1\r380\ra1\r12\r1\r"), FlowStage::SelectCore);
    EXPECT_EQ(accepted->dialogue.windings[0].voltage, 380);
    // The next design offers the voltage last accepted.
    EXPECT_EQ(enter(*accepted, ""), std::nullopt);
    EXPECT_EQ(accepted->row(4), " Primarni napeti je  380 V / 50 Hz");
}

TEST(SpecificationEntry, CountOutsideOneToSevenIsAskedAgain) {
    struct Case {
        std::string entry;
        bool message;  // " Max. 7 ..." for counts above 7 only
    };
    // The limits apply to the value as typed, not to its whole part: 7.5 is too many and 0.99 too
    // few. Empty and unreadable entries are treated like counts below 1, with a beep but no
    // message.
    const Case cases[] = {{"8", true},     {"7.5", true}, {"1e3", true}, {"0", false},
                          {"0.99", false}, {"-2", false}, {"", false},   {"x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + c.entry);
        auto rig = designRig();
        EXPECT_EQ(enter(*rig, "a" + c.entry + "\r"), std::nullopt);
        EXPECT_EQ(rig->display.beeps, 1);
        std::string typed = " Pocet sekundarnich vinuti     ? " + c.entry;
        // Trailing blanks are cut from the expected text because row() returns none; this matters
        // for the empty entry, where the blank after the question mark comes last.
        EXPECT_EQ(rig->row(8), typed.substr(0, typed.find_last_not_of(' ') + 1));
        EXPECT_EQ(rig->row(9), "");
        // The message takes row 10 with an empty row on either side, which pushes the repeated
        // question to row 12. Without it there is one empty row and the question is on row 10.
        const int again = c.message ? 12 : 10;
        if (c.message) {
            EXPECT_EQ(rig->row(10), " Max. 7 sekundarnich vinuti !");
            expectSpans(rig->console.model(), {{10, 1, 29, 12, 0}});
            EXPECT_EQ(rig->row(11), "");
        }
        EXPECT_EQ(rig->row(again), " Pocet sekundarnich vinuti     ?");
        EXPECT_EQ(rig->console.row(), again);
    }
}

TEST(SpecificationEntry, CountsFromOneToSevenAreTakenAsEntered) {
    for (std::string entry : {"1", "7", "6.99", "1.01", "2.5"}) {
        SCOPED_TRACE("count " + entry);
        auto rig = designRig();
        EXPECT_EQ(enter(*rig, "a" + entry + "\r"), std::nullopt);
        EXPECT_EQ(rig->display.beeps, 0);
        // An exact comparison: the count is stored with its fraction, so 6.99 is neither rounded
        // to 7 nor cut to 6.
        EXPECT_EQ(rig->dialogue.windings.secondaryCount, std::stod(entry));
        EXPECT_EQ(rig->row(9), "");
        EXPECT_EQ(rig->row(10), "");
        EXPECT_EQ(rig->row(11), " 1. sekundarni napeti   [V]    ?");
    }
}

TEST(SpecificationEntry, QuestionMarksStandInColumns32And33) {
    auto rig = designRig();
    EXPECT_EQ(enter(*rig, "a1\r12\r1\r"), FlowStage::SelectCore);
    const ScreenModel& m = rig->console.model();
    expectScreen(m, R"(



 Primarni napeti je  220 V / 50 Hz

 Vyhovuje     <a/n>            ? ano

 Pocet sekundarnich vinuti     ? 1


 1. sekundarni napeti   [V]    ? 12
 1. sekundarni proud    [A]    ? 1













)");
    // The questions white, their question marks and the answers light green, all on black.
    expectForegrounds(m, R"(



eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbb

fffffffffffffffffffffffffffffffaaa


fffffffffffffffffffffffffffffffaaaa
fffffffffffffffffffffffffffffffaaa













)");
    EXPECT_EQ(backgroundMask(m), std::string(kTextRows, '\n'));
    // The power is the product of the two entries, 12 V x 1 A = 12 W.
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 12);
    EXPECT_EQ(rig->dialogue.windings.secondaryCount, 1);
    EXPECT_EQ(rig->dialogue.windings[1].voltage, 12);
    EXPECT_EQ(rig->dialogue.windings[1].current, 1);
}

TEST(SpecificationEntry, RefusedVoltageGetsAnEmptyLineRefusedCurrentDoesNot) {
    auto rig = designRig();
    // In order: one secondary, voltages 0 and -1 refused, 24 taken, currents 0 and empty refused,
    // 2 taken. That makes the four beeps and 24 x 2 = 48 W.
    EXPECT_EQ(enter(*rig, "a1\r0\r-1\r24\r0\r\r2\r"), FlowStage::SelectCore);
    EXPECT_EQ(rig->display.beeps, 4);
    EXPECT_EQ(rig->row(10), "");
    EXPECT_EQ(rig->row(11), " 1. sekundarni napeti   [V]    ? 0");
    EXPECT_EQ(rig->row(12), "");
    EXPECT_EQ(rig->row(13), " 1. sekundarni napeti   [V]    ? -1");
    EXPECT_EQ(rig->row(14), "");
    EXPECT_EQ(rig->row(15), " 1. sekundarni napeti   [V]    ? 24");
    EXPECT_EQ(rig->row(16), " 1. sekundarni proud    [A]    ? 0");
    EXPECT_EQ(rig->row(17), " 1. sekundarni proud    [A]    ?");
    EXPECT_EQ(rig->row(18), " 1. sekundarni proud    [A]    ? 2");
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 48);
}

TEST(SpecificationEntry, CountWithAFractionAsksItsWholePart) {
    auto rig = designRig();
    // If this stale winding were counted, its 5000 W would push the power over the limit. The
    // expected 50 W is 10 x 1 + 20 x 2, so the sum stops at the whole part of 2.5, like the
    // questions.
    rig->dialogue.windings[3] = {500, 10};  // left from an earlier design
    EXPECT_EQ(enter(*rig, "a2.5\r10\r1\r20\r2\r"), FlowStage::SelectCore);
    EXPECT_EQ(rig->dialogue.windings.secondaryCount, 2.5);
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 50);
    EXPECT_EQ(rig->row(14), " 2. sekundarni napeti   [V]    ? 20");
    EXPECT_EQ(rig->row(15), " 2. sekundarni proud    [A]    ? 2");
    EXPECT_EQ(rig->row(16), "");
    EXPECT_EQ(rig->row(17), "");
    EXPECT_TRUE(rig->keyboard.empty());
}

// Secondary power around the 2600 W limit and below a thousandth of a watt.
TEST(SpecificationEntry, SecondaryPowerLimits) {
    struct Case {
        std::string secondaries;  // the keys after the count
        double count;
        FlowStage next;
        std::string_view message;  // the light-red line below the entries, if refused
    };
    // The power is judged after rounding to thousandths of a watt: 2600.0004 counts as 2600 and
    // passes, 2600.0006 becomes 2600.001 and is refused. At the low end 0.001 W passes, while
    // 0.0002 + 0.0002 = 0.0004 W rounds to zero. The products of the huge entries overflow to
    // infinity and must still be refused as too large; 1e-200 squared underflows to zero.
    const Case cases[] = {
        {"2600\r1\r", 1, FlowStage::SelectCore, {}},
        {"2600.0004\r1\r", 1, FlowStage::SelectCore, {}},
        {"2600.0006\r1\r", 1, FlowStage::TitleReturnPrompt, " Program neresi PS > 2600 W"},
        {"1300\r1\r1300.0006\r1\r", 2, FlowStage::TitleReturnPrompt, " Program neresi PS > 2600 W"},
        {"1e300\r1e300\r", 1, FlowStage::TitleReturnPrompt, " Program neresi PS > 2600 W"},
        {"1e308\r10\r1e308\r10\r", 2, FlowStage::TitleReturnPrompt, " Program neresi PS > 2600 W"},
        {"1\r0.001\r", 1, FlowStage::SelectCore, {}},
        {"0.001\r0.1\r", 1, FlowStage::TitleReturnPrompt, " Program neresi PS = 0 W"},
        {"0.0002\r1\r0.0002\r1\r", 2, FlowStage::TitleReturnPrompt, " Program neresi PS = 0 W"},
        {"1e-200\r1e-200\r", 1, FlowStage::TitleReturnPrompt, " Program neresi PS = 0 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondaries);
        auto rig = designRig();
        std::string keys = std::string("a").append(std::to_string(static_cast<int>(c.count))) +
                           "\r" + c.secondaries;
        EXPECT_EQ(enter(*rig, keys), c.next);
        const double power = rig->dialogue.design.secondaryPower;
        // Rounding or adding infinite products must not produce a NaN, which would fail both limit
        // comparisons.
        EXPECT_FALSE(std::isnan(power));
        // The first current is asked on row 12 and each further secondary takes three more rows,
        // so two secondaries end on row 15.
        const int lastEntryRow = 12 + 3 * (static_cast<int>(c.count) - 1);
        if (c.message.empty()) {
            EXPECT_EQ(rig->display.beeps, 0);
            EXPECT_GT(power, 0);
            // This also holds for the entry 2600.0004, so the stored power must be the rounded
            // one.
            EXPECT_LE(power, 2600);
            EXPECT_EQ(rig->console.row(), lastEntryRow + 1);
        } else {
            EXPECT_EQ(rig->display.beeps, 1);
            EXPECT_EQ(rig->row(lastEntryRow + 1), "");
            EXPECT_EQ(rig->row(lastEntryRow + 2), c.message);
            // The light-red span is one column longer than the message, because its trailing blank
            // is coloured too.
            expectSpans(rig->console.model(),
                        {{lastEntryRow + 2, 1, static_cast<int>(c.message.size()) + 1, 12, 0}});
            EXPECT_EQ(rig->console.row(), lastEntryRow + 3);
        }
    }
}

// After the refusal the prompt goes to row 23 over whatever stands there; from four secondaries
// on, the refusal message itself has reached row 23 and the prompt begins on its trailing blank.
TEST(SpecificationEntry, RefusalPromptStandsOnRow23WhereverTheDialogueGot) {
    struct Case {
        int count;
        int messageRow;
    };
    // The message stands two rows below the last entry: 12 + 2 = 14 for one secondary, 18 + 2 = 20
    // for three and 21 + 2 = 23 for four. Five and seven would lead past the screen's end, yet the
    // message is again expected on row 23.
    for (const Case& c : {Case{1, 14}, Case{3, 20}, Case{4, 23}, Case{5, 23}, Case{7, 23}}) {
        SCOPED_TRACE("secondaries: " + std::to_string(c.count));
        auto rig = designRig(230);
        rig->type(std::string("a").append(std::to_string(c.count)).append("\r"));
        // A single pair already makes 3000 W, but the refusal must wait for the last one. If it
        // came earlier, a leftover RETURN would answer the prompt and start a new entry.
        for (int k = 0; k < c.count; ++k) rig->type("1000\r3\r");
        EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::EnterSpecification),
                  FlowStage::TitleReturnPrompt);
        const std::string prompt = " Dale klavesou <RETURN>";
        if (c.messageRow == 23) {
            EXPECT_EQ(rig->row(23), " Program neresi PS > 2600 W" + prompt);
            // The red ends at column 27 here, as the prompt has overwritten the message's trailing
            // blank in column 28.
            expectSpans(rig->console.model(), {{23, 1, 27, 12, 0}});
        } else {
            EXPECT_EQ(rig->row(c.messageRow), " Program neresi PS > 2600 W");
            EXPECT_EQ(rig->row(23), std::string(27, ' ') + prompt);
        }
        // The prompt's 23 characters fill columns 28 to 50; its colours run one blank further, to
        // column 51.
        for (int col = 28; col <= 51; ++col) {
            EXPECT_EQ(rig->cell(23, col).foreground, 15) << col;
            EXPECT_EQ(rig->cell(23, col).background, 4) << col;
        }
        EXPECT_EQ(rig->row(24), "");
        // Other keys wait; RETURN gives a new entry that offers the voltage last accepted.
        rig->type("xa");
        // The "a" would accept the voltage if it reached the entry screen. The prompt must swallow
        // it, so row 6 below shows the question still unanswered.
        EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::TitleReturnPrompt), FlowStage::TitleReturnPrompt);
        rig->type("\r");
        EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::TitleReturnPrompt),
                  FlowStage::EnterSpecification);
        EXPECT_EQ(rig->row(4), " Primarni napeti je  230 V / 50 Hz");
        EXPECT_EQ(rig->row(6), " Vyhovuje     <a/n>            ?");
        EXPECT_EQ(rig->row(23), "");
    }
}

TEST(SpecificationEntry, ZeroPowerRefusalLeadsToANewEntry) {
    auto rig = designRig();
    rig->type("a1\r0.001\r0.1\r\ra1\r12\r1\r");
    // One run covers both entries: 0.001 V x 0.1 A rounds to zero and is refused with the single
    // beep, the lone RETURN leaves the prompt, and the second entry gives 12 W. The current of 1
    // shows that the refused 0.1 was replaced.
    EXPECT_EQ(rig->runUntilKeysEnd(FlowStage::EnterSpecification), FlowStage::SelectCore);
    EXPECT_EQ(rig->display.beeps, 1);
    EXPECT_EQ(rig->dialogue.design.secondaryPower, 12);
    EXPECT_EQ(rig->dialogue.windings[1].current, 1);
}

}  // namespace
}  // namespace trafoc
