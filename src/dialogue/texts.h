#pragma once
// The words of the dialogue and of its printed report, one table per language, keyed by what a
// text says. The screens put every text where the Czech one stands; a language's text fits the
// same field (the layout never moves for a language).

#include <optional>
#include <span>
#include <string_view>

#include "design/interleave_material.h"

namespace trafoc {

enum class Language { Czech, English };

// Every text of the screens and of the report, grouped by the screen that shows it.
enum class TextKey {
    // the title screen; the help is one text of thirteen lines, each ended by a line feed
    ProgramTitle,
    TitleHelp,
    // the prompts several screens share
    ReturnPrompt,
    ContinuePrompt,
    YesKey,
    NoKey,
    YesWord,
    NoWord,
    // the specification entry
    PrimaryVoltageIs,
    AcceptVoltage,
    PrimaryVoltageEntry,
    SecondaryCountEntry,
    AtMostSevenSecondaries,
    SecondaryVoltageEntry,
    SecondaryCurrentEntry,
    PowerTooLarge,
    PowerZero,
    // the core table
    SecondaryPowerIs,
    CoreTableHeadingLeft,
    CoreTableHeadingRight,
    ChooseCore,
    // the electrical design
    PrimaryInputPower,
    RecommendedFluxDensity,
    ChooseFluxDensity,
    WindingNumber,
    OutOfDesignRange,
    ChangeWindings,
    TurnsPerVoltIs,
    TurnsUnit,
    PrimaryTurns,
    PrimaryTurnsZero,
    RaisePrimaryVoltage,
    SecondaryTurns,
    RecommendedCurrentDensity,
    ChooseCurrentDensity,
    ValueOutOfRange,
    WireDiameters,
    // the overload warning
    Attention,
    HeavyCurrentInWinding,
    WireAbove3mm,
    SplitTheLoad,
    // interleaving and the window check
    AskInterleaves,
    WindowTooSmall,
    ShortBy,
    ChooseLargerCore,
    FitsNoCore,
    WindowReserveIs,
    AcceptReserve,
    // the winding prescription
    PrescriptionTitle,
    WindingTableHeading,
    InterleaveTableTitle,
    InterleaveTableHeading,
    BetweenWindings,
    BetweenWindingsMaterial,
    MaterialNone,
    MaterialPaperK30,
    MaterialPaperS1,
    MaterialPressboard,
    // the results screen and the report's result list
    CoreTypeC,
    LossNumber,
    FluxDensity,
    CurrentDensity,
    TurnsPerVolt,
    CoreLoss,
    CopperLoss,
    Efficiency,
    TemperatureRise,
    NoLoadCurrent,
    InputPower,
    UnitLossNumber,
    UnitFluxDensity,
    UnitCurrentDensity,
    UnitTurnsPerVolt,
    UnitWatt,
    UnitPercent,
    UnitTemperatureRise,
    UnitAmpere,
    NoLoadTableHeading,
    DesignFinishedOn,
    DesignFinishedAt,
    DesignFinishedHours,
    // the menu
    MenuTitle,
    MenuResults,
    MenuPrint,
    MenuNewDesign,
    MenuOtherCore,
    MenuQuit,
    // the printer
    SwitchPrinterOn,
    PrinterCannotOpen,
    PrinterWriteFailed,
    PrinterDiskFull,
    PrinterTimeout,
    PrinterCommandFailed,
    // the printed report
    ReportTitle,
    ReportWindingHeading,
    ReportWindingRule,
    ReportNoLoadHeading,
    ReportNoLoadRule,
    ReportInterleaveHeading,
    ReportInterleaveRule,
    ReportBetweenWindings,
    ReportCoreTypeC,
    ReportWindowReserve,
    ReportMainsFrequency,
    UnitHertz,
    // the terminal too small for the screen: its size needed, then the request to enlarge it
    TerminalTooSmall,
    TerminalSizeUnit,
    EnlargeTheTerminal,
};

inline constexpr int kTextCount = static_cast<int>(TextKey::EnlargeTheTerminal) + 1;

// One entry of a language's table.
struct TextEntry {
    TextKey key;
    std::string_view text;
};

// The entries of a language's table as written, each key once.
std::span<const TextEntry> textEntries(Language language);

// The text of a key in a language.
std::string_view text(Language language, TextKey key);

// The language named by its code ("cs", "en"), nothing for any other name.
std::optional<Language> languageNamed(std::string_view code);

// The key of an interleave material's name.
TextKey materialText(InterleaveMaterial material);

}  // namespace trafoc
