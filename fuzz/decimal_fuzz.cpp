// The exact decimal conversions against the standard library's own. An input's first 8 bytes
// are a double's bits: its 18 digits must be those of std::to_chars. The rest is text typed as
// a number: the C library reading must end where std::from_chars ends, fail as it fails, and
// give the same double. Any difference stops the fuzzer with the input.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/decimal_conversion.h"

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "decimal conversion: %s\n", what);
    std::abort();
}

void checkDigits(double x) {
    if (x == 0 || !std::isfinite(x)) return;
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                   std::chars_format::scientific, trafoc::kDecimalDigits - 1)
                         .ptr;
    const trafoc::DecimalDigits d = trafoc::decimalDigitsByExpansion(x);
    std::string own(1, d.digits[0]);
    own += '.';
    own.append(d.digits.data() + 1, trafoc::kDecimalDigits - 1);
    own += d.exponent < 0 ? "e-" : "e+";
    const int e = std::abs(d.exponent);
    if (e < 10) own += '0';
    own += std::to_string(e);
    if (own != std::string(buffer, end)) fail("digits differ from std::to_chars");
}

void checkReading(const char* text, std::size_t size) {
    double expected = 7;
    double own = 7;
    const auto library = std::from_chars(text, text + size, expected, std::chars_format::general);
    const auto mine = trafoc::readDecimalByCLibrary(text, text + size, own);
    if (library.ec != mine.ec) fail("a different error than std::from_chars");
    if (library.ptr != mine.ptr) fail("read to a different end than std::from_chars");
    if (library.ec != std::errc{}) return;
    if (std::isnan(expected) != std::isnan(own)) fail("a NaN where std::from_chars has none");
    if (!std::isnan(expected) && std::memcmp(&expected, &own, sizeof own) != 0)
        fail("a different double than std::from_chars");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        checkDigits(x);
        data += sizeof x;
        size -= sizeof x;
    }
    checkReading(reinterpret_cast<const char*>(data), size);
    return 0;
}
