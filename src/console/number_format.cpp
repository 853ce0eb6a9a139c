// The two number formats every screen and the printed report use, and the reading of a typed
// numeric entry.
//
// Both formats work on the decimal digits of the value, never on binary rounding: the value is
// first taken to 18 significant decimal digits (correctly rounded), and every later rounding is
// half up on that digit string. This is what makes 99.96 in "##.#" come out as "%100.0" and the
// single-precision 2.8 in free format as " 2.799999952316284 ".
//
// Everything here is locale-independent (std::to_chars / std::from_chars, or their exact
// equivalents where the library lacks them): the terminal front-end may switch the C locale to
// one whose decimal separator is a comma, and neither the screens nor the entries may change
// with it.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "console/console.h"
#include "console/decimal_conversion.h"

namespace trafoc {
namespace {

// Significant digits every value is first taken to, and the digits the free format keeps.
constexpr int kFirstDigits = kDecimalDigits;
constexpr int kFreeDigits = 16;

// Adds one to a string of decimal digits; a carry out of the first digit grows the string.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The spelling of a value that has no digits. Such a value is never meant to reach a screen;
// when one does, it shows plainly instead of being passed off as a number.
std::string_view nonFiniteBody(double x) { return std::isnan(x) ? "nan" : "inf"; }

// The position and shape of the numeric field in a picture: a run of '#' with at most one '.'
// (the point may stand before, inside or right after the run).
struct NumericField {
    std::size_t begin = std::string_view::npos;
    std::size_t end = std::string_view::npos;
    int integerPlaces = 0;   // '#' before the point, or all of them without a point
    int fractionPlaces = 0;  // '#' after the point
    bool hasPoint = false;
};

NumericField findNumericField(std::string_view picture) {
    NumericField field;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] == '#') {
            start = i;
            break;
        }
        if (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#') {
            start = i;
            break;
        }
    }
    if (start == std::string_view::npos) return field;
    field.begin = start;
    std::size_t i = start;
    for (; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '#') {
            (field.hasPoint ? field.fractionPlaces : field.integerPlaces) += 1;
        } else if (c == '.' && !field.hasPoint) {
            field.hasPoint = true;
        } else {
            break;
        }
    }
    field.end = i;
    return field;
}

// The text of a numeric field for a finite value.
std::string formatField(const NumericField& field, double value) {
    const int places = field.fractionPlaces;
    // `scaled` holds the digits of |value| × 10^F, cut after the F-th decimal, and the first
    // digit dropped decides whether it is raised by one (half up on the decimal digits).
    std::string scaled(1, '0');
    if (value != 0) {
        const DecimalDigits d = decimalDigits(value);
        const int kept = d.exponent + places + 1;  // digits with weight 10^-F or more
        if (kept > 0) {
            const int fromDigits = std::min(kept, kFirstDigits);
            scaled.assign(d.digits.data(), static_cast<std::size_t>(fromDigits));
            scaled.append(static_cast<std::size_t>(kept - fromDigits), '0');
        }
        if (kept >= 0 && kept < kFirstDigits && d.digits[static_cast<std::size_t>(kept)] >= '5') {
            incrementDigits(scaled);
        }
    }
    if (scaled.size() < static_cast<std::size_t>(places) + 1) {
        scaled.insert(0, static_cast<std::size_t>(places) + 1 - scaled.size(), '0');
    }
    const std::size_t split = scaled.size() - static_cast<std::size_t>(places);
    std::string integerDigits = scaled.substr(0, split);
    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    if (integerDigits.empty() && field.integerPlaces >= 1) integerDigits.push_back('0');

    // The sign follows the value itself (a value of -0.04 in "##.#" shows as "-0.0", the
    // minus telling that it lies below zero); a zero, also a negative zero, has none.
    if (value < 0) integerDigits.insert(integerDigits.begin(), '-');

    std::string out;
    const int needed = static_cast<int>(integerDigits.size());
    if (needed > field.integerPlaces) {
        out += '%';
    } else {
        out.append(static_cast<std::size_t>(field.integerPlaces - needed), ' ');
    }
    out += integerDigits;
    if (field.hasPoint) {
        out += '.';
        out.append(scaled, split, std::string::npos);
    }
    return out;
}

// A value without digits fills the whole width of the field, right-aligned, and takes the
// overflow mark when it does not fit.
std::string formatNonFiniteField(const NumericField& field, double value) {
    std::string body;
    if (!std::isnan(value) && value < 0) body += '-';
    body += nonFiniteBody(value);
    const int width = field.integerPlaces + (field.hasPoint ? 1 : 0) + field.fractionPlaces;
    const int length = static_cast<int>(body.size());
    if (length > width) return "%" + body;
    return std::string(static_cast<std::size_t>(width - length), ' ') + body;
}

}  // namespace

std::string formatFree(double x) {
    if (x == 0) return " 0 ";
    std::string out(1, x < 0 ? '-' : ' ');
    if (!std::isfinite(x)) {
        out += nonFiniteBody(x);
        out += ' ';
        return out;
    }

    const DecimalDigits d = decimalDigits(x);
    std::string digits(d.digits.data(), kFreeDigits);
    int e = d.exponent + 1;  // |x| = 0.d1...dn × 10^e
    if (d.digits[kFreeDigits] >= '5') {
        incrementDigits(digits);
        if (digits.size() > static_cast<std::size_t>(kFreeDigits)) {
            digits.pop_back();  // 9999...9 became 1000...0: one more place before the point
            ++e;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int n = static_cast<int>(digits.size());

    if (e >= n && e <= kFreeDigits) {
        out += digits;
        out.append(static_cast<std::size_t>(e - n), '0');
    } else if (e > 0 && e < n) {
        out.append(digits, 0, static_cast<std::size_t>(e));
        out += '.';
        out.append(digits, static_cast<std::size_t>(e), std::string::npos);
    } else if (e <= 0 && n - e <= kFreeDigits) {
        out += '.';
        out.append(static_cast<std::size_t>(-e), '0');
        out += digits;
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += e - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(e - 1));
    }
    out += ' ';
    return out;
}

std::string formatPicture(std::string_view picture, double value) {
    const NumericField field = findNumericField(picture);
    if (field.begin == std::string_view::npos) {
        // A picture without a field still shows the value, after its literals.
        return std::string(picture) + formatFree(value);
    }
    std::string out(picture.substr(0, field.begin));
    out += std::isfinite(value) ? formatField(field, value) : formatNonFiniteField(field, value);
    out += picture.substr(field.end);
    return out;
}

std::string formatPicture(std::string_view picture, std::string_view text) {
    const std::size_t at = picture.find('&');
    if (at == std::string_view::npos) {
        // A picture without a string field still shows the text, after its literals.
        return std::string(picture) + std::string(text);
    }
    std::string out(picture.substr(0, at));
    out += text;
    out += picture.substr(at + 1);
    return out;
}

double parseEntry(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

    // The accepted part is copied into a plain "digits.digitsE-digits" form for from_chars.
    std::string number;
    bool anyDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            anyDigit = true;
        } else if ((c == '.' || c == ',') && !point) {
            // A decimal comma, as Czech writes it, is a decimal point.
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j++] == '-';
        }
        const std::size_t digitsFrom = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // An exponent letter without digits ends the number before the letter.
        if (j > digitsFrom) {
            number += 'e';
            if (negativeExponent) number += '-';
            number.append(text.substr(digitsFrom, j - digitsFrom));
        }
    }

    double value = 0;
    const auto result = readDecimal(number.data(), number.data() + number.size(), value);
    // Beyond the range of a double (too large, or too small even for a subnormal) the entry
    // reads as 0, so that every question refuses it like an empty line.
    if (result.ec != std::errc{} || !std::isfinite(value) || value == 0) return 0;
    return negative ? -value : value;
}

}  // namespace trafoc
