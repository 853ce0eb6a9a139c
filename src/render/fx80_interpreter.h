#pragma once
// The printer's byte stream read as an FX-80 prints it: pages of positioned characters.
//
// The paper is 80 columns of 1/10 inch (10 characters an inch) and 66 lines of 1/6 inch (an
// 11-inch sheet). The interpreter knows ESC "@" (initialise: tab stops every 8 columns, single
// width), SO and ESC SO (double width to the end of the line, ended by the line feed, DC4, or a
// full line), ESC "W" (double width on or off), ESC "D" (horizontal tab stops), HT, CR, LF and the
// printable bytes 32 to 126. Every other FX-80 command is skipped together with its parameter
// bytes (graphics data and user-defined characters included), so no control byte ever prints as
// a character; other control bytes and bytes from 127 up are ignored.
//
// A line past the sheet continues on the next page. Each report, from its opening ESC "@", begins
// a new page: an ESC "@" starts a new page as soon as something is printed after it, unless the
// page holds nothing printed yet. The interpreter holds one page at a time and hands every
// finished page to its sink.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace trafoc {

inline constexpr int kColumnsPerLine = 80;  // tenths of an inch across the printing width
inline constexpr int kLinesPerPage = 66;    // lines of 1/6 inch on an 11-inch sheet
inline constexpr int kDefaultMaxPages = 1000;
// Overprinted characters a line keeps (a CR lets a line be struck again and again); further
// strikes on a full line are dropped.
inline constexpr std::size_t kMaxStrikesPerLine = 8 * kColumnsPerLine;

// One character on paper. Blanks are not kept: they only move the print position.
struct PrintedChar {
    std::uint8_t column = 0;   // from the left margin, in tenths of an inch (0 to 79)
    char character = ' ';      // 33 to 126
    bool doubleWidth = false;  // two tenths wide, the glyph stretched to double width

    int width() const { return doubleWidth ? 2 : 1; }
    friend bool operator==(const PrintedChar&, const PrintedChar&) = default;
};

// The characters of one printed line, in the order they were struck.
using PrintedLine = std::vector<PrintedChar>;

struct Page {
    int number = 1;  // 1 for the first page of the stream
    std::array<PrintedLine, kLinesPerPage> lines;

    bool hasInk() const;
};

// Receives every finished page, in order; the page is only valid during the call.
using PageSink = std::function<void(const Page&)>;

class Fx80Interpreter {
  public:
    // `maxPages` pages at most reach the sink; a stream that needs more stops there
    // (pageLimitReached), and the rest of its bytes are ignored.
    explicit Fx80Interpreter(PageSink sink, int maxPages = kDefaultMaxPages);

    // The stream in pieces of any size: a command split between two calls is read as one.
    void feed(std::span<const unsigned char> bytes);
    // Ends the stream: hands over the last page when anything is printed on it. A command cut
    // off by the end is dropped. Bytes fed afterwards begin a new sheet with the power-on
    // settings; the page numbers and the page limit go on counting.
    void finish();

    int pagesDelivered() const { return delivered_; }
    bool pageLimitReached() const { return limitReached_; }

  private:
    enum class State {
        Text,
        Escape,          // ESC seen, the command byte comes next
        Parameters,      // collecting the fixed parameters of command_
        Skip,            // skipping skipCount_ data bytes
        HorizontalTabs,  // ESC "D" stop list
        VerticalTabs,    // ESC "B" or ESC "b" channel list: skipped to its end
    };

    void byte(unsigned char b);
    void command(unsigned char commandByte);
    void parametersComplete();
    void tabStop(unsigned char b);
    void print(unsigned char character);
    void horizontalTab();
    void lineFeed();
    void feedPaper();
    void breakPage();
    void deliver();
    void resetTabStops();

    PageSink sink_;
    int maxPages_;
    int delivered_ = 0;
    bool limitReached_ = false;

    Page page_;
    int line_ = 0;                    // line on the page
    int column_ = 0;                  // print position in tenths of an inch
    bool lineDoubleWidth_ = false;    // SO: until the line ends
    bool steadyDoubleWidth_ = false;  // ESC "W" 1: until ESC "W" 0 or ESC "@"
    std::vector<int> tabStops_;       // rising, each below kColumnsPerLine

    // An ESC "@" met since the last character printed: the next character printed begins a new
    // page, placed as many lines down as were fed since that ESC "@".
    bool pageBreakDue_ = false;
    std::size_t linesSinceInitialise_ = 0;

    State state_ = State::Text;
    unsigned char command_ = 0;
    std::array<unsigned char, 3> parameters_{};
    int parameterCount_ = 0;
    int parametersWanted_ = 0;
    std::size_t skipCount_ = 0;
    int listLast_ = 0;  // the last value of a tab stop list, which must rise
    int listLength_ = 0;
    std::vector<int> newTabStops_;
};

}  // namespace trafoc
