/*
 * Asks for the electrical data of a new design and stores it in the dialogue. The primary voltage
 * is confirmed first, then come the number of secondaries and a voltage and current for each, and
 * last the power they add up to is checked. Input out of range is asked for again on the spot;
 * only the power check ends the stage early. Entries are written to dialogue.windings as they are
 * accepted, so they remain there after a refusal.
 */
#include "dialogue/specification_entry.h"

#include <string_view>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/winding_entry.h"
#include "tables/core_table.h"

namespace trafoc {

namespace {

// The explicit length of 1 is needed because a view of a single character has no terminating zero
// to end it.
const std::string_view kStepLeft{&kCursorLeft, 1};

// Tells enterSpecification whether to go on or to show the voltage screen again.
enum class Confirmation { Accepted, NewVoltage };

// Steps 1 to 5: shows the primary voltage and lets the operator accept or change it.
Confirmation confirmPrimaryVoltage(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.showTextScreen();
    console.setColours(colour::kYellow, colour::kBlack);
    for (int i = 0; i < 3; ++i) console.endLine();

    console.printText(say(dialogue, TextKey::PrimaryVoltageIs));
    console.printNumber(dialogue.windings[0].voltage);
    console.printText("V /");
    console.printNumber(dialogue.design.frequency);
    console.printText("Hz");
    console.endLine();
    console.endLine();

    console.setForeground(colour::kLightGreen);
    console.printText(say(dialogue, TextKey::AcceptVoltage));
    console.setForeground(colour::kLightCyan);
    if (readYesNo(dialogue)) {
        console.printText(say(dialogue, TextKey::YesWord));
        console.endLine();
        return Confirmation::Accepted;
    }
    console.printText(say(dialogue, TextKey::NoKey));
    console.endLine();
    console.endLine();
    console.endLine();

    console.setForeground(colour::kWhite);
    double voltage = console.readNumber(say(dialogue, TextKey::PrimaryVoltageEntry));
    // Written as "not above 0" so that a value that is not a number is refused too, along with
    // zero and negative ones.
    while (!(voltage > 0)) {
        console.beep();
        voltage = console.readNumber(say(dialogue, TextKey::PrimaryVoltageEntry));
    }
    // Stored before the new value is confirmed: the next round reads it from here and shows it as
    // the current voltage.
    dialogue.windings[0].voltage = voltage;
    return Confirmation::NewVoltage;
}

// Step 6: the number of secondaries, 1 to 7, kept as entered.
double askSecondaryCount(Dialogue& dialogue) {
    Console& console = dialogue.console;
    for (;;) {
        console.endLine();
        console.setForeground(colour::kWhite);
        console.printText(say(dialogue, TextKey::SecondaryCountEntry));
        console.setForeground(colour::kLightGreen);
        double count = console.readNumber();
        // Compared without rounding, so 7.5 is refused although its whole part is 7.
        if (count > kMaxSecondaries) {
            console.beep();
            console.endLine();
            console.setForeground(colour::kLightRed);
            console.printText(say(dialogue, TextKey::AtMostSevenSecondaries));
            console.endLine();
        } else if (!(count >= 1)) {
            console.beep();
        } else {
            console.endLine();
            // Returned with its fraction: 2.5 passes both tests and stays 2.5.
            return count;
        }
    }
}

// "k. sekundarni ...": the number's trailing blank is stepped back over, so the dot follows
// the digits directly.
void printSecondaryLabel(Console& console, int k, std::string_view label) {
    console.setForeground(colour::kWhite);
    console.printNumber(k);
    // Has to follow printNumber directly, since it moves back over that number's trailing blank;
    // the label then starts with the dot.
    console.printText(kStepLeft);
    console.printText(label);
    console.setForeground(colour::kLightGreen);
}

// Step 7: voltage and current of secondary k, each above 0.
void askSecondary(Dialogue& dialogue, Winding& winding, int k) {
    Console& console = dialogue.console;
    // Both values stay local until both are accepted, so the winding never holds a new voltage
    // next to an old current.
    double voltage = 0;
    for (;;) {
        console.endLine();
        printSecondaryLabel(console, k, say(dialogue, TextKey::SecondaryVoltageEntry));
        voltage = console.readNumber();
        if (voltage > 0) break;
        console.beep();
    }
    double current = 0;
    // A refused current repeats only this question; the voltage already given is kept.
    for (;;) {
        printSecondaryLabel(console, k, say(dialogue, TextKey::SecondaryCurrentEntry));
        current = console.readNumber();
        if (current > 0) break;
        console.beep();
    }
    winding.voltage = voltage;
    winding.current = current;
}

// Prints without clearing, so the entries stay visible above the reason, and returns the stage
// that its callers pass on unchanged.
FlowStage refuse(Console& console, std::string_view message) {
    console.beep();
    console.setForeground(colour::kLightRed);
    console.endLine();
    console.printText(message);
    console.endLine();
    return FlowStage::TitleReturnPrompt;
}

}  // namespace

FlowStage enterSpecification(Dialogue& dialogue) {
    Console& console = dialogue.console;
    // A new primary voltage is confirmed again on a freshly drawn screen.
    while (confirmPrimaryVoltage(dialogue) == Confirmation::NewVoltage) {
    }
    // The core table is (re)loaded once the primary voltage stands; its rows are constant.
    loadCoreTable();

    WindingSet& windings = dialogue.windings;
    // Stored first, because the loop below takes its bound from the same windings.
    windings.secondaryCount = askSecondaryCount(dialogue);
    for (int k = 1; k <= windings.lastIndex(); ++k) askSecondary(dialogue, windings[k], k);

    // Kept in the design before the verdict, so it is set even when the power is then refused.
    dialogue.design.secondaryPower = secondaryPower(windings);
    switch (checkSecondaryPower(dialogue.design.secondaryPower)) {
        case PowerVerdict::TooLarge:
            return refuse(console, say(dialogue, TextKey::PowerTooLarge));
        case PowerVerdict::Zero:
            return refuse(console, say(dialogue, TextKey::PowerZero));
        case PowerVerdict::Accepted:
            break;
    }
    return FlowStage::SelectCore;
}

}  // namespace trafoc
