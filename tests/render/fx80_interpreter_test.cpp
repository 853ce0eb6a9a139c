/*
 * Plays byte streams into the FX-80 interpreter and compares the pages that come out with the
 * expected paper. Most tests hand over a whole stream: textOf gives its text, with a form feed
 * between pages, and pagesOf gives the pages with their placed characters. Tests about split
 * input, the page limit or reuse call feed and then finish themselves and collect the results in a
 * callback. Expected texts leave out trailing blanks.
 */
#include "render/fx80_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/page_text.h"
#include "render/stream_fixtures.h"

namespace trafoc::test {
namespace {

// Kept apart from the command letter, because a hex escape takes in the hex digits after it:
// "\x1bE" would be read as one number, not as ESC and E.
const std::string kEsc = "\x1b";
const std::string kInit = kEsc + "@\r\n";

std::string textOf(std::string_view stream) { return renderText(bytesOf(stream)); }

// The worked report as it stands on the FX-80's paper: the title in double width, the tables on
// their tab stops (16, 29, 44, 59; 4, 16, 35, 56; 25, 40), one empty line fed by the opening
// ESC "@". The empty lines after the last result are not written.
constexpr std::string_view kWorkedReportText = R"(
  0 5 - 0 3 - 1 9 9 2         T r a f o   C           0 9 : 0 5 : 0 7
  - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -


  Vinuti         U [V]         I [A]        n [zav]        d [mm]
  ------         -----         -----        -------        ------
     0           220.0         0.092          2294          0.190
     1            12.0         1.000           147          0.630


  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]
  ------   --------------------    --------------    --------------------
     0             -                  169.669               -
     1            14.037                1.037               2.037


  Vinuti      Vrstev   Pocet prokladu           Material
  ------      ------   --------------           --------
     0          17          16 x          papir K30 CSN 502612
     1           4           3 x          lepenka 0,1mm CSN 503178

  Proklady mezi vinutimi:  2x lakovana tkanina 0,1mm CSN 502612


  Typ jadra C                 12 005
  Ztratove cislo               2.800    W/kg
  Syceni jadra                 1.200    T
  Str.proud.hustota            3.200    A/mm2
  Pocet zav. na 1 V           10.427    zav
  Ztraty v jadru               0.986    W
  Ztraty ve vinuti             2.037    W
  Ucinnost trafa              79.877    %
  Otepleni trafa              42.402    'C
  Proud naprazdno              0.008    A
  Prikon ze site              17.143    W
  Rezerva v okenku            16.889    %
)";

// The newline right after the opening bracket of the raw string is the line fed by the opening CR
// LF, so the expected text has to start there.
TEST(ReportText, WorkedReportStandsInThePapersColumns) {
    EXPECT_EQ(textOf(workedReport()), kWorkedReportText);
}

TEST(ReportText, StreamInPiecesOfAnySizeReadsTheSame) {
    const std::string report = workedReport();
    // Pieces of one byte cut between the bytes of each command, the longer ones at shifting
    // places, so the state kept from one feed to the next is put to the test.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
        std::string text;
        TextRendering rendering([&text](std::string_view part) { text += part; });
        for (std::size_t at = 0; at < report.size(); at += piece) {
            rendering.feed(bytesOf(std::string_view(report).substr(at, piece)));
        }
        rendering.finish();
        EXPECT_EQ(text, kWorkedReportText) << "pieces of " << piece;
    }
}

TEST(ReportPages, SevenSecondariesFitOnePage) {
    const std::vector<Page> pages = pagesOf(sevenSecondariesReport());
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = pageText(pages[0]);
    EXPECT_NE(text.find("\n     7             9.0         0.300           104          0.355\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  Rezerva v okenku            13.319    %\n"), std::string::npos);
}

TEST(ReportPages, AppendedReportsBeginAPageEach) {
    const std::string report = workedReport();
    const std::vector<Page> pages = pagesOf(report + report + report);
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(pageText(pages[i]), kWorkedReportText) << "page " << i + 1;
    }
    EXPECT_EQ(textOf(report + report),
              std::string(kWorkedReportText) + "\f" + std::string(kWorkedReportText));
}

TEST(ReportPages, ReportCutOffByAPrinterFaultStillLeavesTheNextOnItsOwnPage) {
    const std::string report = workedReport();
    const std::string cut = report.substr(0, report.find("  Vinuti   Napeti"));
    const std::vector<Page> pages = pagesOf(cut + report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pageText(pages[1]), kWorkedReportText);
    // The line feeds before the cut leave no empty lines in the text, so the cut page's own length
    // says how much of the report to compare.
    EXPECT_EQ(pageText(pages[0]),
              std::string(kWorkedReportText).substr(0, pageText(pages[0]).size()));
}

// Line feeds, blanks and tabs leave no ink, and a stream without ink gives no page however often
// it initialises.
TEST(ReportPages, NothingPrintedGivesNoPage) {
    for (std::string stream : {std::string(), kInit, kInit + kInit + "\r\n\r\n   \t\r\n"}) {
        EXPECT_TRUE(pagesOf(stream).empty()) << testing::PrintToString(stream);
    }
}

// The two line feeds before the initialise are forgotten with the unprinted page; the one empty
// line comes from the feed inside kInit.
TEST(ReportPages, OpeningInitialiseStartsNoEmptyFirstPage) {
    const std::vector<Page> pages = pagesOf("\r\n\r\n" + kInit + "X");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pageText(pages[0]), "\nX\n");
}

TEST(ReportPages, LinePastTheSheetContinuesOnTheNextPage) {
    std::string stream;
    for (int line = 1; line <= 70; ++line) stream += "L" + std::to_string(line) + "\r\n";
    const std::vector<Page> pages = pagesOf(stream);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines[0], (PrintedLine{{0, 'L', false}, {1, '1', false}}));
    // Index 65 is the 66th and last line of the sheet and holds L66, so L67 opens the next page.
    EXPECT_EQ(pages[0].lines[65].at(1).character, '6');
    EXPECT_EQ(pages[0].lines[65].at(2).character, '6');
    EXPECT_EQ(pageText(pages[1]), "L67\nL68\nL69\nL70\n");
    EXPECT_EQ(textOf(stream), pageText(pages[0]) + "\f" + "L67\nL68\nL69\nL70\n");
}

TEST(ReportPages, PagesOnlyFedStillCountAsPaper) {
    // With 66 lines to a page this is 135 line feeds: two full sheets and three lines, which puts
    // X on the fourth line of page 3. The empty sheets are delivered because ink follows them.
    const std::vector<Page> pages = pagesOf(std::string(2 * kLinesPerPage + 3, '\n') + "X");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[0].hasInk());
    EXPECT_FALSE(pages[1].hasInk());
    EXPECT_EQ(pageText(pages[2]), "\n\n\nX\n");
    EXPECT_EQ(pages[2].number, 3);
}

TEST(ReportPages, MorePagesThanAllowedStopAtTheLimit) {
    const std::string report = workedReport();
    std::vector<int> numbers;
    Fx80Interpreter interpreter([&numbers](const Page& page) { numbers.push_back(page.number); },
                                2);
    interpreter.feed(bytesOf(report + report));
    interpreter.finish();
    // Exactly as many pages as allowed does not count as reaching the limit; a further page is
    // needed to set the flag.
    EXPECT_FALSE(interpreter.pageLimitReached());

    Fx80Interpreter limited([&numbers](const Page& page) { numbers.push_back(page.number); }, 2);
    limited.feed(bytesOf(report + report + report + report));
    limited.finish();
    EXPECT_TRUE(limited.pageLimitReached());
    EXPECT_EQ(limited.pagesDelivered(), 2);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 1, 2}));
}

TEST(ReportPages, StreamAfterTheEndBeginsOnFreshPaper) {
    std::vector<std::string> texts;
    Fx80Interpreter interpreter([&texts](const Page& page) { texts.push_back(pageText(page)); });
    // An open ESC that outlived finish would take the c below as its command, and the tab stop at
    // column 2 would bring d there instead of to column 8.
    interpreter.feed(bytesOf("\r\n\x0e" + kEsc + "D\x02" + std::string(1, '\0') + "ab" + kEsc));
    interpreter.finish();
    interpreter.feed(bytesOf("c\td"));
    interpreter.finish();
    EXPECT_EQ(texts, (std::vector<std::string>{"\na b\n", "c       d\n"}));
    EXPECT_EQ(interpreter.pagesDelivered(), 2);
}

// Each command between "A" and "B": the printer takes it with all its parameter and data bytes,
// and nothing of it is printed.
TEST(PrinterCommands, OtherCommandsAndTheirParametersPrintNothing) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A NUL written inside a literal would end it when it is added to a string, so it is made as a
    // string of length one.
    const std::string nul(1, '\0');
    // Counts are sent low byte first: NUL and 1 mean 0 + 1 * 256 = 256 columns. Nine-pin graphics
    // takes two bytes a column, so a count of 2 covers abcd, and the range A to B takes 12 bytes
    // for each of its two characters. Data that looks like ESC @, a tab or a line feed has to pass
    // without effect.
    const std::vector<Case> cases = {
        {"emphasised on, off", kEsc + "E" + kEsc + "F"},
        {"line spacing n/216", kEsc + "3" + "x"},
        {"line spacing n/72", kEsc + "A" + "\x0c"},
        {"master select", kEsc + "!" + "x"},
        {"underline", kEsc + "-" + "1"},
        {"right margin", kEsc + "Q" + "P"},
        {"international characters", kEsc + "R" + "\x02"},
        {"page length in lines", kEsc + "C" + "B"},
        {"page length in inches", kEsc + "C" + nul + "\x0b"},
        {"character set", kEsc + "%" + "\x01" + nul},
        {"copy ROM to RAM", kEsc + ":" + nul + nul + nul},
        {"reassign graphics mode", kEsc + "?" + "K" + "\x01"},
        {"absolute position", kEsc + "$" + "xy"},
        {"single-density graphics", kEsc + "K" + "\x03" + nul + "xyz"},
        {"double-density graphics", kEsc + "L" + "\x02" + nul + "\x1b@"},
        {"double speed graphics", kEsc + "Y" + "\x01" + nul + "\n"},
        {"quadruple-density graphics", kEsc + "Z" + "\x04" + nul + "\tA\rB"},
        {"graphics of density m", kEsc + "*" + "\x05" + "\x02" + nul + "qq"},
        {"nine-pin graphics", kEsc + "^" + nul + "\x02" + nul + "abcd"},
        {"graphics of 256 columns", kEsc + "K" + nul + "\x01" + std::string(256, 'g')},
        {"user-defined characters", kEsc + "&" + nul + "AB" + std::string(24, 'Z')},
        {"user-defined range backwards", kEsc + "&" + nul + "BA"},
        {"vertical tabs", kEsc + "B" + "\x0a\x14" + nul},
        {"vertical tabs ended by a falling value", kEsc + "B" + "\x0a\x05"},
        {"vertical tabs of a channel", kEsc + "b" + "\x01" + "\x05\x09" + nul},
        {"unknown command", kEsc + "z"},
        {"command byte with its top bit", kEsc + "\xc5"},
        {"control bytes", "\x07\x08\x0b\x0c\x0f\x11\x12\x13\x18\x7f"},
        {"bytes from 128 up", "\x80\xa0\xc1\xff"},
    };
    for (const Case& c : cases) {
        // Taking too few bytes would let the rest print or act between A and B; taking too many
        // would swallow the B.
        EXPECT_EQ(textOf("A" + c.bytes + "B"), "AB\n") << c.what;
    }
}

TEST(PrinterCommands, CommandCutOffByTheEndIsDropped) {
    EXPECT_EQ(textOf("A" + kEsc + "K" + "\x10" + std::string(1, '\0') + "xyz"), "A\n");
    EXPECT_EQ(textOf("A" + kEsc), "A\n");
}

TEST(PrinterCommands, TabStopsAsSetAndReset) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const std::string nul(1, '\0');
    // Stops are columns counted from 0. A value below the one before ends the list as NUL does; it
    // is taken but sets no stop. With stops 3 and 6, b stands at 3 and c at 6; the tab after c
    // finds no stop and does not move, so d follows at 7. Stops at 80 and 96 lie past the last
    // column, 79. After a CR the text shows the later strike.
    const std::vector<Case> cases = {
        {"power-on stops every 8", "a\tb\tc", "a       b       c\n"},
        {"stops replaced", kEsc + "D\x03\x06" + nul + "a\tb\tc\td", "a  b  cd\n"},
        {"list ended by a falling value", kEsc + "D\x04\x02" + "x\ty\tz", "x   yz\n"},
        {"stops cleared", kEsc + "D" + nul + "a\tb", "ab\n"},
        {"stops past the line never reached", kEsc + "D\x05\x50\x60" + nul + "a\tb\tc",
         "a    bc\n"},
        {"reset by initialise", kEsc + "D\x03" + nul + kEsc + "@" + "a\tb", "a       b\n"},
        {"tab from a stop goes to the next", kEsc + "D\x02\x04" + nul + "\t\tx", "    x\n"},
        {"CR back to the left margin", "abc\rX", "Xbc\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(c.bytes), c.text) << c.what;
    }
}

TEST(PrinterCommands, DoubleWidthLastsToTheLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // A wide character takes two columns and the text shows a blank for the second, so b lands at
    // column 2. SO ends with the line feed, while ESC W lasts until it is switched off. The tab
    // after a wide a still goes to column 8.
    const std::vector<Case> cases = {
        {"SO to the line feed",
         "\x0e"
         "ab\r\ncd",
         "a b\ncd\n"},
        {"ESC SO as SO", kEsc + "\x0e" + "ab\r\ncd", "a b\ncd\n"},
        {"DC4 ends it",
         "\x0e"
         "a\x14"
         "b",
         "a b\n"},
        {"ESC W stays over lines", kEsc + "W1" + "a\r\nb" + kEsc + "W0" + "c", "a\nb c\n"},
        {"CR keeps it",
         "\x0e"
         "ab\rc",
         "c b\n"},
        {"tab stops stay single columns",
         "\x0e"
         "a\tb",
         "a       b\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(c.bytes), c.text) << c.what;
    }
    const std::vector<Page> pages = pagesOf(
        "\x0e"
        "ab");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines[0], (PrintedLine{{0, 'a', true}, {2, 'b', true}}));
}

TEST(PrinterCommands, FullLineIsPrintedAndTheNextCharacterBeginsANewLine) {
    EXPECT_EQ(textOf(std::string(85, 'x')), std::string(80, 'x') + "\n" + "xxxxx\n");
    // In double width 40 characters fill the line; the full line also ends the double width.
    EXPECT_EQ(textOf("\x0e" + std::string(41, 'w') + "v"), [] {
        std::string line;
        for (int i = 0; i < 40; ++i) line += "w ";
        // Forty times w and a blank make 80 columns; the last blank is trailing and not written,
        // which leaves 79. The 41st w and the v stand in single width on the next line.
        return line.substr(0, 79) + "\nwv\n";
    }());
    // A blank that fills the line does not feed it; the next character does.
    EXPECT_EQ(textOf(std::string(80, ' ') + "y"), "\ny\n");
}

TEST(PrinterCommands, StrikesOnOneLineAreBounded) {
    std::string stream;
    // These 10000 strikes fall on one line, as CR goes back without feeding the paper. The line
    // stops growing at its cap, while its text and the line after it come out as usual.
    for (int i = 0; i < 5000; ++i) stream += "ab\r";
    stream += "\nc";
    const std::vector<Page> pages = pagesOf(stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines[0].size(), kMaxStrikesPerLine);
    EXPECT_EQ(pageText(pages[0]), "ab\nc\n");
}

}  // namespace
}  // namespace trafoc::test
