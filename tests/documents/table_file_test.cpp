// Core and wire tables as CSV text: the layouts they may take, and the rules a table file is
// checked against, each with its one-line message.

#include "documents/table_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trafoc {
namespace {

const std::string kCoreHeader =
    "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,meanTurnLength,coreMass,"
    "efficiency,buildHeight,layerLength,coolingSurface\n";
// The names and order of kCoreHeader, but with a space after each comma and no newline, because
// messages that list the columns print them so. A column added or renamed has to change in both
// strings and in the hand-written rows.
const std::string kCoreColumns =
    "typeCode, ratedPower, ironSection, familyConstant, magneticPathLength, meanTurnLength, "
    "coreMass, efficiency, buildHeight, layerLength, coolingSurface";
const std::string kWireHeader = "wireDiameter,insulatedDiameter,resistancePerMetre\n";

TEST(TableFile, ColumnsInAnyOrderCommentsByteOrderMarkCrLfAndQuotes) {
    // Values belong to the column the header names at their place, not to a fixed order: 77 stands
    // first under coolingSurface, and 12.6 seventh under meanTurnLength. Inside quotes a comma is
    // text and a doubled quote is one quote, so the first type code reads as A, "one".
    const std::string text =
        "\xEF\xBB\xBF# the shelf, cores by rating\r\n"
        "  coolingSurface , typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,"
        "meanTurnLength,coreMass,efficiency,buildHeight,layerLength\r\n"
        "\r\n"
        "77, \"A, \"\"one\"\"\" ,14,4,4.5,16,12.6,0.5,0.7,9,30\r\n"
        "   # a comment between rows\r\n"
        "1.2e2,A-2,30,6,4.5,20,14,1,.8,12,40";
    DesignTables t;
    ASSERT_EQ(readTable(text, "t.csv", TableKind::Cores, t), std::nullopt);
    ASSERT_TRUE(t.ownCores());
    ASSERT_EQ(t.coreCount(), 2);
    // Cores are numbered from 1. The doubles below are compared exactly, so 1.2e2 has to read as
    // 120 and .8 as the same double as the literal 0.8.
    EXPECT_EQ(t.core(1).typeCode, "A, \"one\"");
    EXPECT_EQ(t.core(1).coolingSurface, 77);
    EXPECT_EQ(t.core(1).meanTurnLength, 12.6);
    EXPECT_EQ(t.core(2).coolingSurface, 120);
    EXPECT_EQ(t.core(2).efficiency, 0.8);
    // A cores file leaves the wire table at its built-in count.
    EXPECT_EQ(t.wireCount(), kWireCount);
    // Written again, the quoted type code reads back as itself.
    DesignTables again;
    ASSERT_EQ(readTable(tableCsv(t, TableKind::Cores), "again.csv", TableKind::Cores, again),
              std::nullopt);
    EXPECT_EQ(again, t);
}

struct RuleCase {
    TableKind kind;
    std::string text;
    std::string message;
};

// A file for every rule a table is checked against, and its message.
std::vector<RuleCase> ruleCases() {
    // A valid core of 14 W. Cases append it as it is, append it twice for the duplicate type code,
    // or follow it with 13.9 W for the falling rated power.
    const std::string row = "A,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n";
    std::string manyRows = kWireHeader;
    for (int r = 1; r <= kMostTableRows + 1; ++r) manyRows += std::to_string(r) + ",1,1\n";
    return {
        {TableKind::Cores, "", "t.csv, line 1: no header row (" + kCoreColumns + ")"},
        {TableKind::Cores, "# only a comment\n",
         "t.csv, line 2: no header row (" + kCoreColumns + ")"},
        {TableKind::Cores, kCoreHeader, "t.csv, line 2: no row after the header"},
        {TableKind::Cores, "typeCode,ratedPower,ironSection,weight\n" + row,
         "t.csv, line 1, column 4: unknown column 'weight' (the columns are " + kCoreColumns + ")"},
        {TableKind::Cores, "typeCode,typeCode\n" + row,
         "t.csv, line 1, column 2 (typeCode): the column is named twice"},
        {TableKind::Wires, "wireDiameter,insulatedDiameter\n0.1,0.12\n",
         "t.csv, line 1: no column resistancePerMetre"},
        {TableKind::Wires, kWireHeader + "0.1,0.12\n",
         "t.csv, line 2, column 3 (resistancePerMetre): missing"},
        {TableKind::Wires, kWireHeader + "0.1,0.12,2,7\n",
         "t.csv, line 2, column 4: a value beyond the 3 columns of the header"},
        {TableKind::Wires, kWireHeader + "0.1,,2\n",
         "t.csv, line 2, column 2 (insulatedDiameter): no value"},
        {TableKind::Wires, kWireHeader + "0.1,0.12,2 ohm\n",
         "t.csv, line 2, column 3 (resistancePerMetre): not a number: '2 ohm'"},
        {TableKind::Wires, kWireHeader + "0.1,inf,2\n",
         "t.csv, line 2, column 2 (insulatedDiameter): not a finite number: 'inf'"},
        {TableKind::Wires, kWireHeader + "nan,0.12,2\n",
         "t.csv, line 2, column 1 (wireDiameter): not a finite number: 'nan'"},
        {TableKind::Wires, kWireHeader + "0.1,1e999,2\n",
         "t.csv, line 2, column 2 (insulatedDiameter): beyond the range of a double: '1e999'"},
        {TableKind::Wires, kWireHeader + "0.1,0.12,0\n",
         "t.csv, line 2, column 3 (resistancePerMetre): not above 0: '0'"},
        {TableKind::Cores, kCoreHeader + "A,14,4,4.5,16,12.6,-0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 7 (coreMass): not above 0: '-0.5'"},
        {TableKind::Cores, kCoreHeader + "A,14,4,4.5,16,12.6,0.5,1.01,9,30,77\n",
         "t.csv, line 2, column 8 (efficiency): above 1"},
        {TableKind::Cores, kCoreHeader + row + "# a comment\n" + row,
         "t.csv, line 4, column 1 (typeCode): 'A' is the type code of row 1 already"},
        {TableKind::Cores, kCoreHeader + row + "B,13.9,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 3, column 2 (ratedPower): below the rated power of the row before (14 W): "
         "cores go by ascending rated power"},
        {TableKind::Wires, kWireHeader + "0.1,0.12,2\n0.1,0.13,1.9\n",
         "t.csv, line 3, column 1 (wireDiameter): not above the bare diameter of the row before "
         "(0.1 mm): wires go by ascending bare diameter"},
        {TableKind::Cores, kCoreHeader + " ,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): no type code"},
        {TableKind::Cores,
         kCoreHeader + std::string(33, 'x') + ",14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): longer than 32 bytes"},
        {TableKind::Cores, kCoreHeader + "\"A\x1B\",14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): a control character"},
        {TableKind::Cores, kCoreHeader + "A,14,4,4.5,16,12.6,0.5,0.7,9e6,30,77\n",
         "t.csv, line 2, column 9 (buildHeight): above 1000000: '9e6'"},
        {TableKind::Wires, kWireHeader + "0.1,0.12,0.0000009\n",
         "t.csv, line 2, column 3 (resistancePerMetre): below 0.000001: '0.0000009'"},
        {TableKind::Cores, kCoreHeader + "A\xC2\x9B,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): a control character"},
        {TableKind::Cores, kCoreHeader + "A\xFF,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): not UTF-8 text"},
        {TableKind::Cores, kCoreHeader + "\"A,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): a quote is not closed"},
        {TableKind::Cores, kCoreHeader + "\"A\"B,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n",
         "t.csv, line 2, column 1 (typeCode): text after the closing quote"},
        {TableKind::Wires, manyRows, "t.csv, line 10002: more than 10000 rows in the table"},
        {TableKind::Wires, std::string(kLargestTableFile + 1, '#'), "t.csv: larger than 1 MiB"},
    };
}

TEST(TableFile, EveryRuleHasAFailingFileAndItsOneLineMessage) {
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.message);
        DesignTables t;
        const auto refused = readTable(c.text, "t.csv", c.kind, t);
        // Ends the test here if the file was accepted, since the next line dereferences the
        // optional.
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, c.message);
        EXPECT_EQ(t, builtInTables());  // nothing of a refused table is taken
    }
    // At the most rows and bytes a table may have, it is read.
    std::string most = kWireHeader;
    for (int r = 1; r <= kMostTableRows; ++r) most += std::to_string(r) + ",1,1\n";
    DesignTables t;
    EXPECT_EQ(readTable(most, "t.csv", TableKind::Wires, t), std::nullopt);
    EXPECT_EQ(t.wireCount(), kMostTableRows);
}

// ---- Files from spreadsheets --------------------------------------------------------------

// The text as a spreadsheet saves it where the decimal mark is a comma: ';' between the values
// and a decimal comma, quoted values as they are.
std::string asSpreadsheet(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips this twice and so leaves it unchanged.
        if (c == '"') quoted = !quoted;
        // Quoting ends with the line, so the case with an unclosed quote cannot keep later lines
        // from being converted.
        if (c == '\n') quoted = false;
        // Each character is converted once from the original, so a comma made from a point is not
        // turned into a semicolon: 0.1,0.12 becomes 0,1;0,12. One character gives one character,
        // which keeps the file's size and its line and column positions.
        out += quoted ? c : c == ',' ? ';' : c == '.' ? ',' : c;
    }
    return out;
}

// A message of the spreadsheet's file: the values it quotes as the file has them.
std::string spreadsheetMessage(const std::string& message) {
    std::string out;
    bool quotedValue = false;
    for (char c : message) {
        if (c == '\'') quotedValue = !quotedValue;
        // Points outside single quotes stay: in "below 0.000001: '0.0000009'" the limit keeps its
        // point and the value becomes '0,0000009'.
        out += quotedValue && c == '.' ? ',' : c;
    }
    return out;
}

TEST(TableFile, ASpreadsheetsFileGivesTheSameRows) {
    const std::string cores = kCoreHeader +
                              "# the shelf\n"
                              "A-1,14,4,4.5,16,12.6,0.5,0.7,9,30,77\n"
                              "\"A,2\",30,6,4.5,20,14,1,.8,12,40,1.2e2\n";
    const std::string wires = kWireHeader + "0.05,0.065,8.931\n0.1,0.12,2.2\n";
    for (const auto& [kind, text] :
         {std::pair{TableKind::Cores, cores}, std::pair{TableKind::Wires, wires}}) {
        SCOPED_TRACE(text);
        DesignTables plain;
        ASSERT_EQ(readTable(text, "t.csv", kind, plain), std::nullopt);
        const std::string sheet = asSpreadsheet(text);
        // Guards against a conversion that changed nothing, which would compare the plain file
        // with itself.
        ASSERT_NE(sheet, text);
        DesignTables fromSheet;
        ASSERT_EQ(readTable(sheet, "t.csv", kind, fromSheet), std::nullopt) << sheet;
        EXPECT_EQ(fromSheet, plain);
        // CR LF line ends and a byte-order mark, as a spreadsheet on another system saves it.
        std::string crlf = "\xEF\xBB\xBF";
        for (char c : sheet) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        DesignTables fromCrlf;
        ASSERT_EQ(readTable(crlf, "t.csv", kind, fromCrlf), std::nullopt);
        EXPECT_EQ(fromCrlf, plain);
    }
    // The quoted type code keeps its comma; points are taken beside commas, file by file.
    DesignTables t;
    ASSERT_EQ(readTable(asSpreadsheet(cores), "t.csv", TableKind::Cores, t), std::nullopt);
    EXPECT_EQ(t.core(2).typeCode, "A,2");
    EXPECT_EQ(t.core(2).efficiency, 0.8);
    EXPECT_EQ(t.core(2).coolingSurface, 120);
    DesignTables mixed;
    // A semicolon file with both marks: 0.05 and 8.931 use a point, 0,065 a comma.
    ASSERT_EQ(readTable("wireDiameter;insulatedDiameter;resistancePerMetre\n0.05;0,065;8.931\n",
                        "t.csv", TableKind::Wires, mixed),
              std::nullopt);
    EXPECT_EQ(mixed.wire(1).overDiameter, 0.065);
}

// Every rule of a table, in a spreadsheet's file, with the message of the comma-separated one
// (the values it quotes as the file has them).
TEST(TableFile, EveryRuleHoldsForASpreadsheetsFile) {
    // The size and row limits are met here too, since asSpreadsheet() changes neither the length
    // of a text nor its line count.
    for (const RuleCase& c : ruleCases()) {
        const std::string text = asSpreadsheet(c.text);
        const std::string message = spreadsheetMessage(c.message);
        SCOPED_TRACE(message);
        DesignTables t;
        const auto refused = readTable(text, "t.csv", c.kind, t);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, message);
        EXPECT_EQ(t, builtInTables());
    }
    // Decimal marks that are not one comma or one point are no number.
    const std::pair<std::string, std::string> numbers[] = {
        {"1.234,5", "'1.234,5'"}, {"1,2,3", "'1,2,3'"}, {",", "','"}};
    for (const auto& [value, quoted] : numbers) {
        DesignTables t;
        // The value is added after the conversion, so it reaches readTable exactly as written; the
        // two before it are already in the spreadsheet's form.
        const auto refused = readTable(asSpreadsheet(kWireHeader) + "0,1;0,12;" + value + "\n",
                                       "t.csv", TableKind::Wires, t);
        ASSERT_TRUE(refused.has_value()) << value;
        EXPECT_EQ(*refused,
                  "t.csv, line 2, column 3 (resistancePerMetre): not a number: " + quoted);
    }
    // A comma-separated file takes no decimal comma: the value is two.
    DesignTables t;
    // With commas between the values, 2,5 is the two values 2 and 5, and the row has four for
    // three columns. Comparing the optional itself with the text also gives a plain failure if
    // nothing was refused.
    EXPECT_EQ(readTable(kWireHeader + "0.1,0.12,2,5\n", "t.csv", TableKind::Wires, t),
              "t.csv, line 2, column 4: a value beyond the 3 columns of the header");
}

}  // namespace
}  // namespace trafoc
