/*
 * Turns a double into kDecimalDigits significant digits with a decimal exponent, and reads a
 * double back from the front of a text. Each direction goes through the standard library's
 * floating-point conversions when __cpp_lib_to_chars is defined, and otherwise through a routine
 * of its own. The digits then come from writing the number out exactly as a big whole number and
 * rounding once; the reading first measures the longest valid prefix and hands just that to
 * strtod. No state is kept between calls.
 */
#include "console/decimal_conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>
#include <version>

namespace trafoc {
namespace {

// A non-negative whole number in base 10^9, the lowest limb first.
using BigNumber = std::vector<std::uint32_t>;
// The largest power of ten that fits 32 bits, so each limb is nine decimal digits and printing
// needs no long division.
constexpr std::uint32_t kLimbBase = 1'000'000'000;

// Schoolbook multiplication in place: {999999999} times 2 leaves 999999998 and carries 1 into a
// new limb. The 64-bit product cannot overflow, as a limb stays below 10^9 and the factor below
// 2^32.
void multiply(BigNumber& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimbBase);
        carry = product / kLimbBase;
    }
    // The factor may exceed the limb base, so the last carry can need more than one new limb.
    while (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
        carry /= kLimbBase;
    }
}

// Multiplies by base^count, in steps of base^stepPower (each step below 2^32).
void multiplyByPower(BigNumber& n, std::uint32_t base, int count, int stepPower) {
    // 5^13 is 1220703125, while 5^14 would no longer fit. A count of 30 with steps of 13
    // multiplies twice by 5^13 and once by 5^4.
    std::uint32_t step = 1;
    for (int i = 0; i < stepPower; ++i) step *= base;
    for (; count >= stepPower; count -= stepPower) multiply(n, step);
    std::uint32_t rest = 1;
    for (int i = 0; i < count; ++i) rest *= base;
    if (rest != 1) multiply(n, rest);
}

// Lower limbs are padded to nine digits, the top one is not: {5, 1} gives "1000000005". The top
// limb must not be zero unless it is the only one, because the caller derives the exponent from
// the text's length.
std::string decimalText(const BigNumber& n) {
    std::string text = std::to_string(n.back());
    for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
        const std::string limb = std::to_string(*it);
        text.append(9 - limb.size(), '0');
        text += limb;
    }
    return text;
}

// Ignores ASCII case in the text; the word itself must be given in lower case.
bool startsWithWord(const char* p, const char* last, std::string_view word) {
    if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char c : word) {
        const char lower = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (lower != c) return false;
        ++p;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalDigits decimalDigits(double x) {
#if defined(__cpp_lib_to_chars)
    // "d.ddddddddddddddddde-308" is at most 24 characters.
    std::array<char, 32> buffer{};
    // Scientific form puts one digit before the point, hence a precision of one less than the
    // digits wanted.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, kDecimalDigits - 1);
    DecimalDigits out;
    const char* p = buffer.data();
    std::size_t count = 0;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < kDecimalDigits) out.digits[count++] = *p;
    }
    if (p != result.ptr) {
        ++p;  // past 'e'
        bool negative = false;
        // from_chars refuses a leading '+', so the sign is taken off by hand.
        if (p != result.ptr && (*p == '+' || *p == '-')) negative = *p++ == '-';
        int exponent = 0;
        std::from_chars(p, result.ptr, exponent);
        out.exponent = negative ? -exponent : exponent;
    }
    return out;
#else
    return decimalDigitsByExpansion(x);
#endif
}

DecimalDigits decimalDigitsByExpansion(double x) {
    // |x| = mantissa × 2^binaryExponent exactly.
    const double magnitude = std::fabs(x);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // fabs has cleared the sign bit, so the shift leaves the exponent field alone.
    const int storedExponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = 0;
    if (storedExponent == 0) {
        // Subnormal numbers have no implicit leading bit and share the scale of the smallest
        // normal ones.
        binaryExponent = -1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        // 1075 is the exponent bias 1023 plus the 52 fraction bits: 1.0 is stored as 1023 and
        // becomes 2^52 × 2^-52.
        binaryExponent = storedExponent - 1075;
    }
    BigNumber n{static_cast<std::uint32_t>(mantissa % kLimbBase),
                static_cast<std::uint32_t>(mantissa / kLimbBase)};
    while (n.size() > 1 && n.back() == 0) n.pop_back();
    // |x| = n × 10^-fractionDigits: a negative power of two is a power of five over ten.
    int fractionDigits = 0;
    if (binaryExponent >= 0) {
        multiplyByPower(n, 2, binaryExponent, 30);
    } else {
        multiplyByPower(n, 5, -binaryExponent, 13);
        fractionDigits = -binaryExponent;
    }
    std::string all = decimalText(n);
    DecimalDigits out;
    // Must be taken before the text is cut or padded. For 1.0 the text is 10^52, 53 digits long,
    // with 52 fraction digits: 53 - 1 - 52 = 0.
    out.exponent = static_cast<int>(all.size()) - 1 - fractionDigits;
    if (all.size() > static_cast<std::size_t>(kDecimalDigits)) {
        const std::size_t cut = kDecimalDigits;
        const bool rest = all.find_first_not_of('0', cut + 1) != std::string::npos;
        const char first = all[cut];
        // Halves go to the even digit: a kept 4 followed by exactly 5 stays, a kept 5 becomes 6.
        // The expansion is exact, so a tie is a real one.
        const bool up = first > '5' || (first == '5' && (rest || (all[cut - 1] - '0') % 2 == 1));
        all.resize(cut);
        if (up) {
            std::size_t i = cut;
            while (i > 0 && all[i - 1] == '9') all[--i] = '0';
            // All kept digits were nines: 9.99… becomes 1.00… one power of ten higher, at the same
            // length.
            if (i == 0) {
                all.insert(all.begin(), '1');
                all.pop_back();
                ++out.exponent;
            } else {
                ++all[i - 1];
            }
        }
    }
    all.resize(kDecimalDigits, '0');
    for (std::size_t i = 0; i < all.size(); ++i) out.digits[i] = all[i];
    return out;
}

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return readDecimalByCLibrary(first, last, value);
#endif
}

// On failure value is left untouched, as from_chars does.
std::from_chars_result readDecimalByCLibrary(const char* first, const char* last, double& value) {
    // The longest prefix in from_chars' grammar, then the C library's correctly rounded
    // reading of exactly that prefix (the C locale: the browser build has no other).
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* body = p;
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
    } else if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z')))
                ++q;
            // An unclosed parenthesis is not part of the number: "nan(12" ends after "nan".
            if (q != last && *q == ')') p = q + 1;
        }
    } else {
        bool anyDigit = false;
        while (p != last && isDigit(*p)) {
            ++p;
            anyDigit = true;
        }
        if (p != last && *p == '.') {
            ++p;
            while (p != last && isDigit(*p)) {
                ++p;
                anyDigit = true;
            }
        }
        // "5." and ".5" pass, a lone "." or "-" does not.
        if (!anyDigit) return {first, std::errc::invalid_argument};
        if (p != last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            // An exponent counts only with a digit: "2e+" reads as 2 and ends before the 'e'.
            if (q != last && isDigit(*q)) {
                while (q != last && isDigit(*q)) ++q;
                p = q;
            }
        }
    }
    if (p == body) return {first, std::errc::invalid_argument};
    // The copy ends strtod's reading at the prefix; from "0x10" it sees only "0", not a
    // hexadecimal number.
    const std::string text(first, p);
    // strtod does not reset errno on success, so an old ERANGE would be mistaken for its own.
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // Out of range: beyond the largest double, or a non-zero number that rounds to zero.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc{}};
}

}  // namespace trafoc
