// The drawing's text form (what trafoc hands trafoc-render) and its SVG.

#include <gtest/gtest.h>

#include "pictures/picture_check.h"
#include "render/drawing.h"
#include "render/svg_writer.h"

namespace trafoc::test {
namespace {

// Round-trips drawings through the text form, checks which texts the parser refuses and how much
// work it accepts, and compares painted pixels and SVG elements with the shapes they came from.
// parseDrawing yields either a Drawing or a message string, so the tests assert which one is held
// before they read it. The sample drawing built first feeds both the round trip and the SVG
// element test, which refers to its shapes by position: reordering or adding shapes there means
// changing the expected names and indexes too. Clipping is judged on images painted by the cairo
// writer. The tests share no mutable state and can run in any order.
Drawing everyShape() {
    Drawing d;
    d.width = 320;
    d.height = 200.5;
    // 0.1 + 0.2 is not the double 0.3 but 0.30000000000000004, so a writer that rounds to 15 or 16
    // digits fails the exact comparisons made with this height.
    d.add(Rect{10, 20.25, 100, 0.1 + 0.2, Ink::Category3, Ink::Text, 0.4, "layer-3"});
    // Covers the absent values: no fill, no stroke and an empty role. A height of 1e-7 would turn
    // into 0 if numbers were written with six fixed decimals.
    d.add(Rect{-5, 0, 0, 1e-7, std::nullopt, std::nullopt, 1, ""});
    d.add(Line{{0, 1.0 / 3}, {320, 199}, Ink::Blue, 1.5, true, "usable"});
    d.add(Polyline{{{1, 2}, {3.5, -4}, {1e5, 7}}, Ink::Navy, 2, "curve"});
    // A polyline without points is legal, so a point count of 0 has to be written and read back.
    d.add(Polyline{{}, Ink::Navy, 1, ""});
    // The doubled blanks and the trailing blank must survive, so the text cannot be split into
    // words like the fields before it; it runs to the end of its line.
    d.add(Text{{160, 100},
               "core 10 (12 005) <&> \"x\" 'y'  two  blanks ",
               12.5,
               Anchor::Middle,
               Ink::Red,
               true,
               "title"});
    d.add(Text{{0, 10}, "", 9, Anchor::End, Ink::Text, false, ""});
    // The literal is split because a hex escape takes in all hex digits that follow: the c and a
    // of "cale" would otherwise join \xa1.
    d.add(Text{{0, 10},
               "\xc5\xa1"
               "cale \xe2\x80\x94 mm",
               9,
               Anchor::Start,
               Ink::Text,
               false,
               ""});
    return d;
}

TEST(DrawingText, EveryShapeReadsBackToTheSameBits) {
    const Drawing d = everyShape();
    const auto back = parseDrawing(serialiseDrawing(d));
    // The streamed std::get runs only when the assertion fails, which is when the result holds the
    // parser's message.
    ASSERT_TRUE(std::holds_alternative<Drawing>(back)) << std::get<std::string>(back);
    EXPECT_EQ(std::get<Drawing>(back), d);
}

TEST(DrawingText, EveryInkHasAName) {
    // Ink values are taken to run from 0 to kInkCount - 1 without gaps. The trip through the name
    // also shows that no two inks share one, since inkNamed could return just one of them.
    for (int i = 0; i < kInkCount; ++i) {
        const auto ink = static_cast<Ink>(i);
        EXPECT_EQ(inkNamed(inkName(ink)), ink);
    }
    EXPECT_EQ(inkNamed("purple"), std::nullopt);
}

TEST(DrawingText, WrongTextIsRefusedNamingItsLine) {
    const std::string head = "trafoc-drawing 1\nsize 100 50\n";
    // Some refusals have less obvious causes. 1e400 overflows a double and is reported like nan;
    // two blanks in a row leave an empty word where y belongs; a count of 3 with two points runs
    // out at the third x. \xc0\xaf is an overlong form of '/', and \xed\xa0\x80 encodes a
    // surrogate, both forbidden in UTF-8. A tab gets the same message.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "not a drawing"},
        {"trafoc-drawing 2\nsize 1 1\nend\n", "line 1: expected trafoc-drawing 1"},
        {"trafoc-drawing 1\nsize 0 1\nend\n", "line 2: width: out of range"},
        {"trafoc-drawing 1\nsize 9000 1\nend\n", "line 2: width: out of range"},
        {head, "line 2: the drawing has no end line"},
        {head + "end", "line 3: the line has no end"},
        {head + "end\nrect 0 0 1 1 - - 1 -\n", "line 4: text after the end"},
        {head + "circle 1 2 3\nend\n", "line 3: unknown shape"},
        {head + "rect 0 0 1 1 mauve - 1 -\nend\n", "line 3: fill: no such colour"},
        {head + "rect 0 0 -1 1 - - 1 -\nend\n", "line 3: width: out of range"},
        {head + "rect 0 nan 1 1 - - 1 -\nend\n", "line 3: y: not a finite number"},
        {head + "rect 0 1e400 1 1 - - 1 -\nend\n", "line 3: y: not a finite number"},
        {head + "rect 0 0 1 1 - - 1 - extra\nend\n", "line 3: more words than the shape has"},
        {head + "rect 0 0 1 1 - - 1 a<b\nend\n", "line 3: role"},
        {head + "rect 0  0 1 1 - - 1 -\nend\n", "line 3: expected y"},
        {head + "line 0 0 1 1 text 1 dotted -\nend\n", "line 3: expected solid or dashed"},
        {head + "poly text 1 - 3 0 0 1 1\nend\n", "line 3: expected x"},
        {head + "poly text 1 - 1.5 0 0\nend\n", "line 3: point count: not a whole number"},
        {head + "poly text 1 - 99999999 0 0\nend\n", "line 3: point count: out of range"},
        {head + "text 0 0 12 left text normal - hi\nend\n", "expected start, middle or end"},
        {head + "text 0 0 12 start text normal - a\tb\nend\n", "line 3: text: not UTF-8"},
        {head + "text 0 0 12 start text normal - \xc0\xaf\nend\n", "line 3: text: not UTF-8"},
        {head + "text 0 0 12 start text normal - \xed\xa0\x80\nend\n", "line 3: text: not UTF-8"},
        {head + "text 0 0 12 start text normal - " + std::string(1001, 'x') + "\nend\n",
         "line 3: text longer than 1000 bytes"},
    };
    for (const auto& c : cases) {
        const auto read = parseDrawing(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        EXPECT_NE(std::get<std::string>(read).find(c.message), std::string::npos)
            << std::get<std::string>(read) << " for\n"
            << c.text;
    }
}

// The work a drawing asks is bounded by what lies on the sheet: a drawing over the bound is
// refused in one line, and a shape reaching far beyond the sheet counts only its part on it.
TEST(DrawingText, WorkOnTheSheetIsBounded) {
    // The shape must bring its own newline, as the copies are joined with nothing between them.
    auto repeated = [](const std::string& size, const std::string& shape, int times) {
        std::string text = "trafoc-drawing 1\nsize " + size + "\n";
        for (int i = 0; i < times; ++i) text += shape;
        return text + "end\n";
    };
    // Runs along the sheet's diagonal from corner to corner. A thousand copies come to 214.6
    // sheets of ink, so ten come to about 2.1, well under the limit of 16.
    const std::string farDashed = "line -1000000 -1000000 1000000 1000000 red 1000 dashed -\n";
    // The thin dashed cases lie on both sides of the limit of 2,000,000: 1000 lines at 1617 make
    // 1,617,000 and are read, while 2000 lines at 1144 make 2,288,000 and are refused. For the
    // texts, 1100 times 1000 bytes is 1,100,000, above 1,048,576.
    const struct {
        std::string text;
        const char* refusal;  // nullptr: read
    } cases[] = {
        // A thousand lines of width 1000 across the sheet: ink for some 200 sheets.
        {repeated("8000 8000", farDashed, 1000),
         "too much to draw: ink for 214.6 sheets (at most 16)"},
        {repeated("8000 8000", farDashed, 10), nullptr},
        // Thin dashed lines: counted by their dashes on the sheet, 1617 a line, not by the
        // 400,000 of each whole line.
        {repeated("8000 8000", "line -1000000 -1000000 1000000 1000000 red 1 dashed -\n", 1000),
         nullptr},
        {repeated("8000 8000", "line 0 1 8000 1 red 0.5 dashed -\n", 2000),
         "too much to draw: 2288000 strokes and dashes on the sheet (at most 2000000)"},
        // A wide polyline of many points is ink for its joins too.
        {"trafoc-drawing 1\nsize 800 600\npoly red 1000 - 1000" +
             [] {
                 // The loop's 1000 points must match the count written in the poly line above, or
                 // the parser would refuse the text for its form before weighing its ink.
                 std::string points;
                 for (int i = 0; i < 1000; ++i) points += i % 2 == 0 ? " 100 100" : " 700 500";
                 return points;
             }() +
             "\nend\n",
         "too much to draw: ink for"},
        {repeated("800 600", "text 10 10 0.1 start text normal - " + std::string(1000, 'x') + "\n",
                  1100),
         "too much to draw: 1100000 bytes of text on the sheet (at most 1048576)"},
        // The same texts off the sheet are never laid out.
        {repeated("800 600",
                  "text -100000 10 0.1 start text normal - " + std::string(1000, 'x') + "\n", 1100),
         nullptr},
    };
    for (const auto& c : cases) {
        const auto read = parseDrawing(c.text);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(std::holds_alternative<Drawing>(read))
                << std::get<std::string>(read) << " for " << c.text.substr(0, 120);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text.substr(0, 120);
        // rfind with position 0 can match only at the start, so the refusal has to begin with
        // these words, with no line number before them.
        EXPECT_EQ(std::get<std::string>(read).rfind(c.refusal, 0), 0u)
            << std::get<std::string>(read);
    }
}

// Clipping to the sheet changes no pixel: each shape reaching far beyond the sheet paints what
// the same shape ending just off the sheet paints, dashes in their places.
TEST(DrawingClip, ShapesBeyondTheSheetPaintAsTheirPartOnIt) {
    auto sheet = [](Shape shape) {
        Drawing d;
        d.width = 800;
        d.height = 600;
        d.add(std::move(shape));
        return d;
    };
    // Each near shape ends just far enough out to hide its ends. The diagonal keeps its slope,
    // 7.5e5 / 1e6 = 604.5 / 806 = 0.75. The polyline's right side at 811 with half width 10 begins
    // at 801, past the sheet's 800. The rectangle's outline stops at -1 and resumes at 801,
    // leaving just the fill in view. The far text is compared with a rectangle that has neither
    // fill nor stroke, so the sheet must stay blank.
    const struct {
        const char* name;
        Shape far, near;
    } cases[] = {
        {"diagonal", Line{{-1e6, -7.5e5}, {1e6, 7.5e5}, Ink::Red, 9, false, ""},
         Line{{-6, -4.5}, {806, 604.5}, Ink::Red, 9, false, ""}},
        // The far line begins a whole number of dash periods (7) before the sheet.
        {"dashed", Line{{-70000, 300.5}, {70000, 300.5}, Ink::Navy, 3, true, ""},
         Line{{0, 300.5}, {803, 300.5}, Ink::Navy, 3, true, ""}},
        {"polyline", Polyline{{{100, 100}, {1e6, 100}, {1e6, 400}, {100, 400}}, Ink::Blue, 20, ""},
         Polyline{{{100, 100}, {811, 100}, {811, 400}, {100, 400}}, Ink::Blue, 20, ""}},
        {"rect", Rect{-1e6, -1e6, 2e6, 2e6, Ink::Mint, Ink::Red, 10, ""},
         Rect{-6, -6, 812, 612, Ink::Mint, Ink::Red, 10, ""}},
        {"text", Text{{-1e6, 300}, "far away", 40, Anchor::Start, Ink::Text, false, ""},
         Rect{0, 0, 0, 0, std::nullopt, std::nullopt, 0, ""}},
    };
    for (const auto& c : cases) {
        const test::Image far = test::cairoImage(sheet(c.far));
        const test::Image near = test::cairoImage(sheet(c.near));
        // Sizes have to match before the loop, which indexes both images by the far one's length.
        // The count allows no tolerance, unlike agreement().
        ASSERT_EQ(far.pixels.size(), near.pixels.size()) << c.name;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < far.pixels.size(); ++i)
            differ += far.pixels[i] != near.pixels[i];
        EXPECT_EQ(differ, 0u) << c.name;
    }
}

// A C1 control in a text (a type code's) is written as '?' as C0 controls are, in the SVG and
// in the drawing's own text form, which then reads back.
TEST(SvgWriter, ControlCharactersOfTextsAreWrittenAsQuestionMarks) {
    // U+009B is two bytes in UTF-8 but becomes one '?'. The no-break space U+00A0 lies just past
    // the C1 range, which ends at U+009F, and is kept.
    EXPECT_EQ(xmlEscaped("A\xc2\x9b"
                         "31m \x1b <\xc2\xa0>"),
              "A?31m ? &lt;\xc2\xa0&gt;");
    Drawing d;
    d.width = 100;
    d.height = 50;
    d.add(Text{{1, 20},
               "core A\xc2\x9b"
               "1",
               12,
               Anchor::Start,
               Ink::Text,
               false,
               ""});
    const auto back = parseDrawing(serialiseDrawing(d));
    ASSERT_TRUE(std::holds_alternative<Drawing>(back)) << std::get<std::string>(back);
    // Control characters are the exception to the exact round trip: the replacement is made while
    // writing, so the text read back differs from the one put in.
    EXPECT_EQ(std::get<Text>(std::get<Drawing>(back).shapes.at(0)).text, "core A?1");
}

TEST(SvgWriter, ValidSvgWithViewBoxAndEachShapeOneElement) {
    const Drawing d = everyShape();
    const SvgDocument svg = readSvg(svgDocument(d));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.rootName, "svg");
    EXPECT_EQ(svg.rootAttributes.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg.rootAttributes.at("version"), "1.1");
    EXPECT_EQ(svg.rootAttributes.at("viewBox"), "0 0 320 200.5");
    // One rect precedes the drawing's own shapes, so shape i is element i + 1. Stopping here on a
    // wrong count keeps the loop below within names.
    ASSERT_EQ(svg.elements.size(), d.shapes.size() + 1);
    const char* names[] = {"rect",     "rect", "rect", "line", "polyline",
                           "polyline", "text", "text", "text"};
    for (std::size_t i = 0; i < svg.elements.size(); ++i) EXPECT_EQ(svg.elements[i].name, names[i]);
    // Numbers exactly the drawing's; texts as text, escaped and read back unchanged.
    EXPECT_EQ(svg.elements[1].number("y"), 20.25);
    EXPECT_EQ(svg.elements[1].number("height"), 0.1 + 0.2);
    EXPECT_EQ(svg.elements[1].role(), "layer-3");
    // The dash pattern does not scale with the line width: 4 + 3 gives the period of 7 that the
    // clipping test relies on for a line of width 3, and here the width is 1.5.
    EXPECT_EQ(svg.elements[3].attributes.at("stroke-dasharray"), "4 3");
    EXPECT_EQ(svg.elements[4].attributes.at("points"), "1,2 3.5,-4 100000,7");
    EXPECT_EQ(svg.elements[6].text, "core 10 (12 005) <&> \"x\" 'y'  two  blanks ");
    EXPECT_EQ(svg.elements[6].attributes.at("text-anchor"), "middle");
    EXPECT_EQ(svg.elements[6].attributes.at("font-weight"), "bold");
    EXPECT_EQ(svg.elements[8].text,
              "\xc5\xa1"
              "cale \xe2\x80\x94 mm");
}

TEST(SvgWriter, TextThatIsNotCleanUtf8StillMakesValidXml) {
    Drawing d;
    d.width = d.height = 10;
    // \xc3 opens a two-byte sequence that '(' cannot complete, so the lone byte is replaced and
    // the bracket stays. "]]>" may not stand unescaped in XML character data.
    d.add(
        Text{{0, 5}, std::string("a\x01\xff\xc3(b]]>", 9), 5, Anchor::Start, Ink::Text, false, ""});
    const SvgDocument svg = readSvg(svgDocument(d));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.elements[1].text,
              "a???"
              "(b]]>");
}

}  // namespace
}  // namespace trafoc::test
