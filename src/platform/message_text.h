#pragma once
// Texts the operator gave (arguments, file names) as one-line messages show them, and the one
// way a program of trafoc tells such a message: one line on standard error after its name.

#include <cstdio>
#include <string>
#include <string_view>

namespace trafoc {

// Said after a helper (trafoc-window, trafoc-render) that is not found: where it comes from.
inline constexpr std::string_view kMissingHelperHint =
    "; install the package trafoc-desktop, or build the helpers where SDL2 and cairo are "
    "installed (make run, make package)";

// How much of a text a message shows.
enum class Quoted {
    Whole,  // every byte, a control byte as \xHH
    Short,  // the first 60 bytes ("..." after them), a control byte as '?'
};

// In single quotes, so that a message stays one line whatever was given.
inline std::string inQuotes(std::string_view text, Quoted shown = Quoted::Whole) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kLongestShort = 60;
    const bool cut = shown == Quoted::Short && text.size() > kLongestShort;
    std::string line = "'";
    for (const char c : cut ? text.substr(0, kLongestShort) : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) {
            line += c;
        } else if (shown == Quoted::Short) {
            line += '?';
        } else {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 15];
        }
    }
    if (cut) line += "...";
    return line + "'";
}

// A message from elsewhere (a parser's) as one line: control bytes become blanks, none is left
// at the end.
inline std::string oneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 32 || byte == 127 ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// "program: message" and a line end on standard error.
inline void complain(std::string_view program, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace trafoc
