#pragma once
// Printer streams for the render tests: the saved reports under data/ and small handmade ones.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/fx80_interpreter.h"

namespace trafoc::test {

// The report of the worked design (220 V, one secondary of 12 V 1 A, core 12 005), printed on
// 5 March 1992 at 09:05:07, and one with seven secondaries, as the dialogue wrote them.
std::string workedReport();
std::string sevenSecondariesReport();

inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Every page the stream gives, in order.
std::vector<Page> pagesOf(std::string_view stream, int maxPages = kDefaultMaxPages);

}  // namespace trafoc::test
