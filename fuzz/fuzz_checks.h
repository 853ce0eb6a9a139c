#pragma once
// The checks the fuzzers of the subcommands share. They look for what is wrong (a figure that is
// not finite where a figure stands), not for words that may be right: a JSON null stands for a
// value that is not there ("suggested": null), and a type code or an argument of the input may
// hold any word ("A-1nan", "8null", "inf").

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/message_text.h"

namespace trafoc::fuzz {

namespace detail {

inline bool isBefore(char c) {  // may stand just before a figure
    return c == ' ' || c == '\t' || c == '\n' || c == '(' || c == '[' || c == '=' || c == ':' ||
           c == ',' || c == '"' || c == '\'' || c == '>' || c == ';';
}
inline bool isAfter(char c) {  // may stand just after a figure
    return c == ' ' || c == '\t' || c == '\n' || c == ')' || c == ']' || c == ',' || c == '"' ||
           c == '\'' || c == '%' || c == '<' || c == ';' || c == '}' || c == '\r';
}

}  // namespace detail

// The text with every occurrence of the given texts (what the input itself said) blanked out,
// so that a word in them is not taken for a figure.
inline std::string withoutGiven(std::string_view text, std::vector<std::string> given) {
    // The longest first: a shorter text inside a longer one would leave the rest of it.
    std::sort(given.begin(), given.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string out(text);
    for (const std::string& word : given) {
        if (word.empty()) continue;
        for (std::size_t at = out.find(word); at != std::string::npos;
             at = out.find(word, at + word.size()))
            out.replace(at, word.size(), std::string(word.size(), ' '));
    }
    return out;
}

// Aborts when the text holds a figure that is not finite as the answers write one: "inf",
// "-inf", "+inf" or "nan" (any case) standing where a figure stands, between blanks, brackets,
// separators, quotes or a unit's '%'. The given texts (arguments, type codes) are left out first.
inline void requireFiniteText(std::string_view original,
                              const std::vector<std::string>& given = {}) {
    const std::string text = withoutGiven(original, given);
    auto lower = [&](std::size_t i) {
        const char c = text[i];
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::string_view word : {"inf", "nan"}) {
        for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
            bool same = true;
            for (std::size_t i = 0; i < word.size() && same; ++i) same = lower(at + i) == word[i];
            if (!same) continue;
            std::size_t start = at;
            if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
            const std::size_t end = at + word.size();
            const bool before = start == 0 || detail::isBefore(text[start - 1]);
            const bool after = end == text.size() || detail::isAfter(text[end]);
            if (before && after) std::abort();
        }
    }
}

// The type codes of a set of tables: texts of the input, which may hold any word.
template <typename Tables>
std::vector<std::string> typeCodes(const Tables& tables) {
    std::vector<std::string> codes;
    for (int r = 1; r <= tables.coreCount(); ++r) codes.emplace_back(tables.core(r).typeCode);
    return codes;
}

// Aborts when a number held by the JSON document is not finite: the writer would write it as
// null, which is no figure. Checked on the document before it is written.
template <typename Json>
void requireFiniteJson(const Json& value) {
    if (value.is_number_float()) {
        if (!std::isfinite(value.template get<double>())) std::abort();
        return;
    }
    if (value.is_structured())
        for (const auto& item : value) requireFiniteJson(item);
}

// Aborts unless a refusal says something and holds no control character, so that nothing of
// the input reaches the terminal as one.
inline void requirePlainMessage(const std::string& message) {
    if (message.empty()) std::abort();
    for (std::size_t at = 0; at < message.size(); ++at)
        if (controlLength(message, at) != 0) std::abort();
}

}  // namespace trafoc::fuzz
