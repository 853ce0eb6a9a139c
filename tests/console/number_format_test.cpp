#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <version>

#include "console/console.h"

namespace trafoc {
namespace {

// The loss number of the design held in single precision, as every calculation holds it.
inline constexpr double kLossNumber = static_cast<double>(2.8f);

// A value in the fewest digits that read back as the same double, for test output.
std::string fullValue(double value) {
    char text[64];
#if defined(__cpp_lib_to_chars)
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
#else
    // The browser build's library has no floating-point to_chars; 17 digits read back alike.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
#endif
}

// A test name from the case's number and a text: letters and digits kept, '.' as "p", '-' as
// "m", '#' as "H", every other run of characters as one '_'.
std::string caseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index) + "_";
    for (char ch : text) {
        const bool alnum =
            (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (alnum)
            name += ch;
        else if (ch == '.')
            name += 'p';
        else if (ch == '-')
            name += 'm';
        else if (ch == '#')
            name += 'H';
        else if (name.back() != '_')
            name += '_';
    }
    return name;
}

struct FreeCase {
    double value;
    const char* text;
};

void PrintTo(const FreeCase& c, std::ostream* os) {
    *os << fullValue(c.value) << " as \"" << c.text << '"';
}

class FreeFormat : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeFormat, WritesSignDigitsAndTrailingBlank) {
    EXPECT_EQ(formatFree(GetParam().value), GetParam().text) << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFigures, FreeFormat,
    ::testing::Values(
        FreeCase{220, " 220 "}, FreeCase{0.5, " .5 "}, FreeCase{-0.25, "-.25 "}, FreeCase{0, " 0 "},
        FreeCase{1.0 / 3.0, " .3333333333333333 "},
        FreeCase{1234567890123456.0, " 1234567890123456 "}, FreeCase{1e16, " 1E+16 "},
        FreeCase{1e-7, " .0000001 "}, FreeCase{1e-16, " .0000000000000001 "},
        FreeCase{1e-17, " 1E-17 "}, FreeCase{1.5e-20, " 1.5E-20 "},
        FreeCase{kLossNumber, " 2.799999952316284 "},
        // Plain integers run up to 16 places, then the exponent form takes over.
        FreeCase{12, " 12 "}, FreeCase{-7, "-7 "}, FreeCase{1e15, " 1000000000000000 "},
        FreeCase{1.2e16, " 1.2E+16 "}, FreeCase{-2.5e20, "-2.5E+20 "},
        FreeCase{123456789012345678.0, " 1.234567890123457E+17 "},
        // A point inside the digits, and a leading point with zeros.
        FreeCase{12.5, " 12.5 "}, FreeCase{-0.0125, "-.0125 "}, FreeCase{0.1, " .1 "},
        FreeCase{1.5e-17, " 1.5E-17 "}, FreeCase{1.25e-14, " .0000000000000125 "},
        FreeCase{1.25e-15, " 1.25E-15 "}, FreeCase{1.5e-16, " 1.5E-16 "},
        FreeCase{1e300, " 1E+300 "}, FreeCase{5e-324, " 4.940656458412465E-324 "},
        // 16 significant digits from 18: 0.1 + 0.2 is 0.300000000000000044... and shows .3.
        FreeCase{0.1 + 0.2, " .3 "},
        // The raise of the 16th digit runs through the nines and drops the zeros it leaves.
        FreeCase{0.19999999999999998, " .2 "}, FreeCase{1.0999999999999999, " 1.1 "},
        // Half up, not half even: the 17th digit is an exact 5 after a 6.
        FreeCase{1234567890123456.5, " 1234567890123457 "},
        // Rounding the 18-digit string, not the binary value: 249.89729538477214987... is
        // 249.897295384772150 at 18 digits, whose 17th digit 5 raises the 16th.
        FreeCase{249.89729538477215, " 249.8972953847722 "}),
    [](const auto& test) { return caseName(test.index, fullValue(test.param.value)); });

TEST(FreeFormatZero, NegativeZeroIsPlainZero) { EXPECT_EQ(formatFree(-0.0), " 0 "); }

TEST(FreeFormatNonFinite, SpellsInfinityAndNanVisibly) {
    EXPECT_EQ(formatFree(std::numeric_limits<double>::infinity()), " inf ");
    EXPECT_EQ(formatFree(-std::numeric_limits<double>::infinity()), "-inf ");
    EXPECT_EQ(formatFree(std::numeric_limits<double>::quiet_NaN()), " nan ");
}

struct PictureCase {
    const char* picture;
    double value;
    const char* text;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << fullValue(c.value) << " in \"" << c.picture << "\" as \"" << c.text << '"';
}

std::string pictureCaseName(const ::testing::TestParamInfo<PictureCase>& info) {
    return caseName(info.index,
                    std::string(info.param.picture) + " " + fullValue(info.param.value));
}

class PictureFormat : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFormat, FillsTheFieldBetweenTheLiterals) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text)
        << "picture \"" << c.picture << "\" value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    PicturesOfTheSystem, PictureFormat,
    ::testing::Values(PictureCase{"##.#", 3.25, " 3.3"}, PictureCase{"##.###", 0.5, " 0.500"},
                      PictureCase{"#####.#", 220, "  220.0"},
                      PictureCase{"####.###", 1.5, "   1.500"}, PictureCase{"#####", 1163, " 1163"},
                      PictureCase{"###", 4, "  4"}, PictureCase{"##", 3, " 3"},
                      PictureCase{"####.#", 24, "  24.0"}, PictureCase{"###.###", 0.25, "  0.250"},
                      PictureCase{"######", 1163, "  1163"},
                      PictureCase{"######.###", 12.3456, "    12.346"},
                      PictureCase{"#####.###", 0.0125, "    0.013"},
                      PictureCase{"#######.###", kLossNumber, "      2.800"},
                      PictureCase{" ###  ", 7, "   7  "},
                      PictureCase{"  ###.#     ", 0.6, "    0.6     "},
                      PictureCase{" #####    ", 2600, "  2600    "}),
    pictureCaseName);

INSTANTIATE_TEST_SUITE_P(
    RoundingSignAndOverflow, PictureFormat,
    ::testing::Values(
        // The carry of the half-up rounding runs into the integer part and may overflow it.
        PictureCase{"##.#", 99.96, "%100.0"}, PictureCase{"##.#", 123.4, "%123.4"},
        PictureCase{"##.#", 0.05, " 0.1"}, PictureCase{"##.#", 9.96, "10.0"},
        PictureCase{"##.#", -1.5, "-1.5"}, PictureCase{"##.#", -12.5, "%-12.5"},
        PictureCase{"##.#", -9.96, "%-10.0"}, PictureCase{"##", 2.5, " 3"},
        PictureCase{"##", 99.5, "%100"}, PictureCase{"###", 0.4, "  0"},
        PictureCase{"###", 0.5, "  1"}, PictureCase{"###", -4, " -4"},
        PictureCase{"##.###", 0, " 0.000"}, PictureCase{"#####.###", 0.0005, "    0.001"},
        PictureCase{"#####.###", 0.00049, "    0.000"},
        PictureCase{"#####.###", 1e-30, "    0.000"},
        // 1234567.8915 is 1234567.89149999991 at 18 digits: the dropped digit is a 4.
        PictureCase{"#######.###", 1234567.8915, "1234567.891"},
        // 9.95 is 9.94999999999999929 at 18 digits.
        PictureCase{"##.#", 9.95, " 9.9"}, PictureCase{"#######.###", 12345678.5, "%12345678.500"},
        // Far beyond the field the digits come from the 18 significant ones, then zeros.
        PictureCase{"####################", 1152921504606846976.0, " 1152921504606846980"},
        PictureCase{"##.#", 1e20, "%100000000000000000000.0"},
        // A field may start with its point; no integer place means no "0" before it.
        PictureCase{".##", 0.5, ".50"}, PictureCase{".##", 1.5, "%1.50"},
        // A point right after the run still belongs to the field.
        PictureCase{"##.", 3.5, " 4."},
        // Literals on both sides, a point among the literals that is not part of the field.
        PictureCase{"U = ###.# V.", 12, "U =  12.0 V."}, PictureCase{"Nr. ##", 5, "Nr.  5"},
        // Only the first field is filled; a second run of '#' is copied as it stands.
        PictureCase{"## ##", 5, " 5 ##"}),
    pictureCaseName);

TEST(PictureFormatSign, NegativeZeroHasNoSign) {
    EXPECT_EQ(formatPicture("##.#", -0.0), " 0.0");
    EXPECT_EQ(formatPicture("###", -0.0), "  0");
}

TEST(PictureFormatSign, SmallNegativeValueKeepsItsMinusAfterRounding) {
    // The sign follows the value, not the rounded digits: -0.04 lies below zero.
    EXPECT_EQ(formatPicture("##.#", -0.04), "-0.0");
    EXPECT_EQ(formatPicture("#####.###", -0.0004), "   -0.000");
    EXPECT_EQ(formatPicture("#", -0.2), "%-0");
}

TEST(PictureFormatNonFinite, SpellsInfinityAndNanInTheField) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(formatPicture("#######.###", inf), "        inf");
    EXPECT_EQ(formatPicture("#######.###", -inf), "       -inf");
    EXPECT_EQ(formatPicture(" ###  ", nan), " nan  ");
    EXPECT_EQ(formatPicture("##", -inf), "%-inf");
}

TEST(PictureFormatWithoutField, StillShowsTheValue) {
    EXPECT_EQ(formatPicture("U = ", 12.0), "U =  12 ");
    EXPECT_EQ(formatPicture("U = ", std::string_view("08 001")), "U = 08 001");
}

TEST(PictureFormatString, WritesTheWholeText) {
    EXPECT_EQ(formatPicture("   &  ", std::string_view("08 001")), "   08 001  ");
    EXPECT_EQ(formatPicture("&", std::string_view("")), "");
    EXPECT_EQ(formatPicture("[&]", std::string_view("a text longer than the picture")),
              "[a text longer than the picture]");
    // A '#' beside a string field is a literal.
    EXPECT_EQ(formatPicture("#&#", std::string_view("x")), "#x#");
}

struct EntryCase {
    const char* text;
    double value;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" as " << fullValue(c.value);
}

class NumericEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NumericEntry, ReadsTheLeadingNumber) {
    const double got = parseEntry(GetParam().text);
    EXPECT_EQ(got, GetParam().value) << "entry \"" << GetParam().text << "\"";
    EXPECT_TRUE(std::isfinite(got));
}

INSTANTIATE_TEST_SUITE_P(
    TypedLines, NumericEntry,
    ::testing::Values(
        EntryCase{"12abc", 12}, EntryCase{"abc", 0}, EntryCase{"", 0}, EntryCase{"   ", 0},
        EntryCase{" -3.5e1", -35}, EntryCase{"1.2.3", 1.2}, EntryCase{"1d2", 100},
        EntryCase{"1D-2", 0.01}, EntryCase{"2E+3", 2000}, EntryCase{".5", 0.5}, EntryCase{"5.", 5},
        EntryCase{"+7", 7}, EntryCase{"-.e5", 0}, EntryCase{"1e", 1}, EntryCase{"1e+", 1},
        EntryCase{"1ex5", 1}, EntryCase{"220", 220}, EntryCase{"  0012.50", 12.5},
        EntryCase{"1 2", 1}, EntryCase{"- 5", 0}, EntryCase{"+-5", 0}, EntryCase{"e5", 0},
        // A decimal comma is a decimal point; one of the two at most.
        EntryCase{"1,5", 1.5}, EntryCase{"1,2", 1.2}, EntryCase{",5", 0.5}, EntryCase{"1,2e1", 12},
        EntryCase{"1,2.3", 1.2}, EntryCase{"1.2,3", 1.2}, EntryCase{"-3,5", -3.5},
        EntryCase{",", 0},
        // Beyond the range of a double the entry reads as 0 and is refused like an empty one.
        EntryCase{"1e999", 0}, EntryCase{"-1e999", 0}, EntryCase{"1e-999", 0},
        EntryCase{"1e99999999999999999999", 0},
        // A subnormal value still arrives as a value.
        EntryCase{"1e-310", 1e-310}),
    [](const auto& test) { return caseName(test.index, test.param.text); });

TEST(NumericEntryRange, LongDigitRunsReadOrRefuse) {
    // The line editor keeps up to 255 characters; every one may be a digit.
    EXPECT_DOUBLE_EQ(parseEntry(std::string(255, '9')), 1e255);
    EXPECT_EQ(parseEntry(std::string(400, '0') + "7"), 7);
    EXPECT_EQ(parseEntry("1" + std::string(320, '0')), 0);        // beyond a double
    EXPECT_EQ(parseEntry("." + std::string(400, '0') + "1"), 0);  // below a subnormal
    EXPECT_EQ(parseEntry("-1" + std::string(320, '0')), 0);
}

TEST(NumericEntryRange, NegativeZeroReadsAsZero) {
    const double got = parseEntry("-0");
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(std::signbit(got));
}

// The terminal front-end may put the process into the operator's locale, where the decimal
// separator can be a comma. The formats and the entries must not follow it.
TEST(NumberFormatLocale, CommaLocaleChangesNothing) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        // CI generates cs_CZ.UTF-8 and asks for the test to run there.
        const char* required = std::getenv("TRAFOC_REQUIRE_COMMA_LOCALE");
        if (required != nullptr && std::string(required) == "1")
            FAIL() << "no locale with a decimal comma is installed (cs_CZ.UTF-8 is required)";
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(formatFree(12.5), " 12.5 ");
    EXPECT_EQ(formatPicture("##.#", 3.25), " 3.3");
    EXPECT_EQ(parseEntry("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace trafoc
