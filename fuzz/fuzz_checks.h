#pragma once
// The checks the fuzzers of the subcommands share.

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace trafoc::fuzz {

// Aborts when the text holds a number that is not finite as a printer writes one ("inf",
// "nan", standing as a word) or as JSON writes it ("null").
inline void requireFiniteOutput(std::string_view text) {
    auto letter = [&](std::size_t i) {
        return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
    };
    for (std::string_view word : {"inf", "nan", "null"}) {
        for (std::size_t at = text.find(word); at != std::string_view::npos;
             at = text.find(word, at + 1)) {
            const bool alone = (at == 0 || !letter(at - 1)) && !letter(at + word.size());
            if (alone) std::abort();
        }
    }
}

}  // namespace trafoc::fuzz
