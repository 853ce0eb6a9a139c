/*
 * Drives the dialogue as a state machine: runDialogue starts at StartUp, and each stage does its
 * work on the shared Dialogue and returns the stage to run next, until End. The design and
 * windings live in the Dialogue, so they carry over from stage to stage, and startUp resets them.
 * The title screen, the two RETURN prompts, the yes/no question and the rounding to thousandths
 * are here as well.
 */
#include "shell/flow.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "design/core_selection.h"
#include "design/electrical_design.h"
#include "design/performance_evaluation.h"
#include "design/specification_entry.h"
#include "output/printed_report.h"
#include "output/results_screen.h"
#include "output/winding_prescription.h"
#include "shell/menu.h"

namespace trafoc {

// The switch has no default, so a compiler can warn when a new stage is not handled. The return
// after it covers a value outside the enumeration.
FlowStage runStage(Dialogue& dialogue, FlowStage stage) {
    switch (stage) {
        case FlowStage::StartUp: return startUp(dialogue);
        // titleReturnPrompt returns nothing, so the next stage is named here. Unlike StartUp, this
        // stage neither redraws the title nor resets the design.
        case FlowStage::TitleReturnPrompt:
            titleReturnPrompt(dialogue.console);
            return FlowStage::EnterSpecification;
        case FlowStage::EnterSpecification: return enterSpecification(dialogue);
        case FlowStage::SelectCore: return selectCore(dialogue);
        case FlowStage::StartElectricalDesign: return startElectricalDesign(dialogue);
        case FlowStage::AskFluxDensity: return askFluxDensity(dialogue);
        case FlowStage::ShowWindingPrescription: return showWindingPrescription(dialogue);
        case FlowStage::EvaluatePerformance: return evaluatePerformance(dialogue);
        case FlowStage::ShowResults: return showResults(dialogue);
        case FlowStage::MainMenu: return mainMenu(dialogue);
        case FlowStage::PrintReport: return printReport(dialogue);
        case FlowStage::End: return FlowStage::End;
    }
    return FlowStage::End;
}

// The stage is the loop's only state, and the path is decided by the return values alone. A stage
// that returned itself would simply be run again.
void runDialogue(Dialogue& dialogue) {
    FlowStage stage = FlowStage::StartUp;
    while (stage != FlowStage::End) stage = runStage(dialogue, stage);
}

namespace {

// The loss number of the core iron [W/kg], held in single precision.
inline constexpr double kLossNumber = static_cast<double>(2.8f);
inline constexpr double kMainsFrequency = 50;         // Hz
inline constexpr double kStartPrimaryVoltage = 220;  // V

// Printed by both RETURN prompts. The blank at each end takes the prompt's colours too and so pads
// the text.
constexpr std::string_view kReturnPrompt = " Dale klavesou <RETURN> ";

// The title band: a rule of asterisks and a blank band, both 78 characters wide, so that
// columns 79 and 80 stay as cleared.
constexpr int kTitleWidth = 78;
// Parentheses are needed here: with braces the number would be taken as a character code, giving a
// string of two characters instead of 78.
const std::string kTitleRule(kTitleWidth, '*');
const std::string kTitleBand(kTitleWidth, ' ');

// The size must follow the text: a line too many does not compile, while a line too few leaves an
// empty entry that startUp prints as a blank line.
constexpr std::array<std::string_view, 13> kHelpText{
    "   Pomoci tohoto programu muzete navrhovat trafa s C jadrem o vykonu",
    "na sekundaru  0,6 az 2600 W. Jestlize  se  ve specialnich  pripadech",
    "dostanete do situace, kdy  zadani  nelze  splnit,  poda  Vam program",
    "odpovidajici hlaseni. V tabulce Vam  budou  pro vypocet  nabidnuty C",
    "jadra i s typovym  oznacenim.  Program  rovnez  pracuje  s  tabulkou",
    "normalizovanych dratu do prumeru 3,0 mm.",
    "   Navrhujete-li trafo pro  trvalou  maximalni zatez nezapomente, ze",
    "pro optimalni  ucinnost  by  se  ztraty  ve  vinuti  mely  priblizne",
    "rovnat ztratam v jadru. Toho se dosahne  volbou nekterych  parametru",
    "v prubehu navrhu. Opakovanim  vypoctu s ruznymi  parametry dosahnete",
    "pozadovane vysledky.",
    "   Rutina pro tisk (menu, bod 2) je napsana pro tiskarnu Epson FX-80",
    "a kompatibilni typy.",
};

void drawTitleBand(Console& console) {
    console.setColours(15, 1);
    console.printText(kTitleRule);
    console.endLine();

    console.setColours(11, 1);
    console.printText(kTitleBand);
    console.endLine();

    console.printText("   QOLT/1992");
    console.setForeground(15);
    console.printText("         Navrh transformatoru s C jadrem");
    console.setForeground(11);
    // Fills the line up to column 78 whatever the length of the texts before it. With the cursor
    // in column 53 after 52 characters, 79 - 53 = 26 blanks are printed.
    console.printBlanks(kTitleWidth + 1 - console.column());
    console.endLine();

    console.setColours(15, 1);
    console.printText(kTitleBand);
    // The version is written over the blank band just printed, in row 4 of the screen. The band
    // therefore comes first, and its line is ended only after the version.
    console.moveTo(4, 35);
    console.printText("V 1.5");
    console.endLine();

    console.printText(kTitleRule);
    console.endLine();
}

}  // namespace

FlowStage startUp(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.clearScreen();
    console.setTextScreen();

    // A restart discards the design in progress completely, primary voltage included.
    dialogue.design = {};
    dialogue.windings = {};
    // The starting values have to follow the two resets above, which would otherwise wipe them.
    dialogue.design.frequency = kMainsFrequency;
    dialogue.design.lossNumber = kLossNumber;
    dialogue.windings[0].voltage = kStartPrimaryVoltage;

    drawTitleBand(console);
    console.endLine();
    console.endLine();

    console.setColours(14, 0);
    // Counting one row per endLine, the band takes rows 1 to 5 and two rows stay empty, so the 13
    // lines fill rows 8 to 20 and leave row 23 to the prompt.
    for (std::string_view line : kHelpText) {
        console.printBlanks(5);
        console.printText(line);
        console.endLine();
    }

    // The wait for RETURN happens within this stage, which is why EnterSpecification follows
    // directly and TitleReturnPrompt is passed over.
    titleReturnPrompt(console);
    return FlowStage::EnterSpecification;
}

// Prints at a fixed place: the 24 characters fill columns 28 to 51, which leaves 27 columns on
// either side within the 78 of the title band. The colours are set to 14 on 0 before the wait, so
// whatever is printed next starts with them.
void titleReturnPrompt(Console& console) {
    console.moveTo(23, 28);
    console.setColours(15, 12);
    console.printText(kReturnPrompt);
    console.endLine();
    console.setColours(14, 0);
    console.waitForKey(kKeyReturn);
}

// Prints at the current cursor position, unlike titleReturnPrompt. The first blank still has the
// caller's colours and sets the prompt apart from the text before it. The caller's colours are not
// restored: 11 on 0 stays set afterwards.
void waitForReturn(Console& console) {
    console.printText(" ");
    console.setColours(15, 12);
    console.printText(kReturnPrompt);
    console.setColours(11, 0);
    console.waitForKey(kKeyReturn);
    console.endLine();
}

// Halfway values go up, towards plus infinity, for negative values too.
bool readYesNo(Console& console) {
    for (;;) {
        const int key = console.readKey();
        if (key == 'a' || key == kKeyReturn) return true;
        if (key == 'n') return false;
    }
}

// Adding a half before the floor settles the halfway cases: 0.0625 gives 62.5, then 63 and 0.063,
// while -0.0625 gives -62.5, then -62 and -0.062.
double round3(double x) {
    // A value so large that its thousandths overflow has no fraction left to round.
    const double thousandths = x * 1000;
    // Infinities and values that are not a number also leave here, unchanged.
    if (!std::isfinite(thousandths)) return x;
    return std::floor(thousandths + 0.5) / 1000;
}

}  // namespace trafoc
