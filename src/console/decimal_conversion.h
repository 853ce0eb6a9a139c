#pragma once
// Exact conversions between doubles and decimal text that give the same digits with every
// standard library the program is built with (the browser build's library has no
// floating-point std::to_chars or std::from_chars): a double taken to a number of significant
// decimal digits from its exact binary value, and decimal text read into the nearest double.

#include <array>
#include <charconv>
#include <string_view>

namespace trafoc {

// Significant digits a value is taken to by decimalDigits.
inline constexpr int kDecimalDigits = 18;

// |x| as exactly kDecimalDigits significant decimal digits and its scientific exponent:
// |x| = d0.d1d2...d17 × 10^exponent, rounded to nearest from the exact value of x, a tie to
// the even last digit (as std::to_chars with a precision rounds). x must be finite, not zero.
// Where the standard library has a floating-point std::to_chars it gives the digits.
struct DecimalDigits {
    std::array<char, kDecimalDigits> digits{};
    int exponent = 0;
};
DecimalDigits decimalDigits(double x);

// The same digits from the exact binary value by integer arithmetic, for a standard library
// without a floating-point std::to_chars (decimalDigits uses it there).
DecimalDigits decimalDigitsByExpansion(double x);

// std::from_chars for a double in the general format (optional '-', digits with an optional
// point, an optional exponent; "inf", "infinity", "nan"), correctly rounded, the same result
// and errors: nothing read (invalid_argument), or a value beyond the range of a double
// (result_out_of_range, `value` untouched).
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

// The same through the C library's strtod, for a standard library without a floating-point
// std::from_chars (readDecimal uses it there). Needs the C locale.
std::from_chars_result readDecimalByCLibrary(const char* first, const char* last, double& value);

}  // namespace trafoc
