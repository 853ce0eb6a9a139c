/*
 * Checks the printed report byte for byte, and the screens around it. The report tests load a
 * finished design, queue keys and call printReport, which asks for the printer on a text screen,
 * waits for RETURN, opens the printer, writes, closes it and goes back to the menu. The rig's
 * printer collects the bytes, counts opens and closes, and can be set to fail at any of the three
 * steps. A fault adds a screen with a RETURN of its own, so the number of queued RETURNs decides
 * where a run stops.
 */
#include "dialogue/printed_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "dialogue/worked_design.h"
#include "support/rig.h"
#include "support/screen_check.h"

namespace trafoc {
namespace {

using test::expectBackgrounds;
using test::expectForegrounds;
using test::expectScreen;
using test::placed;
using test::writtenRow;

// The printer bytes cut at every CR LF (a line of its own that is only CR stays as "\r").
std::vector<std::string> printedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // In "\r\r\n" the pair is found at index 1, so the line keeps its own "\r" and the next search
    // starts at 3.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Bytes after the last CR LF become a marked extra line, so a report that lacks its final line
    // end cannot match.
    if (start != bytes.size()) lines.push_back(bytes.substr(start) + "<no line end>");
    return lines;
}

// Appends byte by byte because the tab lists end in 0, at which a string built from a plain
// literal would stop.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Both are strings, not chars: a char plus a literal such as "@" would be pointer arithmetic
// instead of joining.
const std::string kEsc = "\x1b";
const std::string kSo = "\x0e";

// The report of the worked design, line by line, without the CR LF that ends every line.
std::vector<std::string> workedReport() {
    // In ESC/P, ESC @ resets the printer, SO prints one line in double width, and ESC D sets the
    // tab stops from a list closed by 0. The tabs in the rows depend on the list sent last, so the
    // order of these lines matters. The second list shares its line with the row of winding 0,
    // while the other two lists stand on lines of their own. With one secondary there are 38
    // lines; each further secondary adds one row to each of the three winding tables.
    return {
        kEsc + "@",
        kSo + " 05-03-1992    Trafo C     09:05:07",
        kSo + " " + std::string(35, '-'),
        kEsc + "D" + bytesOf({16, 29, 44, 59, 0}),
        "\r",
        "  Vinuti\t U [V]\t  I [A]\tn [zav]\td [mm]",
        "  ------\t -----\t  -----\t-------\t------",
        "     0\t 220.0\t  0.092\t  2294\t 0.190",
        "     1\t  12.0\t  1.000\t   147\t 0.630",
        "\r",
        "\r",
        "  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]",
        "  ------   --------------------    --------------    --------------------",
        kEsc + "D" + bytesOf({4, 16, 35, 56, 0}) + "\t 0\t   -\t   169.669\t    -",
        "\t 1\t  14.037\t     1.037\t    2.037",
        "\r",
        "\r",
        "  Vinuti      Vrstev   Pocet prokladu           Material",
        "  ------      ------   --------------           --------",
        "     0          17          16 x          papir K30 CSN 502612",
        "     1           4           3 x          lepenka 0,1mm CSN 503178",
        "\r",
        "  Proklady mezi vinutimi:  2x lakovana tkanina 0,1mm CSN 502612",
        "\r",
        kEsc + "D" + bytesOf({25, 40, 0}),
        "  Typ jadra C\t     12 005",
        "  Ztratove cislo\t      2.800\tW/kg",
        "  Syceni jadra\t      1.200\tT",
        "  Str.proud.hustota \t      3.200\tA/mm2",
        "  Pocet zav. na 1 V\t     10.427\tzav",
        "  Ztraty v jadru\t      0.986\tW",
        "  Ztraty ve vinuti\t      2.037\tW",
        "  Ucinnost trafa\t     79.877\t%",
        "  Otepleni trafa\t     42.402\t'C",
        "  Proud naprazdno\t      0.008\tA",
        "  Prikon ze site\t     17.143\tW",
        "  Rezerva v okenku\t     16.889\t%\r",
        kEsc + "@",
    };
}

TEST(PrintedReport, WorkedDesignByteForByte) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    const DesignState designBefore = rig->dialogue.design;
    const WindingSet windingsBefore = rig->dialogue.windings;
    // This RETURN answers the request to switch the printer on; a clean print asks for nothing
    // more.
    rig->type("\r");
    EXPECT_EQ(printReport(rig->dialogue), FlowStage::MainMenu);

    const std::vector<std::string> expected = workedReport();
    const std::vector<std::string> actual = printedLines(rig->printer.bytes);
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "printed line " << i + 1;
    // The loop names the line that differs; this compares the stream as one piece, with every line
    // end put back.
    std::string all;
    for (const std::string& line : expected) all += line + "\r\n";
    EXPECT_EQ(rig->printer.bytes, all);

    EXPECT_EQ(rig->printer.opens, 1);
    EXPECT_EQ(rig->printer.closes, 1);
    EXPECT_EQ(rig->console.model().mode(), ScreenMode::Graphics);
    // Printing only reads the design: neither the figures nor the windings may change by a byte.
    EXPECT_TRUE(test::sameBytes(rig->dialogue.design, designBefore));
    EXPECT_TRUE(test::sameBytes(rig->dialogue.windings, windingsBefore));
}

TEST(PrintedReport, AsksForThePrinterFirstAndPrintsOnlyAfterReturn) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    // Starting in graphics mode shows that the request itself switches to the text screen.
    rig->console.setGraphicsScreen();
    rig->type("a 2\x1b");
    rig->keyboard.press(kKeyNone);
    EXPECT_THROW(printReport(rig->dialogue), EndOfKeys);
    // Four typed keys and kKeyNone are read and passed over, then the next request throws.
    EXPECT_EQ(rig->keyboard.taken, 5);
    const ScreenModel& m = rig->console.model();
    EXPECT_EQ(m.mode(), ScreenMode::Text);
    expectScreen(m, R"(









                           Zapnete tiskarnu !












                          Dale klavesou <RETURN>


)");
    // The request light cyan, the RETURN prompt white on red (background 12 shows as red).
    expectForegrounds(m, R"(









777777777777777777777777777bbbbbbbbbbbbbbbbbb












7777777777777777777777777ffffffffffffffffffffffff


)");
    // The prompt's red is 4 here because 12 without its bright bit is 4. The field starts at
    // column 26, one blank before the text, and ends one blank after it.
    expectBackgrounds(m, R"(






















0000000000000000000000000444444444444444444444444


)");
    // The printer is not even opened before RETURN, so leaving at this point prints nothing.
    EXPECT_EQ(rig->printer.opens, 0);
    EXPECT_TRUE(rig->printer.bytes.empty());
}

TEST(PrintedReport, TitleCarriesTheTimeOfPrinting) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    // 86399.6 s rounds to 86400, a full day, so the time becomes 00:00:00 and the carry runs
    // through day, month and year to 01-01-2000.
    rig->clock.reading = {1999, 12, 31, 86399.6};
    rig->type("\r");
    printReport(rig->dialogue);
    const auto lines = printedLines(rig->printer.bytes);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], kSo + " 01-01-2000    Trafo C     00:00:00");
}

TEST(PrintedReport, PrintingAgainGivesTheSameReport) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    rig->type("\r");
    printReport(rig->dialogue);
    const std::string first = rig->printer.bytes;
    // Cleared so that the second report stands alone; anything the first print left behind in the
    // dialogue would show as a difference.
    rig->printer.bytes.clear();
    rig->type("\r");
    printReport(rig->dialogue);
    EXPECT_EQ(rig->printer.bytes, first);
    EXPECT_EQ(rig->printer.opens, 2);
}

TEST(PrintedReport, SevenSecondariesStayWithinTheLineWidth) {
    auto rig = test::makeRig();
    // Seven secondaries give the longest tables these tests print.
    test::loadDesignWithSecondaries(rig->dialogue, 7);
    rig->type("\r");
    printReport(rig->dialogue);
    const auto lines = printedLines(rig->printer.bytes);
    // 35 fixed lines and three per secondary: no line was broken by the 80-column rule.
    ASSERT_EQ(lines.size(), 35u + 3 * 7);
    // Counts the bytes from 32 upwards, so tabs, CR and the other control codes add nothing. The
    // widest line is the heading of the no-load table: 2 + 6 + 3 + 20 + 4 + 14 + 4 + 20 = 73.
    std::size_t widest = 0;
    for (const std::string& line : lines) {
        std::size_t printable = 0;
        for (char c : line) printable += static_cast<unsigned char>(c) >= 32;
        widest = std::max(widest, printable);
    }
    EXPECT_EQ(widest, 73u);
    // The index is the table's row for winding 0 plus the winding number. The first table starts
    // at 7 whatever the count; the second moves from 13 to 19 and the third from 19 to 31, as six
    // more secondaries lengthen one and two tables above them.
    EXPECT_EQ(lines[7 + 7], "     7\t  35.0\t  1.750\t   420\t 1.000");
    EXPECT_EQ(lines[19 + 7], "\t 7\t  35.875\t     7.000\t   14.000");
    EXPECT_EQ(lines[31 + 6], "     6           2           1 x          papir S1 CSN 502621");
    EXPECT_EQ(lines[31 + 7], "     7           1           0 x                bez prokladu");
}

TEST(PrintedReport, WithoutInterleavingEveryRowShowsNoSheets) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    // Winding 0 is the primary, so the loop covers it and the single secondary.
    for (int k = 0; k <= 1; ++k) {
        rig->dialogue.windings[k].interleaveCount = 0;
        rig->dialogue.windings[k].interleaveThickness = 0;
    }
    rig->type("\r");
    printReport(rig->dialogue);
    const auto lines = printedLines(rig->printer.bytes);
    // The rows stay in the table with a count of 0 and "bez prokladu"; none is dropped.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[19], "     0          17           0 x                bez prokladu");
    EXPECT_EQ(lines[20], "     1           4           0 x                bez prokladu");
}

TEST(PrintedReport, ResultValueIsTabValueTab) {
    test::MemorySink sink;
    PrinterStream stream(sink);
    ASSERT_EQ(stream.open(), PrinterFault::None);
    // The number is set to the right in 11 characters with three decimals, and the minus sign
    // counts towards the width. Two values in a row therefore have two tabs between them.
    printResultValue(stream, 2600);
    printResultValue(stream, -0.0005);
    EXPECT_EQ(stream.close(), PrinterFault::None);
    EXPECT_EQ(sink.bytes, "\t   2600.000\t\t     -0.001\t");
}

// One way for a print to fail. A single one of the three faults is set in each case, which fixes
// the step that fails; the message includes the blank on either side that is written with it.
struct FaultCase {
    PrinterFault openFault;
    PrinterFault writeFault;
    PrinterFault closeFault;
    const char* message;
};

// The text follows the kind of fault, not the step: Timeout reads the same from a write and from
// closing. Only the text for CannotOpen does not speak of an unfinished print, as nothing has been
// sent by then.
constexpr FaultCase kFaultCases[] = {
    {PrinterFault::CannotOpen, PrinterFault::None, PrinterFault::None,
     " Tiskarnu nelze otevrit ! "},
    {PrinterFault::None, PrinterFault::WriteFailed, PrinterFault::None,
     " Chyba tiskarny, tisk nebyl dokoncen ! "},
    {PrinterFault::None, PrinterFault::DiskFull, PrinterFault::None,
     " Neni misto pro tisk, tisk nebyl dokoncen ! "},
    {PrinterFault::None, PrinterFault::Timeout, PrinterFault::None,
     " Tiskarna neodpovida, tisk nebyl dokoncen ! "},
    {PrinterFault::None, PrinterFault::None, PrinterFault::CommandFailed,
     " Tiskovy prikaz selhal, tisk nebyl dokoncen ! "},
    // A fault at closing after clean writes is still a failed print.
    {PrinterFault::None, PrinterFault::None, PrinterFault::Timeout,
     " Tiskarna neodpovida, tisk nebyl dokoncen ! "},
};

// The sink's detail stands centred on row 12 in light grey, as plain ASCII (other bytes as '?')
// and cut to 78 characters; the message and the prompt stay where they are.
TEST(PrintedReport, FaultDetailUnderTheMessage) {
    // The detail as the sink reports it and the whole of row 12 expected for it, leading blanks
    // included.
    struct DetailCase {
        std::string detail;
        std::string row;
    };
    // 1 + 90 + 6 = 97 characters, so the path alone overfills the row and the reason after it is
    // cut off completely.
    const std::string longPath = "/" + std::string(90, 'd') + "/x.prn";
    // The indent is (80 - length) / 2: 45 characters give 17, 34 give 23 and 78 give 1. In the
    // second case the accented letter is two bytes in UTF-8 and turns into two question marks, and
    // the tab into one.
    const DetailCase cases[] = {
        {"/nonexistent/x.prn: No such file or directory",
         std::string(17, ' ') + "/nonexistent/x.prn: No such file or directory"},
        {"|lp -d t\xc3\xa9st\t: ended with status 1",
         std::string(23, ' ') + "|lp -d t??st?: ended with status 1"},
        {longPath + ": Permission denied", " " + longPath.substr(0, 78)},
    };
    for (const auto& c : cases) {
        auto rig = test::makeRig();
        test::loadWorkedDesign(rig->dialogue);
        rig->printer.openFault = PrinterFault::CannotOpen;
        rig->printer.detail = c.detail;
        rig->type("\r");
        EXPECT_THROW(printReport(rig->dialogue), EndOfKeys);
        EXPECT_EQ(rig->row(10), std::string(28, ' ') + "Tiskarnu nelze otevrit !");
        EXPECT_EQ(rig->row(12), c.row);
        EXPECT_EQ(rig->row(11), "");
        EXPECT_EQ(rig->row(13), "");
        // The string index counts from 0 and screen columns from 1, hence the + 1 below.
        const std::size_t first = c.row.find_first_not_of(' ');
        EXPECT_EQ(rig->cell(12, static_cast<int>(first) + 1).foreground, colour::kLightGrey);
        EXPECT_EQ(rig->row(23), std::string(26, ' ') + "Dale klavesou <RETURN>");
    }
}

// The fault screen of a printer that cannot be opened, as a whole: the message light red in the
// middle of row 10, the RETURN prompt white on red on row 23, nothing else.
TEST(PrintedReport, PrinterFaultScreen) {
    // One RETURN passes the switch-on request; the acknowledgement then finds no key and throws,
    // which leaves the fault screen in the model.
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    rig->printer.openFault = PrinterFault::CannotOpen;
    rig->type("\r");
    EXPECT_THROW(printReport(rig->dialogue), EndOfKeys);
    const ScreenModel& m = rig->console.model();
    ASSERT_EQ(m.mode(), ScreenMode::Text);
    expectScreen(m, R"(









                            Tiskarnu nelze otevrit !












                          Dale klavesou <RETURN>


)");
    // The 26 coloured cells from column 28 include the blanks around the message, so the text
    // itself starts at column 29.
    expectForegrounds(m, R"(









777777777777777777777777777cccccccccccccccccccccccccc












7777777777777777777777777ffffffffffffffffffffffff


)");
    expectBackgrounds(m, R"(






















0000000000000000000000000444444444444444444444444


)");
}

TEST(PrintedReport, PrinterFaultIsShownAndAcknowledged) {
    for (const FaultCase& f : kFaultCases) {
        SCOPED_TRACE(f.message);
        auto rig = test::makeRig();
        test::loadWorkedDesign(rig->dialogue);
        rig->printer.openFault = f.openFault;
        rig->printer.writeFault = f.writeFault;
        rig->printer.closeFault = f.closeFault;

        // Stopped at the acknowledgement: the message on the text screen, light red.
        rig->type("\r");
        EXPECT_THROW(printReport(rig->dialogue), EndOfKeys);
        const ScreenModel& m = rig->console.model();
        EXPECT_EQ(m.mode(), ScreenMode::Text);
        const std::string message = f.message;
        // Integer division puts the odd blank on the right: 26 characters start at column 28, and
        // 39 characters give 41 / 2 = 20 and start at column 21.
        const int column = (80 - static_cast<int>(message.size())) / 2 + 1;
        EXPECT_EQ(writtenRow(m, 10), placed({{column, message}}));
        // The cell after the leading blank, that is the first letter.
        EXPECT_EQ(m.cell(10, column + 1).foreground, 12);
        EXPECT_EQ(writtenRow(m, 23), placed({{26, " Dale klavesou <RETURN>"}}));
        EXPECT_EQ(m.cell(23, 26).background, 4);
        for (int r : {1, 9, 11, 22, 24}) EXPECT_EQ(writtenRow(m, r), "") << r;
        // A printer that was opened is closed once even when a write failed; one that never opened
        // must not be closed.
        EXPECT_EQ(rig->printer.closes, f.openFault == PrinterFault::None ? 1 : 0);
    }
}

TEST(PrintedReport, AfterAFaultOnlyReturnLeadsBackToTheMenuWithTheDesignIntact) {
    for (const FaultCase& f : kFaultCases) {
        SCOPED_TRACE(f.message);
        auto rig = test::makeRig();
        test::loadWorkedDesign(rig->dialogue);
        const DesignState designBefore = rig->dialogue.design;
        const WindingSet windingsBefore = rig->dialogue.windings;
        rig->printer.openFault = f.openFault;
        rig->printer.writeFault = f.writeFault;
        rig->printer.closeFault = f.closeFault;
        // The first RETURN starts the print, four keys are ignored at the fault screen, and the
        // last RETURN acknowledges. The 5 would end the program in the main menu, but has no
        // effect here.
        rig->type("\rxa 5\r");
        EXPECT_EQ(printReport(rig->dialogue), FlowStage::MainMenu);
        EXPECT_TRUE(rig->keyboard.empty());
        EXPECT_EQ(rig->keyboard.taken, 6);
        EXPECT_EQ(rig->console.model().mode(), ScreenMode::Graphics);
        EXPECT_TRUE(test::sameBytes(rig->dialogue.design, designBefore));
        EXPECT_TRUE(test::sameBytes(rig->dialogue.windings, windingsBefore));
    }
}

TEST(PrintedReport, CleanPrintShowsNoFault) {
    auto rig = test::makeRig();
    test::loadWorkedDesign(rig->dialogue);
    rig->type("\r");
    EXPECT_EQ(printReport(rig->dialogue), FlowStage::MainMenu);
    // No acknowledgement was asked for: the one RETURN was the switch-on prompt's.
    EXPECT_TRUE(rig->keyboard.empty());
    // No fault has an empty text, so there is no message to show.
    EXPECT_EQ(printerFaultText(PrinterFault::None), "");
}

}  // namespace
}  // namespace trafoc
