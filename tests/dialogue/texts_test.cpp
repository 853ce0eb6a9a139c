// The language tables: every key in each table once, and every text within the room its field
// has on the screen or in the report, the room measured on the Czech layout (where the text
// starts and where the next field, the frame or the line's end begins).

#include "dialogue/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace trafoc {
namespace {

constexpr Language kLanguages[] = {Language::Czech, Language::English};

std::string nameOf(Language language) { return language == Language::Czech ? "cs" : "en"; }

TEST(TextTables, BothTablesHaveEveryKeyOnce) {
    std::set<TextKey> czechKeys;
    for (Language language : kLanguages) {
        SCOPED_TRACE(nameOf(language));
        std::set<TextKey> keys;
        for (const TextEntry& entry : textEntries(language))
            EXPECT_TRUE(keys.insert(entry.key).second)
                << "key " << static_cast<int>(entry.key) << " twice";
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(kTextCount));
        if (language == Language::Czech)
            czechKeys = keys;
        else
            EXPECT_EQ(keys, czechKeys);
    }
}

TEST(TextTables, LanguagesByTheirCodesOnly) {
    EXPECT_EQ(languageNamed("cs"), Language::Czech);
    EXPECT_EQ(languageNamed("en"), Language::English);
    for (std::string_view other : {"", "CS", "EN", "de", "en_US", "cs_CZ.UTF-8", "english"})
        EXPECT_EQ(languageNamed(other), std::nullopt) << other;
}

// How many characters each text may take. "ends at" is the column of the next field (a tab
// column, an entry, the frame's vertical) or the last column a line may use; a text that
// flows straight into a number or another text keeps the Czech length, so that nothing after
// it moves to the right.
struct Room {
    TextKey key;
    std::size_t width;
};

constexpr Room kRooms[] = {
    {TextKey::ProgramTitle, 66},            // after "   QOLT/1992" to the band's end, column 78
    {TextKey::ReturnPrompt, 52},            // from column 28 to 79
    {TextKey::ContinuePrompt, 52},          // from column 28 to 79
    {TextKey::YesKey, 1},                   // one key
    {TextKey::NoKey, 1},                    // one key, echoed after the question
    {TextKey::YesWord, 34},                 // after the interleave question (column 46) to 79
    {TextKey::NoWord, 34},                  // the same
    {TextKey::PrimaryVoltageIs, 20},        // flows into the voltage
    {TextKey::AcceptVoltage, 33},           // flows into the answer
    {TextKey::PrimaryVoltageEntry, 17},     // flows into the entry's "? "
    {TextKey::SecondaryCountEntry, 31},     // flows into the entry
    {TextKey::AtMostSevenSecondaries, 79},  // a message of its own row
    {TextKey::SecondaryVoltageEntry, 29},   // after "1." into the entry
    {TextKey::SecondaryCurrentEntry, 29},   // the same
    {TextKey::PowerTooLarge, 79},
    {TextKey::PowerZero, 79},
    {TextKey::SecondaryPowerIs, 23},        // flows into the power
    {TextKey::CoreTableHeadingLeft, 29},    // the blue band over the left half
    {TextKey::CoreTableHeadingRight, 32},   // the blue band over the right half
    {TextKey::ChooseCore, 44},              // from column 9 to the entry at 53
    {TextKey::PrimaryInputPower, 40},       // to the value at column 41
    {TextKey::RecommendedFluxDensity, 41},  // to the range at column 42
    {TextKey::ChooseFluxDensity, 39},       // to the entry at column 40
    {TextKey::WindingNumber, 10},           // flows into the winding's number
    {TextKey::OutOfDesignRange, 60},        // the rest of that row
    {TextKey::ChangeWindings, 79},
    {TextKey::TurnsPerVoltIs, 40},  // to the value at column 41
    {TextKey::TurnsUnit, 20},       // from column 60 to 79
    {TextKey::PrimaryTurns, 34},    // to the winding's name at column 35
    {TextKey::PrimaryTurnsZero, 79},
    {TextKey::RaisePrimaryVoltage, 79},
    {TextKey::SecondaryTurns, 34},             // to the winding's name at column 35
    {TextKey::RecommendedCurrentDensity, 40},  // to the value at column 41
    {TextKey::ChooseCurrentDensity, 29},       // the range (10 columns) before the entry at 40
    {TextKey::ValueOutOfRange, 79},
    {TextKey::WireDiameters, 29},          // to "d 0" at column 30
    {TextKey::Attention, 49},              // from column 31 to 79
    {TextKey::HeavyCurrentInWinding, 54},  // from column 23, the winding's number after it
    {TextKey::WireAbove3mm, 57},           // from column 23 to 79
    {TextKey::SplitTheLoad, 57},           // from column 23 to 79
    {TextKey::AskInterleaves, 44},         // flows into the answer
    {TextKey::WindowTooSmall, 32},         // with the core, the share and "% )" on one row
    {TextKey::ShortBy, 24},                // the same
    {TextKey::ChooseLargerCore, 79},
    {TextKey::FitsNoCore, 79},
    {TextKey::WindowReserveIs, 60},  // the reserve and " %" after it
    {TextKey::AcceptReserve, 79},
    {TextKey::PrescriptionTitle, 52},        // from column 28, above the frame
    {TextKey::WindingTableHeading, 49},      // from column 19 to the frame at column 68
    {TextKey::InterleaveTableTitle, 49},     // from column 31, above the frame
    {TextKey::InterleaveTableHeading, 51},   // from column 17 to the frame at column 68
    {TextKey::BetweenWindings, 53},          // from column 15 to the frame at column 68
    {TextKey::BetweenWindingsMaterial, 53},  // the same
    {TextKey::MaterialNone, 19},             // after seven blanks from column 42 to the frame
    {TextKey::MaterialPaperK30, 25},         // after one blank from column 42 to the frame
    {TextKey::MaterialPaperS1, 25},
    {TextKey::MaterialPressboard, 25},
    {TextKey::CoreTypeC, 29},   // from column 12 to the type at column 41
    {TextKey::LossNumber, 22},  // the screen's value at column 36, the report's tab at 25
    {TextKey::FluxDensity, 22},
    {TextKey::CurrentDensity, 22},
    {TextKey::TurnsPerVolt, 22},
    {TextKey::CoreLoss, 22},
    {TextKey::CopperLoss, 22},
    {TextKey::Efficiency, 22},
    {TextKey::TemperatureRise, 22},
    {TextKey::NoLoadCurrent, 22},
    {TextKey::InputPower, 22},
    {TextKey::UnitLossNumber, 18},  // from column 57 to the frame at column 75
    {TextKey::UnitFluxDensity, 18},
    {TextKey::UnitCurrentDensity, 18},
    {TextKey::UnitTurnsPerVolt, 18},
    {TextKey::UnitWatt, 18},
    {TextKey::UnitPercent, 18},
    {TextKey::UnitTemperatureRise, 18},
    {TextKey::UnitAmpere, 18},
    {TextKey::NoLoadTableHeading, 63},   // from column 11 to the frame at column 75
    {TextKey::DesignFinishedOn, 20},     // the date line: 17 blanks, these, the date (8) and
    {TextKey::DesignFinishedAt, 8},      // the time (5) within 79 columns
    {TextKey::DesignFinishedHours, 12},  //
    {TextKey::MenuTitle, 48},            // from column 32 to 79
    {TextKey::MenuResults, 20},          // the choice's key follows in column 47
    {TextKey::MenuPrint, 20},
    {TextKey::MenuNewDesign, 20},
    {TextKey::MenuOtherCore, 20},
    {TextKey::MenuQuit, 20},
    {TextKey::SwitchPrinterOn, 52},    // from column 28 to 79
    {TextKey::PrinterCannotOpen, 78},  // centred on the row
    {TextKey::PrinterWriteFailed, 78},
    {TextKey::PrinterDiskFull, 78},
    {TextKey::PrinterTimeout, 78},
    {TextKey::PrinterCommandFailed, 78},
    {TextKey::ReportTitle, 7},            // between the date and the time of the title
    {TextKey::ReportWindingHeading, 79},  // each column within its tab stops (below)
    {TextKey::ReportWindingRule, 79},
    {TextKey::ReportNoLoadHeading, 79},  // a printed line of 80 columns
    {TextKey::ReportNoLoadRule, 79},
    {TextKey::ReportInterleaveHeading, 79},
    {TextKey::ReportInterleaveRule, 79},
    {TextKey::ReportBetweenWindings, 79},
    {TextKey::ReportCoreTypeC, 22},  // to the tab at column 25
    {TextKey::ReportWindowReserve, 22},
    {TextKey::ReportMainsFrequency, 22},
    {TextKey::UnitHertz, 38},  // from the tab at column 40 to the report's 78 columns
    // the terminal's notice: the size needed ("80 x 30", 7 columns) and both ends in one
    // line of 80 columns, the request to enlarge on the next line
    {TextKey::TerminalTooSmall, 53},
    {TextKey::TerminalSizeUnit, 20},
    {TextKey::EnlargeTheTerminal, 80},
};

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

TEST(TextTables, EveryTextFitsItsField) {
    std::set<TextKey> measured;
    for (const Room& room : kRooms) measured.insert(room.key);
    // Every key has its room here, but the title's help, measured line by line below.
    EXPECT_EQ(measured.size() + 1, static_cast<std::size_t>(kTextCount));
    EXPECT_EQ(measured.count(TextKey::TitleHelp), 0u);

    for (Language language : kLanguages) {
        SCOPED_TRACE(nameOf(language));
        for (const Room& room : kRooms) {
            const std::string_view shown = text(language, room.key);
            EXPECT_LE(shown.size(), room.width)
                << "key " << static_cast<int>(room.key) << ": \"" << shown << "\"";
            for (char c : shown)
                EXPECT_TRUE(c == '\t' || (c >= 32 && c < 127))
                    << "key " << static_cast<int>(room.key) << " holds a control or 8-bit byte";
        }
    }
}

// The title's help: thirteen lines from column 6, none reaching column 80.
TEST(TextTables, TitleHelpIsThirteenLinesWithinTheScreen) {
    for (Language language : kLanguages) {
        SCOPED_TRACE(nameOf(language));
        const std::string_view help = text(language, TextKey::TitleHelp);
        ASSERT_TRUE(help.ends_with('\n'));
        const std::vector<std::string_view> lines = linesOf(help);
        ASSERT_EQ(lines.size(), 13u);
        for (std::string_view line : lines) EXPECT_LE(line.size(), 74u) << line;
    }
}

// Texts whose width is part of the layout: the blue heading bands of the core table and the
// menu's choices before their keys take exactly the Czech room.
TEST(TextTables, BandsAndMenuChoicesKeepTheirWidth) {
    for (TextKey key :
         {TextKey::CoreTableHeadingLeft, TextKey::CoreTableHeadingRight, TextKey::MenuResults,
          TextKey::MenuPrint, TextKey::MenuNewDesign, TextKey::MenuOtherCore, TextKey::MenuQuit,
          TextKey::ReturnPrompt, TextKey::ContinuePrompt})
        EXPECT_EQ(text(Language::English, key).size(), text(Language::Czech, key).size())
            << text(Language::English, key);
}

// The report's tables: each tab-separated heading and rule column ends before the next tab stop
// (16, 29, 44, 59 of the winding table), and a rule's dashes stand under its heading's words.
TEST(TextTables, ReportHeadingsStayWithinTheirTabStops) {
    constexpr std::size_t kStops[] = {16, 29, 44, 59, 80};
    for (Language language : kLanguages) {
        SCOPED_TRACE(nameOf(language));
        for (TextKey key : {TextKey::ReportWindingHeading, TextKey::ReportWindingRule}) {
            std::string_view rest = text(language, key);
            std::size_t column = 0;
            for (std::size_t stop : kStops) {
                const std::size_t tab = rest.find('\t');
                EXPECT_LT(column + rest.substr(0, tab).size(), stop) << text(language, key);
                if (tab == std::string_view::npos) break;
                rest.remove_prefix(tab + 1);
                column = stop;
            }
        }
        const std::pair<TextKey, TextKey> rules[] = {
            {TextKey::ReportWindingHeading, TextKey::ReportWindingRule},
            {TextKey::ReportNoLoadHeading, TextKey::ReportNoLoadRule},
            {TextKey::ReportInterleaveHeading, TextKey::ReportInterleaveRule},
        };
        for (const auto& [heading, rule] : rules) {
            const std::string_view h = text(language, heading);
            const std::string_view r = text(language, rule);
            ASSERT_EQ(h.size(), r.size()) << h;
            for (std::size_t i = 0; i < h.size(); ++i) {
                if (r[i] == '-') {
                    EXPECT_NE(h[i], '\t') << h;
                } else {
                    EXPECT_TRUE(r[i] == h[i] && (h[i] == ' ' || h[i] == '\t'))
                        << h << " / " << r << " at " << i;
                }
            }
        }
    }
}

TEST(TextTables, YesAndNoAreTwoLettersAndNoMenuDigit) {
    for (Language language : kLanguages) {
        const std::string_view yes = text(language, TextKey::YesKey);
        const std::string_view no = text(language, TextKey::NoKey);
        ASSERT_EQ(yes.size(), 1u);
        ASSERT_EQ(no.size(), 1u);
        EXPECT_NE(yes, no);
        for (char key : {yes.front(), no.front()}) EXPECT_TRUE(key >= 'a' && key <= 'z') << key;
    }
    EXPECT_EQ(text(Language::English, TextKey::YesKey), "y");
    EXPECT_EQ(text(Language::Czech, TextKey::YesKey), "a");
}

}  // namespace
}  // namespace trafoc
