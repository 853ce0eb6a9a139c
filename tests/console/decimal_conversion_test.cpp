// The exact decimal conversions against the standard library's own (the native build has a
// floating-point std::to_chars and std::from_chars; the browser build's library has neither and
// relies on these giving the same digits).

#include "console/decimal_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace trafoc {
namespace {

// The 18 digits and exponent std::to_chars gives for |x|.
std::string libraryDigits(double x) {
    // Room for the longest result: 18 digits, the point and an exponent such as e-324 make 24
    // characters.
    char buffer[40];
    // The precision of to_chars counts digits after the point, so 18 digits in all means 17 here.
    // fabs() drops the sign, which the digits do not carry.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                      std::chars_format::scientific, kDecimalDigits - 1);
    return std::string(buffer, result.ptr);
}

// Puts the digits and exponent into the form to_chars writes, so that plain strings can be
// compared. The exponent has a sign and at least two digits: 0.5 has exponent -1 and gives
// 5.00000000000000000e-01.
std::string ownDigits(double x) {
    const DecimalDigits d = decimalDigitsByExpansion(x);
    std::string text(1, d.digits[0]);
    text += '.';
    text.append(d.digits.data() + 1, kDecimalDigits - 1);
    text += d.exponent < 0 ? "e-" : "e+";
    const int e = std::abs(d.exponent);
    if (e < 10) text += '0';
    text += std::to_string(e);
    return text;
}

TEST(DecimalDigits, EdgeValuesMatchTheLibrary) {
    // Both ends of the normal range, the smallest and largest subnormals and values next to a
    // power of ten. Some literals are no doubles and stand for the nearest one: 9007199254740993
    // is held as 9007199254740992, and 999999999999999999 as 1e18.
    const double values[] = {
        1.0,
        0.1,
        double{2.8F},
        99.96,
        1e23,
        9.999999999999999e22,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::nextafter(std::numeric_limits<double>::min(), 0.0),
        0.5,
        9007199254740993.0,
        123456789012345678.0,
        1 + std::ldexp(1.0, -18),      // 19 digits ending in 5, the last kept digit even: down
        1 + 3 * std::ldexp(1.0, -18),  // the same with an odd last kept digit: up
        999999999999999999.0,
        0.000999999999999999999,
    };
    for (double x : values) EXPECT_EQ(ownDigits(x), libraryDigits(x)) << "value " << x;
}

// 200,000 random values in eight shares, which run side by side: share k checks the values k/8
// to (k+1)/8 of the one random sequence.
constexpr int kRandomValues = 200'000;
constexpr int kRandomShares = 8;

// The parameter is the number k of the share, from 0 to 7.
class DecimalDigitsShare : public ::testing::TestWithParam<int> {};

TEST_P(DecimalDigitsShare, RandomValuesMatchTheLibrary) {
    // Multiplying before dividing keeps the bounds exact: share 3 runs from 75,000 up to, but not
    // including, 100,000. One share's end is the next one's start, so none is missed or checked
    // twice.
    const int first = GetParam() * kRandomValues / kRandomShares;
    const int end = (GetParam() + 1) * kRandomValues / kRandomShares;
    std::mt19937_64 random(20261220);
    // The loop starts at 0 and not at first, because the generator must make the draws of the
    // earlier shares to reach this one's place in the sequence. Values before first are drawn and
    // then skipped below.
    for (int i = 0; i < end; ++i) {
        // Every finite double by its bits, and short binary fractions (where ties lie).
        double x = std::bit_cast<double>(random() & 0x7FEF'FFFF'FFFF'FFFFULL);
        if (i % 2 == 1) {
            // A shift of 11 to 60 leaves at most 53 bits, which a double holds exactly, and the
            // scaling by a power of two is exact too. The cast to int comes before the minus sign
            // because negating an unsigned value would wrap.
            x = std::ldexp(static_cast<double>(random() >> (11 + random() % 50)),
                           -static_cast<int>(random() % 70));
        }
        // This has to stay after the draws, or the shares would no longer follow one sequence.
        // Zero can come from a large shift and is left out.
        if (i < first || x == 0 || !std::isfinite(x)) continue;
        ASSERT_EQ(ownDigits(x), libraryDigits(x)) << "bits " << std::bit_cast<std::uint64_t>(x);
    }
}

// Range() excludes its end, so this makes the shares 0 to 7, each a test of its own that a runner
// can start separately.
INSTANTIATE_TEST_SUITE_P(DecimalDigits, DecimalDigitsShare, ::testing::Range(0, kRandomShares));

// writeShortestByCLibrary against std::to_chars, plain and fixed, for one value.
void expectShortestAsLibrary(double x) {
    for (const bool fixed : {false, true}) {
        // The fixed form sets the size: 5e-324 written out is "0." and 324 decimals, 326
        // characters.
        char own[400];
        char library[400];
        const auto mine = writeShortestByCLibrary(own, own + sizeof own, x, fixed);
        const auto theirs =
            fixed ? std::to_chars(library, library + sizeof library, x, std::chars_format::fixed)
                  : std::to_chars(library, library + sizeof library, x);
        // A failed ASSERT returns from this helper only; the caller's loop goes on with the next
        // value.
        ASSERT_EQ(mine.ec, std::errc{});
        ASSERT_EQ(std::string(own, mine.ptr), std::string(library, theirs.ptr))
            << "bits " << std::bit_cast<std::uint64_t>(x) << (fixed ? " fixed" : "");
    }
}

TEST(WriteShortest, EdgeAndRandomValuesMatchTheLibrary) {
    // Without a format to_chars takes the shorter of the two notations, and the fixed one on a
    // tie. So 1e-4 becomes 1e-04, but 0.001, as long as 1e-03, stays as it is. Negative zero must
    // keep its sign.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.5,
                             0.1,
                             1e-05,
                             1e-4,
                             1e21,
                             1e22,
                             1e23,
                             123456.0,
                             1e15,
                             1e16,
                             2.5e-7,
                             3.196,
                             0.001,
                             100.0,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             9007199254740993.0};
    for (double x : values) expectShortestAsLibrary(x);
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 20000; ++i) {
        // Any double by its bits, and the figures the designs have (a few decimals, any size).
        double x = std::bit_cast<double>(random() & 0xFFEF'FFFF'FFFF'FFFFULL);
        if (i % 2 == 1) x = static_cast<double>(random() % 10000000) / std::pow(10.0, random() % 9);
        if (!std::isfinite(x)) continue;
        expectShortestAsLibrary(x);
    }
}

TEST(WriteFixed, MatchesTheLibrary) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 20000; ++i) {
        // Multiples of 1/65536 from -500 to about 1026 are exact in binary, so true ties occur:
        // 0.5 for no decimals, and 0.0625, halfway between 0.062 and 0.063, for three.
        const double x = static_cast<double>(random() % 100000000) / 65536.0 - 500.0;
        for (const int precision : {0, 3}) {
            char own[400];
            char library[400];
            const auto mine = writeFixedByCLibrary(own, own + sizeof own, x, precision);
            const auto theirs = std::to_chars(library, library + sizeof library, x,
                                              std::chars_format::fixed, precision);
            ASSERT_EQ(std::string(own, mine.ptr), std::string(library, theirs.ptr)) << x;
        }
    }
}

TEST(ReadDecimal, CLibraryReadingMatchesFromChars) {
    // strtod() accepts more than from_chars: a leading plus sign, spaces and hexadecimal. Those
    // must be refused, or read only as far as from_chars goes, so "0x10" gives 0 and stops at the
    // x. The long numbers lie on either side of a rounding limit: 2.4703282292062327e-324 is just
    // under half the smallest subnormal, and the one ending in 8 just over it.
    const char* const texts[] = {
        "1",
        "-1",
        "+1",
        " 1",
        "0x10",
        "1e",
        "1e+",
        "1e-5x",
        ".5",
        "5.",
        ".",
        "-",
        "-.e1",
        "inf",
        "-INF",
        "infinity",
        "infinit",
        "nan",
        "nan(abc)",
        "nan(",
        "NaN",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "0.1000000000000000055511151231257827",
        "123456789012345678901234567890",
        "2.2250738585072011e-308",
        "00012.50000",
        "1,5",
        "12abc",
        "",
    };
    for (const std::string text : texts) {
        double expected = 7;
        double own = 7;
        const char* end = text.data() + text.size();
        const auto library =
            std::from_chars(text.data(), end, expected, std::chars_format::general);
        const auto mine = readDecimalByCLibrary(text.data(), end, own);
        EXPECT_EQ(mine.ec, library.ec) << "text \"" << text << '"';
        // The pointers are compared as offsets: "1e-5x" must stop before the x, and "1e" right
        // after the 1.
        EXPECT_EQ(mine.ptr - text.data(), library.ptr - text.data()) << "text \"" << text << '"';
        // Values count only after a successful read. NaN is left out because its bits need not
        // agree; all others must match bit for bit.
        if (library.ec == std::errc{} && !std::isnan(expected)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(own), std::bit_cast<std::uint64_t>(expected))
                << "text \"" << text << '"';
        }
    }
}

TEST(ReadDecimal, RandomNumbersReadToTheSameDouble) {
    // The seed is fixed, and the draws use the remainder and not a library distribution, so each
    // run reads the same texts.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() % 100000000);
        text += '.';
        text += std::to_string(random());
        text += 'e';
        // Exponents run from -330 to 309, so some texts overflow or underflow and the error codes
        // are compared too. The cast to int comes first, since the subtraction would wrap in an
        // unsigned type.
        text += std::to_string(static_cast<int>(random() % 640) - 330);
        double expected = 0;
        double own = 0;
        const char* end = text.data() + text.size();
        const auto library =
            std::from_chars(text.data(), end, expected, std::chars_format::general);
        const auto mine = readDecimalByCLibrary(text.data(), end, own);
        ASSERT_EQ(mine.ec, library.ec) << text;
        if (library.ec == std::errc{}) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(own), std::bit_cast<std::uint64_t>(expected))
                << text;
        }
    }
}

}  // namespace
}  // namespace trafoc
