#include "dialogue/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/prompts.h"
#include "design/winding_entry.h"

namespace trafoc {

namespace {

// The title band: a rule of asterisks and a blank band, both 78 characters wide, so that
// columns 79 and 80 stay as cleared.
constexpr int kTitleWidth = 78;
const std::string kTitleRule(kTitleWidth, '*');
const std::string kTitleBand(kTitleWidth, ' ');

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
    console.setColours(colour::kWhite, colour::kBlue);
    console.printText(kTitleRule);
    console.endLine();

    console.setColours(colour::kLightCyan, colour::kBlue);
    console.printText(kTitleBand);
    console.endLine();

    console.printText("   QOLT/1992");
    console.setForeground(colour::kWhite);
    console.printText("         Navrh transformatoru s C jadrem");
    console.setForeground(colour::kLightCyan);
    console.printBlanks(kTitleWidth + 1 - console.column());
    console.endLine();

    console.setColours(colour::kWhite, colour::kBlue);
    console.printText(kTitleBand);
    console.moveTo(4, 35);
    console.printText("V 1.5");
    console.endLine();

    console.printText(kTitleRule);
    console.endLine();
}

}  // namespace

FlowStage startUp(Dialogue& dialogue) {
    Console& console = dialogue.console;
    console.showTextScreen();
    startDesign(dialogue.design, dialogue.windings);

    drawTitleBand(console);
    console.endLine();
    console.endLine();

    console.setColours(colour::kYellow, colour::kBlack);
    for (std::string_view line : kHelpText) {
        console.printBlanks(5);
        console.printText(line);
        console.endLine();
    }
    return titleReturnPrompt(dialogue);
}

FlowStage titleReturnPrompt(Dialogue& dialogue) {
    showReturnPromptAt(dialogue.console, 23, 28);
    dialogue.console.waitForKey(kKeyReturn);
    return FlowStage::EnterSpecification;
}

}  // namespace trafoc
