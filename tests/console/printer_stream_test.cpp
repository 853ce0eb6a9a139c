/*
 * Drives a PrinterStream against an in-memory sink and compares the exact bytes, their split into
 * writes and the reported fault. Data goes from a print call through the stream's column count
 * into the sink, which logs an attempted write before deciding whether to refuse it. The fixture
 * gives a test one sink and one stream on it, while the parameterised width test builds its own
 * pair. A fault has to be set on the sink before the call that is to meet it.
 */
#include "console/printer_stream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/fakes.h"

namespace trafoc {
namespace {

using test::MemorySink;

// A memory sink that also records every single write, and can fail the n-th write with a given
// fault (and every later one with another, to show which fault the stream keeps).
class RecordingSink : public MemorySink {
  public:
    // The attempt is logged before the fault check, so `writes` also counts refused data, while
    // `bytes` holds only what was accepted. With failFrom = 2 the third call finds 3 > 2 and
    // returns firstFault; a fourth would return laterFault.
    PrinterFault write(std::span<const unsigned char> data) override {
        writes.emplace_back(reinterpret_cast<const char*>(data.data()), data.size());
        if (failFrom >= 0 && static_cast<int>(writes.size()) > failFrom) {
            return static_cast<int>(writes.size()) == failFrom + 1 ? firstFault : laterFault;
        }
        return MemorySink::write(data);
    }

    // Grows over the sink's whole life. Reopening the stream does not empty it, so failFrom counts
    // from the sink's very first write.
    std::vector<std::string> writes;
    int failFrom = -1;  // writes before the first failing one; -1: none fails
    PrinterFault firstFault = PrinterFault::WriteFailed;
    PrinterFault laterFault = PrinterFault::Timeout;
};

// The sink stands before the stream because members are built in this order and destroyed in
// reverse, so the stream never outlives the sink it was given.
struct PrinterFixture : ::testing::Test {
    RecordingSink sink;
    PrinterStream stream{sink};
};

TEST_F(PrinterFixture, PassesEveryByteUnchanged) {
    ASSERT_EQ(stream.open(), PrinterFault::None);
    stream.printByte(27);
    stream.printText("@");
    stream.endLine();
    stream.printByte(14);
    stream.printText(" Trafo C");
    stream.printByte(9);
    stream.printByte(0);
    stream.printByte(255);
    stream.printByte(13);
    stream.printBlanks(3);
    stream.endLine();
    EXPECT_EQ(stream.close(), PrinterFault::None);

    // The zero byte is added as a char, since a string built from a literal ends at its first
    // zero. The blank after \x0e also ends that escape; a hex digit there would be read as part of
    // it.
    const std::string expected =
        std::string("\x1b@\r\n\x0e Trafo C\t") + '\0' + "\xff\r" + "   " + "\r\n";
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(sink.opens, 1);
    EXPECT_EQ(sink.closes, 1);
}

TEST_F(PrinterFixture, NumbersAreTheTextsOfTheScreen) {
    stream.open();
    stream.printNumber(0);
    stream.printNumber(-0.25);
    stream.printPicture("##.###", 1.5);
    stream.printPicture("#######.###", 99.96);
    stream.printPicture("   &  ", std::string_view("08 001"));
    // The items follow each other without a separator: " 0 ", "-.25 " and " 1.500", then 99.96
    // right-aligned in eleven places, then the text in place of the & with the picture's own
    // blanks kept around it.
    EXPECT_EQ(sink.bytes, " 0 -.25  1.500     99.960   08 001  ");
}

TEST_F(PrinterFixture, EachItemIsOneWrite) {
    stream.open();
    stream.printText(std::string(70, 'a'));
    stream.printBlanks(5);
    stream.printText("0123456789");  // 75 + 10 passes 80: the line end goes in the same write
    // The moved item left the count at 10, so the 19 characters of this number stay on the same
    // line.
    stream.printNumber(1.0 / 3.0);
    stream.endLine();
    ASSERT_EQ(sink.writes.size(), 5u);
    EXPECT_EQ(sink.writes[0], std::string(70, 'a'));
    EXPECT_EQ(sink.writes[1], "     ");
    EXPECT_EQ(sink.writes[2], "\r\n0123456789");
    EXPECT_EQ(sink.writes[3], " .3333333333333333 ");
    EXPECT_EQ(sink.writes[4], "\r\n");
}

// Checks the log of attempts and not the bytes, because even an empty write must not reach the
// sink.
TEST_F(PrinterFixture, NothingIsWrittenForNoBlanks) {
    stream.open();
    stream.printBlanks(0);
    stream.printBlanks(-3);
    stream.printText("");
    EXPECT_TRUE(sink.writes.empty());
}

// The 80-column rule: `before` printable bytes are on the line, then one item is written.
struct WidthCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Must stay below 80. A filler that filled the line would bring its own line end, and the cut
    // in the test would leave that at the front of the result.
    int before;
    std::string item;
    std::string written;  // what the item adds to the stream
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class PrinterWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PrinterWidth, KeepsLinesWithinEightyColumns) {
    const WidthCase& c = GetParam();
    RecordingSink sink;
    PrinterStream stream(sink);
    stream.open();
    if (c.before > 0) stream.printText(std::string(static_cast<std::size_t>(c.before), '-'));
    stream.printText(c.item);
    // Cuts the filler off by its byte count, which equals its columns because dashes are
    // printable.
    EXPECT_EQ(sink.bytes.substr(static_cast<std::size_t>(c.before)), c.written);
}

const std::string kEleven = "ABCDEFGHIJK";
const std::string kTwelve = "ABCDEFGHIJKL";

// The limit lies between 69 + 11 = 80, where the item stays and a line end follows at once, and 69
// + 12 = 81, where the line end comes first. With control bytes, D and nine c make 70 + 10 = 80,
// so the line end goes before the trailing \x0e and not after the whole item.
INSTANTIATE_TEST_SUITE_P(
    Items, PrinterWidth,
    ::testing::Values(WidthCase{"EndsInColumn80ThenLineEnd", 69, kEleven, kEleven + "\r\n"},
                      WidthCase{"WouldPassColumn80", 69, kTwelve, "\r\n" + kTwelve},
                      WidthCase{"FitsWithRoomLeft", 10, kTwelve, kTwelve},
                      WidthCase{"ExactlyEightyOnAnEmptyLine", 0, std::string(80, 'x'),
                                std::string(80, 'x') + "\r\n"},
                      // An item longer than a line is not moved; it is broken after column 80.
                      WidthCase{"LongerThanALine", 10, std::string(100, 'y'),
                                std::string(70, 'y') + "\r\n" + std::string(30, 'y')},
                      WidthCase{"TwoLinesLong", 0, std::string(160, 'z'),
                                std::string(80, 'z') + "\r\n" + std::string(80, 'z') + "\r\n"},
                      // Control bytes take no column: they neither move the item nor fill the line.
                      WidthCase{"ControlBytesAreNotCounted", 70,
                                std::string("\t\x1b") + "D" + std::string(9, 'c') + "\x0e",
                                std::string("\t\x1b") + "D" + std::string(9, 'c') + "\r\n\x0e"},
                      WidthCase{"OnlyControlBytesAtColumn79", 79, std::string("\t\t\x1b"),
                                "\t\t\x1b"}),
    [](const ::testing::TestParamInfo<WidthCase>& test) { return std::string(test.param.name); });

// Without the restart the second text would reach 75 + 75 = 150 columns and get another line end
// in front.
TEST_F(PrinterFixture, LineEndStartsTheCountAgain) {
    stream.open();
    stream.printText(std::string(75, 'a'));
    stream.endLine();
    stream.printText(std::string(75, 'b'));
    EXPECT_EQ(sink.bytes, std::string(75, 'a') + "\r\n" + std::string(75, 'b'));
}

TEST_F(PrinterFixture, ByteThatFillsTheLineIsFollowedByLineEnd) {
    stream.open();
    stream.printText(std::string(79, 'a'));
    stream.printByte(9);  // no column
    // The tab left the count at 79, so b takes column 80 and brings the line end; c then opens the
    // next line.
    stream.printByte('b');
    stream.printByte('c');
    EXPECT_EQ(sink.bytes, std::string(79, 'a') + "\tb\r\nc");
}

TEST_F(PrinterFixture, ReportLinesNeverBreak) {
    // The longest lines of the report, the heading and rule of the no-load table, are 73 bytes.
    stream.open();
    stream.printText("  Vinuti");
    stream.printBlanks(3);
    stream.printText("Napeti naprazdno [V]");
    stream.printBlanks(4);
    stream.printText("ss odpor [ohm]");
    stream.printBlanks(4);
    stream.printText("Provozni odpor [ohm]");
    stream.endLine();
    // 8 + 3 + 20 + 4 + 14 + 4 + 20 = 73 columns, so the only line end is the one asked for.
    EXPECT_EQ(sink.bytes,
              "  Vinuti   Napeti naprazdno [V]    ss odpor [ohm]    Provozni odpor [ohm]\r\n");
}

TEST_F(PrinterFixture, FirstWriteFaultStopsTheStreamAndIsKept) {
    sink.failFrom = 2;
    sink.firstFault = PrinterFault::Timeout;
    sink.laterFault = PrinterFault::WriteFailed;
    stream.open();
    stream.printText("one");
    stream.printText("two");
    EXPECT_EQ(stream.fault(), PrinterFault::None);
    stream.printText("three");  // the sink fails here
    EXPECT_EQ(stream.fault(), PrinterFault::Timeout);
    stream.printText("four");
    stream.printByte(12);
    stream.printNumber(5);
    stream.endLine();
    EXPECT_EQ(sink.writes.size(), 3u) << "nothing is offered to the sink after its fault";
    EXPECT_EQ(sink.bytes, "onetwo");
    EXPECT_EQ(stream.fault(), PrinterFault::Timeout);
    // A third fault value shows that the first write fault outranks a later close fault, though
    // the sink is still closed.
    sink.closeFault = PrinterFault::CommandFailed;
    EXPECT_EQ(stream.close(), PrinterFault::Timeout);
    EXPECT_EQ(sink.closes, 1);
}

TEST_F(PrinterFixture, FaultOfEndLineIsKept) {
    sink.failFrom = 1;
    sink.firstFault = PrinterFault::DiskFull;
    stream.open();
    stream.printText("a");
    // The line end is the second write and meets DiskFull, so the b after it is not offered and
    // the log stays at two.
    stream.endLine();
    stream.printText("b");
    EXPECT_EQ(sink.writes.size(), 2u);
    EXPECT_EQ(stream.close(), PrinterFault::DiskFull);
}

TEST_F(PrinterFixture, OpenFaultWritesNothingButStillCloses) {
    sink.openFault = PrinterFault::CannotOpen;
    EXPECT_EQ(stream.open(), PrinterFault::CannotOpen);
    stream.printText("report");
    stream.endLine();
    EXPECT_TRUE(sink.writes.empty());
    EXPECT_EQ(stream.close(), PrinterFault::CannotOpen);
    EXPECT_EQ(sink.closes, 1);
}

TEST_F(PrinterFixture, CloseFaultIsReportedWhenNothingElseFailed) {
    sink.closeFault = PrinterFault::CommandFailed;
    stream.open();
    stream.printText("report");
    EXPECT_EQ(stream.close(), PrinterFault::CommandFailed);
    EXPECT_EQ(stream.fault(), PrinterFault::CommandFailed);
    EXPECT_EQ(sink.bytes, "report");
}

TEST_F(PrinterFixture, OpeningAgainStartsAFreshReport) {
    sink.failFrom = 1;
    stream.open();
    stream.printText(std::string(60, 'a'));
    stream.printText("lost");
    stream.close();
    // The log already holds two writes, so with failFrom still at 1 the next write would fail too.
    sink.failFrom = -1;
    EXPECT_EQ(stream.open(), PrinterFault::None);
    EXPECT_EQ(stream.fault(), PrinterFault::None);
    stream.printText(std::string(30, 'b'));  // 30 columns: the count of the old report is gone
    EXPECT_EQ(sink.bytes, std::string(60, 'a') + std::string(30, 'b'));
    EXPECT_EQ(stream.close(), PrinterFault::None);
}

}  // namespace
}  // namespace trafoc
