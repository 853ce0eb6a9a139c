/*
 * Holds the wording of the screens and the report in Czech and English and finds a text by its
 * key. Each language is written as a list of key and text pairs, from which tableOf builds an
 * array indexed by key while the program is compiled, so text() is a single array access with no
 * search and no set-up at run time. The lists themselves stay reachable through textEntries. Two
 * small translations complete the path: languageNamed turns a code into a language, and
 * materialText turns an interleave material into a key that text() can then look up.
 */
#include "dialogue/texts.h"

#include <array>

namespace trafoc {
namespace {

// Czech without diacritics, as the screens have always shown it.
constexpr TextEntry kCzech[] = {
    {TextKey::ProgramTitle, "         Navrh transformatoru s C jadrem"},
    {TextKey::TitleHelp,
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
    {TextKey::ReturnPrompt, " Dale klavesou <RETURN> "},
    {TextKey::ContinuePrompt, "Dale klavesou <RETURN>"},
    {TextKey::YesKey, "a"},
    {TextKey::NoKey, "n"},
    {TextKey::YesWord, "ano"},
    {TextKey::NoWord, "ne"},
    {TextKey::PrimaryVoltageIs, " Primarni napeti je "},
    {TextKey::AcceptVoltage, " Vyhovuje     <a/n>            ? "},
    {TextKey::PrimaryVoltageEntry, " Primarni napeti "},
    {TextKey::SecondaryCountEntry, " Pocet sekundarnich vinuti     "},
    {TextKey::AtMostSevenSecondaries, " Max. 7 sekundarnich vinuti !"},
    {TextKey::SecondaryVoltageEntry, ". sekundarni napeti   [V]    "},
    {TextKey::SecondaryCurrentEntry, ". sekundarni proud    [A]    "},
    {TextKey::PowerTooLarge, " Program neresi PS > 2600 W "},
    {TextKey::PowerZero, " Program neresi PS = 0 W "},
    {TextKey::SecondaryPowerIs, "Sekundarni vykon  PS = "},
    {TextKey::CoreTableHeadingLeft, "  Typ      Jadro      PS [W] "},
    {TextKey::CoreTableHeadingRight, "     Typ     Jadro      PS [W]  "},
    {TextKey::ChooseCore, "Vyberte z tabulky typ jadra podle PS <1-36> "},
    {TextKey::PrimaryInputPower, " Primarni prikon :"},
    {TextKey::RecommendedFluxDensity, " Doporucene syceni jadra :"},
    {TextKey::ChooseFluxDensity, " Zvolte syceni jadra"},
    {TextKey::WindingNumber, " Vinuti c."},
    {TextKey::OutOfDesignRange, "mimo rozsah vypoctu !"},
    {TextKey::ChangeWindings, " Zmente zadani vinuti !"},
    {TextKey::TurnsPerVoltIs, " Pocet zavitu na 1 V  : "},
    {TextKey::TurnsUnit, "[zav]"},
    {TextKey::PrimaryTurns, " Pocet zavitu prim. vinuti:"},
    {TextKey::PrimaryTurnsZero, " Pocet zavitu prim. vinuti je 0 !"},
    {TextKey::RaisePrimaryVoltage, " Zvyste primarni napeti !"},
    {TextKey::SecondaryTurns, " Pocet zavitu sek. vinuti :"},
    {TextKey::RecommendedCurrentDensity, " Doporucena proudova hustota :"},
    {TextKey::ChooseCurrentDensity, " Zvolte proud.hustotu  <"},
    {TextKey::ValueOutOfRange, " Zadana hodnota mimo rozsah !"},
    {TextKey::WireDiameters, " Prumery vodicu :"},
    {TextKey::Attention, "P O Z O R  !!!"},
    {TextKey::HeavyCurrentInWinding, "Velka proudova zatez vinuti c."},
    {TextKey::WireAbove3mm, "Vodic vychazi > 3mm"},
    {TextKey::SplitTheLoad, "Rozdelte zatez na vice vinuti !"},
    {TextKey::AskInterleaves, " Pozadujete vinuti s proklady    <a/n>   ?  "},
    {TextKey::WindowTooSmall, " Male okenko jadra cislo"},
    {TextKey::ShortBy, " ( chybi"},
    {TextKey::ChooseLargerCore, " Zvolte vetsi jadro !"},
    {TextKey::FitsNoCore, " Zadani nelze navinout na zadne jadro !"},
    {TextKey::WindowReserveIs, " Rezerva vysky vinuti je "},
    {TextKey::AcceptReserve, " Vyhovuje    <a/n>   ?"},
    {TextKey::PrescriptionTitle, "Navijeci predpis trafa"},
    {TextKey::WindingTableHeading, "U [V]         I [A]       n [zav]       d [mm]"},
    {TextKey::InterleaveTableTitle, " Proklady vinuti "},
    {TextKey::InterleaveTableHeading, "Vrstev   Pocet prokladu           Material"},
    {TextKey::BetweenWindings, "Proklady mezi vinutimi :"},
    {TextKey::BetweenWindingsMaterial, "2x lakovana tkanina 0,1mm CSN 502612"},
    {TextKey::MaterialNone, "bez prokladu"},
    {TextKey::MaterialPaperK30, "papir K30 CSN 502612"},
    {TextKey::MaterialPaperS1, "papir S1 CSN 502621"},
    {TextKey::MaterialPressboard, "lepenka 0,1mm CSN 503178"},
    {TextKey::CoreTypeC, "Typ C jadra"},
    {TextKey::LossNumber, "Ztratove cislo"},
    {TextKey::FluxDensity, "Syceni jadra"},
    {TextKey::CurrentDensity, "Str.proud.hustota "},
    {TextKey::TurnsPerVolt, "Pocet zav. na 1 V"},
    {TextKey::CoreLoss, "Ztraty v jadru"},
    {TextKey::CopperLoss, "Ztraty ve vinuti"},
    {TextKey::Efficiency, "Ucinnost trafa"},
    {TextKey::TemperatureRise, "Otepleni trafa"},
    {TextKey::NoLoadCurrent, "Proud naprazdno"},
    {TextKey::InputPower, "Prikon ze site"},
    {TextKey::UnitLossNumber, "W/kg"},
    {TextKey::UnitFluxDensity, "T"},
    {TextKey::UnitCurrentDensity, "A/mm2"},
    {TextKey::UnitTurnsPerVolt, "zav"},
    {TextKey::UnitWatt, "W"},
    {TextKey::UnitPercent, "%"},
    {TextKey::UnitTemperatureRise, "'C"},
    {TextKey::UnitAmpere, "A"},
    {TextKey::NoLoadTableHeading,
     "Napeti naprazdno [V]     ss odpor [ohm]    Provozni odpor [ohm]"},
    {TextKey::DesignFinishedOn, "Navrh ukoncen dne  "},
    {TextKey::DesignFinishedAt, "  v  "},
    {TextKey::DesignFinishedHours, "  hodin"},
    {TextKey::MenuTitle, "M  E  N  U"},
    {TextKey::MenuResults, "Vysledky      -->   "},
    {TextKey::MenuPrint, "Tisk (FX-80)  -->   "},
    {TextKey::MenuNewDesign, "Nove zadani   -->   "},
    {TextKey::MenuOtherCore, "Jine jadro    -->   "},
    {TextKey::MenuQuit, "Konec         -->   "},
    {TextKey::SwitchPrinterOn, "Zapnete tiskarnu !"},
    {TextKey::PrinterCannotOpen, " Tiskarnu nelze otevrit ! "},
    {TextKey::PrinterWriteFailed, " Chyba tiskarny, tisk nebyl dokoncen ! "},
    {TextKey::PrinterDiskFull, " Neni misto pro tisk, tisk nebyl dokoncen ! "},
    {TextKey::PrinterTimeout, " Tiskarna neodpovida, tisk nebyl dokoncen ! "},
    {TextKey::PrinterCommandFailed, " Tiskovy prikaz selhal, tisk nebyl dokoncen ! "},
    {TextKey::ReportTitle, "Trafo C"},
    {TextKey::ReportWindingHeading, "  Vinuti\t U [V]\t  I [A]\tn [zav]\td [mm]"},
    {TextKey::ReportWindingRule, "  ------\t -----\t  -----\t-------\t------"},
    {TextKey::ReportNoLoadHeading,
     "  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]"},
    {TextKey::ReportNoLoadRule,
     "  ------   --------------------    --------------    --------------------"},
    {TextKey::ReportInterleaveHeading, "  Vinuti      Vrstev   Pocet prokladu           Material"},
    {TextKey::ReportInterleaveRule, "  ------      ------   --------------           --------"},
    {TextKey::ReportBetweenWindings,
     "  Proklady mezi vinutimi:  2x lakovana tkanina 0,1mm CSN 502612"},
    {TextKey::ReportCoreTypeC, "  Typ jadra C"},
    {TextKey::ReportWindowReserve, "  Rezerva v okenku"},
    {TextKey::ReportMainsFrequency, "  Kmitocet site"},
    {TextKey::UnitHertz, "Hz"},
    {TextKey::TerminalTooSmall, " Okno terminalu je male: potreba "},
    {TextKey::TerminalSizeUnit, " znaku "},
    {TextKey::EnlargeTheTerminal, " Zvetsete okno, program bude pokracovat "},
};

// English in the same fields: the words of a winding engineer, in no more room than the Czech
// ones had, the questions' marks and the tables' columns where the Czech ones stand.
constexpr TextEntry kEnglish[] = {
    {TextKey::ProgramTitle, "         Design of transformers on C-cores"},
    {TextKey::TitleHelp,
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
    {TextKey::ReturnPrompt, " Continue with <RETURN> "},
    {TextKey::ContinuePrompt, "Continue with <RETURN>"},
    {TextKey::YesKey, "y"},
    {TextKey::NoKey, "n"},
    {TextKey::YesWord, "yes"},
    {TextKey::NoWord, "no"},
    {TextKey::PrimaryVoltageIs, " Primary voltage is "},
    {TextKey::AcceptVoltage, " Accept       <y/n>            ? "},
    {TextKey::PrimaryVoltageEntry, " Primary voltage "},
    {TextKey::SecondaryCountEntry, " Number of secondaries         "},
    {TextKey::AtMostSevenSecondaries, " At most 7 secondaries !"},
    {TextKey::SecondaryVoltageEntry, ". secondary voltage   [V]    "},
    {TextKey::SecondaryCurrentEntry, ". secondary current  [A]    "},
    {TextKey::PowerTooLarge, " Not designed: PS > 2600 W "},
    {TextKey::PowerZero, " Not designed: PS = 0 W "},
    {TextKey::SecondaryPowerIs, "Secondary power   PS = "},
    {TextKey::CoreTableHeadingLeft, "  No.      Core       PS [W] "},
    {TextKey::CoreTableHeadingRight, "     No.     Core       PS [W]  "},
    {TextKey::ChooseCore, "Choose a core from the table by PS <1-36> "},
    {TextKey::PrimaryInputPower, " Primary input power :"},
    {TextKey::RecommendedFluxDensity, " Recommended flux density :"},
    {TextKey::ChooseFluxDensity, " Choose the flux density"},
    {TextKey::WindingNumber, " Winding"},
    {TextKey::OutOfDesignRange, "out of the design range !"},
    {TextKey::ChangeWindings, " Change the windings !"},
    {TextKey::TurnsPerVoltIs, " Turns per volt        : "},
    {TextKey::TurnsUnit, "[turns]"},
    {TextKey::PrimaryTurns, " Primary turns   :"},
    {TextKey::PrimaryTurnsZero, " The primary gets 0 turns !"},
    {TextKey::RaisePrimaryVoltage, " Raise the primary voltage !"},
    {TextKey::SecondaryTurns, " Secondary turns :"},
    {TextKey::RecommendedCurrentDensity, " Recommended current density :"},
    {TextKey::ChooseCurrentDensity, " Choose current density <"},
    {TextKey::ValueOutOfRange, " Value out of range !"},
    {TextKey::WireDiameters, " Wire diameters :"},
    {TextKey::Attention, "W A R N I N G  !!!"},
    {TextKey::HeavyCurrentInWinding, "Heavy current load in winding"},
    {TextKey::WireAbove3mm, "The wire would be > 3mm"},
    {TextKey::SplitTheLoad, "Split the load over more windings !"},
    {TextKey::AskInterleaves, " Windings with interleaves       <y/n>   ?  "},
    {TextKey::WindowTooSmall, " Window too small, core"},
    {TextKey::ShortBy, " ( short by"},
    {TextKey::ChooseLargerCore, " Choose a larger core !"},
    {TextKey::FitsNoCore, " These windings fit on no core !"},
    {TextKey::WindowReserveIs, " Window reserve is "},
    {TextKey::AcceptReserve, " Accept      <y/n>   ?"},
    {TextKey::PrescriptionTitle, "Winding prescription"},
    {TextKey::WindingTableHeading, "U [V]         I [A]      n [turns]      d [mm]"},
    {TextKey::InterleaveTableTitle, " Interleaves "},
    {TextKey::InterleaveTableHeading, "Layers   Interleaves              Material"},
    {TextKey::BetweenWindings, "Between the windings :"},
    {TextKey::BetweenWindingsMaterial, "2 sheets of varnished cloth, 0.1 mm"},
    {TextKey::MaterialNone, "no interleaves"},
    {TextKey::MaterialPaperK30, "paper K30, 0.03 mm"},
    {TextKey::MaterialPaperS1, "paper S1, 0.065 mm"},
    {TextKey::MaterialPressboard, "pressboard, 0.1 mm"},
    {TextKey::CoreTypeC, "Core type C"},
    {TextKey::LossNumber, "Loss number"},
    {TextKey::FluxDensity, "Flux density"},
    {TextKey::CurrentDensity, "Current density"},
    {TextKey::TurnsPerVolt, "Turns per volt"},
    {TextKey::CoreLoss, "Core loss"},
    {TextKey::CopperLoss, "Copper loss"},
    {TextKey::Efficiency, "Efficiency"},
    {TextKey::TemperatureRise, "Temperature rise"},
    {TextKey::NoLoadCurrent, "No-load current"},
    {TextKey::InputPower, "Input power"},
    {TextKey::UnitLossNumber, "W/kg"},
    {TextKey::UnitFluxDensity, "T"},
    {TextKey::UnitCurrentDensity, "A/mm2"},
    {TextKey::UnitTurnsPerVolt, "turns/V"},
    {TextKey::UnitWatt, "W"},
    {TextKey::UnitPercent, "%"},
    {TextKey::UnitTemperatureRise, "'C"},
    {TextKey::UnitAmpere, "A"},
    {TextKey::NoLoadTableHeading,
     "No-load voltage [V]      DC res. [ohm]     Operating res. [ohm]"},
    {TextKey::DesignFinishedOn, "Design finished on "},
    {TextKey::DesignFinishedAt, "  at "},
    {TextKey::DesignFinishedHours, ""},
    {TextKey::MenuTitle, "M  E  N  U"},
    {TextKey::MenuResults, "Results       -->   "},
    {TextKey::MenuPrint, "Print (FX-80) -->   "},
    {TextKey::MenuNewDesign, "New design    -->   "},
    {TextKey::MenuOtherCore, "Other core    -->   "},
    {TextKey::MenuQuit, "Quit          -->   "},
    {TextKey::SwitchPrinterOn, "Switch the printer on !"},
    {TextKey::PrinterCannotOpen, " Cannot open the printer ! "},
    {TextKey::PrinterWriteFailed, " Printer error, print not finished ! "},
    {TextKey::PrinterDiskFull, " No room to print, print not finished ! "},
    {TextKey::PrinterTimeout, " Printer does not answer, print not finished ! "},
    {TextKey::PrinterCommandFailed, " Print command failed, print not finished ! "},
    {TextKey::ReportTitle, "C-core "},
    {TextKey::ReportWindingHeading, "  Winding\t U [V]\t  I [A]\tn [turns]\td [mm]"},
    {TextKey::ReportWindingRule, "  -------\t -----\t  -----\t---------\t------"},
    {TextKey::ReportNoLoadHeading,
     "  Winding  No-load voltage [V]   DC resistance [ohm] Operating resistance [ohm]"},
    {TextKey::ReportNoLoadRule,
     "  -------  -------------------   ------------------- --------------------------"},
    {TextKey::ReportInterleaveHeading, "  Winding     Layers   Interleaves              Material"},
    {TextKey::ReportInterleaveRule, "  -------     ------   -----------              --------"},
    {TextKey::ReportBetweenWindings, "  Between windings:  2 sheets of varnished cloth, 0.1 mm"},
    {TextKey::ReportCoreTypeC, "  Core type C"},
    {TextKey::ReportWindowReserve, "  Window reserve"},
    {TextKey::ReportMainsFrequency, "  Mains frequency"},
    {TextKey::UnitHertz, "Hz"},
    {TextKey::TerminalTooSmall, " Terminal window too small: needs "},
    {TextKey::TerminalSizeUnit, " characters "},
    {TextKey::EnlargeTheTerminal, " Enlarge the window, the program will go on "},
};

using TextTable = std::array<std::string_view, kTextCount>;

// Turns a list in reading order into a table in key order. The entry's key alone decides its slot,
// so entries may be moved or grouped freely in the lists without changing what text() returns. The
// parameter is a reference to an array, which lets the compiler deduce the length N and keeps the
// range-for below possible; a plain pointer would have lost the length. The two lists may
// therefore differ in length and still give tables of the same type.
template <std::size_t N>
constexpr TextTable tableOf(const TextEntry (&entries)[N]) {
    // The braces give every slot an empty view first. A key that its list leaves out keeps that
    // empty view, so a forgotten translation compiles and shows up only as missing words on the
    // screen or in the report.
    TextTable table{};
    // If a key is listed twice, the later entry overwrites the earlier one without a message. A
    // key whose value is not below kTextCount is caught sooner: the tables are constexpr, and an
    // access outside the array is not allowed in a constant expression, so the build stops. When a
    // key is added to the enumeration, the count has to grow with it, and both lists need an entry
    // for it.
    for (const TextEntry& entry : entries) table[static_cast<std::size_t>(entry.key)] = entry.text;
    return table;
}

// The Czech texts carry rules that their users depend on. They have to stay plain ASCII, since
// showFault centres a message by its size in bytes and a letter of two bytes would shift it. The
// one-letter entries YesKey and NoKey are what readYesNo hands to the console, while the questions
// spell the same letters out as <a/n>, so the two must change together. The help text also calls
// printing item 2 of the menu, which holds only while the menu gives that choice the key '2'.
constexpr TextTable kCzechTable = tableOf(kCzech);
// The English texts meet the same layouts, so their blanks count. Each menu entry is 20 characters
// long in both languages: the menu prints it from column 27 and the digit straight after it, which
// puts all the digits in column 47. ReportTitle is padded to seven characters, like the Czech one,
// so that the time after it keeps its column. The tabs in ReportWindingHeading go to the stops set
// by printWindingTable, the first at 16; a first heading that reached past it would push the
// others one stop on.
constexpr TextTable kEnglishTable = tableOf(kEnglish);

}  // namespace

// Gives the whole list of a language for callers that want to go through the entries and not look
// up one key. The order is that of the list as written, not that of the key values, so an index
// into the span must not be taken for a key. The span refers to a constant array that lives as
// long as the program, so it may be kept, and nothing is copied.
std::span<const TextEntry> textEntries(Language language) {
    if (language == Language::English) return kEnglish;
    // The lists can have different lengths and so different array types; both returns work because
    // the span carries its length as a run-time value.
    return kCzech;
}

// The lookup behind say() and the report. The view it returns points at a string literal and not
// at a temporary, so callers may store it for as long as they like, as adviseAndWait does when it
// collects several lines before showing them. The tables are ready before any code runs, so the
// function can also be called while other static objects are still being set up.
std::string_view text(Language language, TextKey key) {
    // Everything that is not English falls to Czech, here as in textEntries. A third language
    // would need its own list, its own table and a branch in both functions; with a branch left
    // out it would appear in Czech, with no error from the compiler.
    const TextTable& table = language == Language::English ? kEnglishTable : kCzechTable;
    // The index is not checked at run time. The key must be one of the enumerators counted by
    // kTextCount; a number cast to TextKey from elsewhere could read past the end of the table.
    return table[static_cast<std::size_t>(key)];
}

// Reads a language code such as a setting might hold. The comparison is exact: "en" gives English,
// but "EN", "en-US" or " en" give no language, and neither does an empty code. A caller that wants
// to accept other spellings has to bring them to this form first.
std::optional<Language> languageNamed(std::string_view code) {
    if (code == "cs") return Language::Czech;
    if (code == "en") return Language::English;
    // An unknown code is reported and not replaced by Czech, so the caller can tell a wrong code
    // from a real choice and decide what to do about it.
    return std::nullopt;
}

// Returns a key and not the words, so the language is still open and the caller settles it with
// text(). PaperK30, for example, gives MaterialPaperK30, which reads "papir K30 CSN 502612" in
// Czech and "paper K30, 0.03 mm" in English. A new material needs a case here and a text in both
// lists.
TextKey materialText(InterleaveMaterial material) {
    switch (material) {
        case InterleaveMaterial::None:
            // Leaves the switch for the return at the end, so that None and a value outside the
            // enumeration share one answer.
            break;
        case InterleaveMaterial::PaperK30:
            return TextKey::MaterialPaperK30;
        case InterleaveMaterial::PaperS1:
            return TextKey::MaterialPaperS1;
        case InterleaveMaterial::Pressboard:
            return TextKey::MaterialPressboard;
    }
    // Also reached by a material that has no case above, which would then be described as a
    // winding without interleaves. As the switch has no default label, compiler warnings for
    // enumerations can reveal the gap.
    return TextKey::MaterialNone;
}

}  // namespace trafoc
