#include "dialogue/texts.h"

#include <array>

namespace trafoc {
namespace {

// Czech without diacritics, as the screens have always shown it.
constexpr TextEntry kCzech[] = {
    {Text::ProgramTitle, "         Navrh transformatoru s C jadrem"},
    {Text::TitleHelp,
     "   Pomoci tohoto programu muzete navrhovat trafa s C jadrem o vykonu\n"
     "na sekundaru  0,6 az 2600 W. Jestlize  se  ve specialnich  pripadech\n"
     "dostanete do situace, kdy  zadani  nelze  splnit,  poda  Vam program\n"
     "odpovidajici hlaseni. V tabulce Vam  budou  pro vypocet  nabidnuty C\n"
     "jadra i s typovym  oznacenim.  Program  rovnez  pracuje  s  tabulkou\n"
     "normalizovanych dratu do prumeru 3,0 mm.\n"
     "   Navrhujete-li trafo pro  trvalou  maximalni zatez nezapomente, ze\n"
     "pro optimalni  ucinnost  by  se  ztraty  ve  vinuti  mely  priblizne\n"
     "rovnat ztratam v jadru. Toho se dosahne  volbou nekterych  parametru\n"
     "v prubehu navrhu. Opakovanim  vypoctu s ruznymi  parametry dosahnete\n"
     "pozadovane vysledky.\n"
     "   Rutina pro tisk (menu, bod 2) je napsana pro tiskarnu Epson FX-80\n"
     "a kompatibilni typy.\n"},
    {Text::ReturnPrompt, " Dale klavesou <RETURN> "},
    {Text::ContinuePrompt, "Dale klavesou <RETURN>"},
    {Text::YesKey, "a"},
    {Text::NoKey, "n"},
    {Text::YesWord, "ano"},
    {Text::NoWord, "ne"},
    {Text::PrimaryVoltageIs, " Primarni napeti je "},
    {Text::AcceptVoltage, " Vyhovuje     <a/n>            ? "},
    {Text::PrimaryVoltageEntry, " Primarni napeti "},
    {Text::SecondaryCountEntry, " Pocet sekundarnich vinuti     "},
    {Text::AtMostSevenSecondaries, " Max. 7 sekundarnich vinuti !"},
    {Text::SecondaryVoltageEntry, ". sekundarni napeti   [V]    "},
    {Text::SecondaryCurrentEntry, ". sekundarni proud    [A]    "},
    {Text::PowerTooLarge, " Program neresi PS > 2600 W "},
    {Text::PowerZero, " Program neresi PS = 0 W "},
    {Text::SecondaryPowerIs, "Sekundarni vykon  PS = "},
    {Text::CoreTableHeadingLeft, "  Typ      Jadro      PS [W] "},
    {Text::CoreTableHeadingRight, "     Typ     Jadro      PS [W]  "},
    {Text::ChooseCore, "Vyberte z tabulky typ jadra podle PS <1-36> "},
    {Text::PrimaryInputPower, " Primarni prikon :"},
    {Text::RecommendedFluxDensity, " Doporucene syceni jadra :"},
    {Text::ChooseFluxDensity, " Zvolte syceni jadra"},
    {Text::WindingNumber, " Vinuti c."},
    {Text::OutOfDesignRange, "mimo rozsah vypoctu !"},
    {Text::ChangeWindings, " Zmente zadani vinuti !"},
    {Text::TurnsPerVoltIs, " Pocet zavitu na 1 V  : "},
    {Text::TurnsUnit, "[zav]"},
    {Text::PrimaryTurns, " Pocet zavitu prim. vinuti:"},
    {Text::PrimaryTurnsZero, " Pocet zavitu prim. vinuti je 0 !"},
    {Text::RaisePrimaryVoltage, " Zvyste primarni napeti !"},
    {Text::SecondaryTurns, " Pocet zavitu sek. vinuti :"},
    {Text::RecommendedCurrentDensity, " Doporucena proudova hustota :"},
    {Text::ChooseCurrentDensity, " Zvolte proud.hustotu  <"},
    {Text::ValueOutOfRange, " Zadana hodnota mimo rozsah !"},
    {Text::WireDiameters, " Prumery vodicu :"},
    {Text::Attention, "P O Z O R  !!!"},
    {Text::HeavyCurrentInWinding, "Velka proudova zatez vinuti c."},
    {Text::WireAbove3mm, "Vodic vychazi > 3mm"},
    {Text::SplitTheLoad, "Rozdelte zatez na vice vinuti !"},
    {Text::AskInterleaves, " Pozadujete vinuti s proklady    <a/n>   ?  "},
    {Text::WindowTooSmall, " Male okenko jadra cislo"},
    {Text::ShortBy, " ( chybi"},
    {Text::ChooseLargerCore, " Zvolte vetsi jadro !"},
    {Text::FitsNoCore, " Zadani nelze navinout na zadne jadro !"},
    {Text::WindowReserveIs, " Rezerva vysky vinuti je "},
    {Text::AcceptReserve, " Vyhovuje    <a/n>   ?"},
    {Text::PrescriptionTitle, "Navijeci predpis trafa"},
    {Text::WindingTableHeading, "U [V]         I [A]       n [zav]       d [mm]"},
    {Text::InterleaveTableTitle, " Proklady vinuti "},
    {Text::InterleaveTableHeading, "Vrstev   Pocet prokladu           Material"},
    {Text::BetweenWindings, "Proklady mezi vinutimi :"},
    {Text::BetweenWindingsMaterial, "2x lakovana tkanina 0,1mm CSN 502612"},
    {Text::MaterialNone, "bez prokladu"},
    {Text::MaterialPaperK30, "papir K30 CSN 502612"},
    {Text::MaterialPaperS1, "papir S1 CSN 502621"},
    {Text::MaterialPressboard, "lepenka 0,1mm CSN 503178"},
    {Text::CoreTypeC, "Typ C jadra"},
    {Text::LossNumber, "Ztratove cislo"},
    {Text::FluxDensity, "Syceni jadra"},
    {Text::CurrentDensity, "Str.proud.hustota "},
    {Text::TurnsPerVolt, "Pocet zav. na 1 V"},
    {Text::CoreLoss, "Ztraty v jadru"},
    {Text::CopperLoss, "Ztraty ve vinuti"},
    {Text::Efficiency, "Ucinnost trafa"},
    {Text::TemperatureRise, "Otepleni trafa"},
    {Text::NoLoadCurrent, "Proud naprazdno"},
    {Text::InputPower, "Prikon ze site"},
    {Text::UnitLossNumber, "W/kg"},
    {Text::UnitFluxDensity, "T"},
    {Text::UnitCurrentDensity, "A/mm2"},
    {Text::UnitTurnsPerVolt, "zav"},
    {Text::UnitWatt, "W"},
    {Text::UnitPercent, "%"},
    {Text::UnitTemperatureRise, "'C"},
    {Text::UnitAmpere, "A"},
    {Text::NoLoadTableHeading, "Napeti naprazdno [V]     ss odpor [ohm]    Provozni odpor [ohm]"},
    {Text::DesignFinishedOn, "Navrh ukoncen dne  "},
    {Text::DesignFinishedAt, "  v  "},
    {Text::DesignFinishedHours, "  hodin"},
    {Text::MenuTitle, "M  E  N  U"},
    {Text::MenuResults, "Vysledky      -->   "},
    {Text::MenuPrint, "Tisk (FX-80)  -->   "},
    {Text::MenuNewDesign, "Nove zadani   -->   "},
    {Text::MenuOtherCore, "Jine jadro    -->   "},
    {Text::MenuQuit, "Konec         -->   "},
    {Text::SwitchPrinterOn, "Zapnete tiskarnu !"},
    {Text::PrinterCannotOpen, " Tiskarnu nelze otevrit ! "},
    {Text::PrinterWriteFailed, " Chyba tiskarny, tisk nebyl dokoncen ! "},
    {Text::PrinterDiskFull, " Neni misto pro tisk, tisk nebyl dokoncen ! "},
    {Text::PrinterTimeout, " Tiskarna neodpovida, tisk nebyl dokoncen ! "},
    {Text::PrinterCommandFailed, " Tiskovy prikaz selhal, tisk nebyl dokoncen ! "},
    {Text::ReportTitle, "Trafo C"},
    {Text::ReportWindingHeading, "  Vinuti\t U [V]\t  I [A]\tn [zav]\td [mm]"},
    {Text::ReportWindingRule, "  ------\t -----\t  -----\t-------\t------"},
    {Text::ReportNoLoadHeading,
     "  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]"},
    {Text::ReportNoLoadRule,
     "  ------   --------------------    --------------    --------------------"},
    {Text::ReportInterleaveHeading, "  Vinuti      Vrstev   Pocet prokladu           Material"},
    {Text::ReportInterleaveRule, "  ------      ------   --------------           --------"},
    {Text::ReportBetweenWindings, "  Proklady mezi vinutimi:  2x lakovana tkanina 0,1mm CSN 502612"},
    {Text::ReportCoreTypeC, "  Typ jadra C"},
    {Text::ReportWindowReserve, "  Rezerva v okenku"},
};

// English in the same fields: the words of a winding engineer, in no more room than the Czech
// ones had, the questions' marks and the tables' columns where the Czech ones stand.
constexpr TextEntry kEnglish[] = {
    {Text::ProgramTitle, "         Design of transformers on C-cores"},
    {Text::TitleHelp,
     "   With this program you can design transformers on C-cores with a\n"
     "secondary power of 0.6 to 2600 W. Should a specification in a special\n"
     "case be impossible to meet, the program tells you so with a message.\n"
     "The C-cores are offered for the calculation in a table, with their\n"
     "type designations. The program also works with a table of standard\n"
     "wires up to 3.0 mm in diameter.\n"
     "   If you design a transformer for a continuous full load, remember\n"
     "that for the best efficiency the copper loss should about equal the\n"
     "core loss. This is reached by the choice of some parameters in the\n"
     "course of the design. Repeating the calculation with other parameters\n"
     "gets you the results you want.\n"
     "   The printing routine (menu, item 2) is written for an Epson FX-80\n"
     "and compatible printers.\n"},
    {Text::ReturnPrompt, " Continue with <RETURN> "},
    {Text::ContinuePrompt, "Continue with <RETURN>"},
    {Text::YesKey, "y"},
    {Text::NoKey, "n"},
    {Text::YesWord, "yes"},
    {Text::NoWord, "no"},
    {Text::PrimaryVoltageIs, " Primary voltage is "},
    {Text::AcceptVoltage, " Accept       <y/n>            ? "},
    {Text::PrimaryVoltageEntry, " Primary voltage "},
    {Text::SecondaryCountEntry, " Number of secondaries         "},
    {Text::AtMostSevenSecondaries, " At most 7 secondaries !"},
    {Text::SecondaryVoltageEntry, ". secondary voltage   [V]    "},
    {Text::SecondaryCurrentEntry, ". secondary current  [A]    "},
    {Text::PowerTooLarge, " Not designed: PS > 2600 W "},
    {Text::PowerZero, " Not designed: PS = 0 W "},
    {Text::SecondaryPowerIs, "Secondary power   PS = "},
    {Text::CoreTableHeadingLeft, "  No.      Core       PS [W] "},
    {Text::CoreTableHeadingRight, "     No.     Core       PS [W]  "},
    {Text::ChooseCore, "Choose a core from the table by PS <1-36> "},
    {Text::PrimaryInputPower, " Primary input power :"},
    {Text::RecommendedFluxDensity, " Recommended flux density :"},
    {Text::ChooseFluxDensity, " Choose the flux density"},
    {Text::WindingNumber, " Winding"},
    {Text::OutOfDesignRange, "out of the design range !"},
    {Text::ChangeWindings, " Change the windings !"},
    {Text::TurnsPerVoltIs, " Turns per volt        : "},
    {Text::TurnsUnit, "[turns]"},
    {Text::PrimaryTurns, " Primary turns   :"},
    {Text::PrimaryTurnsZero, " The primary gets 0 turns !"},
    {Text::RaisePrimaryVoltage, " Raise the primary voltage !"},
    {Text::SecondaryTurns, " Secondary turns :"},
    {Text::RecommendedCurrentDensity, " Recommended current density :"},
    {Text::ChooseCurrentDensity, " Choose current density <"},
    {Text::ValueOutOfRange, " Value out of range !"},
    {Text::WireDiameters, " Wire diameters :"},
    {Text::Attention, "W A R N I N G  !!!"},
    {Text::HeavyCurrentInWinding, "Heavy current load in winding"},
    {Text::WireAbove3mm, "The wire comes out > 3mm"},
    {Text::SplitTheLoad, "Split the load over more windings !"},
    {Text::AskInterleaves, " Windings with interleaves       <y/n>   ?  "},
    {Text::WindowTooSmall, " Window too small, core"},
    {Text::ShortBy, " ( short by"},
    {Text::ChooseLargerCore, " Choose a larger core !"},
    {Text::FitsNoCore, " These windings fit on no core !"},
    {Text::WindowReserveIs, " Window reserve is "},
    {Text::AcceptReserve, " Accept      <y/n>   ?"},
    {Text::PrescriptionTitle, "Winding prescription"},
    {Text::WindingTableHeading, "U [V]         I [A]      n [turns]      d [mm]"},
    {Text::InterleaveTableTitle, " Interleaves "},
    {Text::InterleaveTableHeading, "Layers   Interleaves              Material"},
    {Text::BetweenWindings, "Between the windings :"},
    {Text::BetweenWindingsMaterial, "2 sheets of varnished cloth, 0.1 mm"},
    {Text::MaterialNone, "no interleaves"},
    {Text::MaterialPaperK30, "paper K30, 0.03 mm"},
    {Text::MaterialPaperS1, "paper S1, 0.065 mm"},
    {Text::MaterialPressboard, "pressboard, 0.1 mm"},
    {Text::CoreTypeC, "Core type C"},
    {Text::LossNumber, "Loss number"},
    {Text::FluxDensity, "Flux density"},
    {Text::CurrentDensity, "Current density"},
    {Text::TurnsPerVolt, "Turns per volt"},
    {Text::CoreLoss, "Core loss"},
    {Text::CopperLoss, "Copper loss"},
    {Text::Efficiency, "Efficiency"},
    {Text::TemperatureRise, "Temperature rise"},
    {Text::NoLoadCurrent, "No-load current"},
    {Text::InputPower, "Input power"},
    {Text::UnitLossNumber, "W/kg"},
    {Text::UnitFluxDensity, "T"},
    {Text::UnitCurrentDensity, "A/mm2"},
    {Text::UnitTurnsPerVolt, "turns/V"},
    {Text::UnitWatt, "W"},
    {Text::UnitPercent, "%"},
    {Text::UnitTemperatureRise, "'C"},
    {Text::UnitAmpere, "A"},
    {Text::NoLoadTableHeading, "No-load voltage [V]     DC resist. [ohm]   Operating res. [ohm]"},
    {Text::DesignFinishedOn, "Design finished on "},
    {Text::DesignFinishedAt, "  at "},
    {Text::DesignFinishedHours, ""},
    {Text::MenuTitle, "M  E  N  U"},
    {Text::MenuResults, "Results       -->   "},
    {Text::MenuPrint, "Print (FX-80) -->   "},
    {Text::MenuNewDesign, "New design    -->   "},
    {Text::MenuOtherCore, "Other core    -->   "},
    {Text::MenuQuit, "Quit          -->   "},
    {Text::SwitchPrinterOn, "Switch the printer on !"},
    {Text::PrinterCannotOpen, " Cannot open the printer ! "},
    {Text::PrinterWriteFailed, " Printer error, print not finished ! "},
    {Text::PrinterDiskFull, " No room to print, print not finished ! "},
    {Text::PrinterTimeout, " Printer does not answer, print not finished ! "},
    {Text::PrinterCommandFailed, " Print command failed, print not finished ! "},
    {Text::ReportTitle, "C-core "},
    {Text::ReportWindingHeading, "  Winding\t U [V]\t  I [A]\tn [turns]\td [mm]"},
    {Text::ReportWindingRule, "  -------\t -----\t  -----\t---------\t------"},
    {Text::ReportNoLoadHeading,
     "  Winding  No-load voltage [V]   DC resistance [ohm] Operating resistance [ohm]"},
    {Text::ReportNoLoadRule,
     "  -------  -------------------   ------------------- --------------------------"},
    {Text::ReportInterleaveHeading, "  Winding     Layers   Interleaves              Material"},
    {Text::ReportInterleaveRule, "  -------     ------   -----------              --------"},
    {Text::ReportBetweenWindings, "  Between windings:  2 sheets of varnished cloth, 0.1 mm"},
    {Text::ReportCoreTypeC, "  Core type C"},
    {Text::ReportWindowReserve, "  Window reserve"},
};

using TextTable = std::array<std::string_view, kTextCount>;

template <std::size_t N>
constexpr TextTable tableOf(const TextEntry (&entries)[N]) {
    TextTable table{};
    for (const TextEntry& entry : entries) table[static_cast<std::size_t>(entry.key)] = entry.text;
    return table;
}

constexpr TextTable kCzechTable = tableOf(kCzech);
constexpr TextTable kEnglishTable = tableOf(kEnglish);

}  // namespace

std::span<const TextEntry> textEntries(Language language) {
    if (language == Language::English) return kEnglish;
    return kCzech;
}

std::string_view text(Language language, Text key) {
    const TextTable& table = language == Language::English ? kEnglishTable : kCzechTable;
    return table[static_cast<std::size_t>(key)];
}

std::optional<Language> languageNamed(std::string_view code) {
    if (code == "cs") return Language::Czech;
    if (code == "en") return Language::English;
    return std::nullopt;
}

Text materialText(InterleaveMaterial material) {
    switch (material) {
        case InterleaveMaterial::None:
            break;
        case InterleaveMaterial::PaperK30:
            return Text::MaterialPaperK30;
        case InterleaveMaterial::PaperS1:
            return Text::MaterialPaperS1;
        case InterleaveMaterial::Pressboard:
            return Text::MaterialPressboard;
    }
    return Text::MaterialNone;
}

}  // namespace trafoc
