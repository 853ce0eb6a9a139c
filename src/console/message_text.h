#pragma once
// Texts the operator gave (arguments, file names) as one-line messages show them, and the one
// way a program of trafoc tells such a message: one line on standard error after its name.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace trafoc {

// How much of a text a message shows.
enum class Quoted {
    Whole,  // every byte, a control byte as \xHH
    Short,  // the first 60 bytes ("..." after them), a control byte as '?'
};

// Whether text[at] begins a control character: a byte below 32, DEL, or a C1 control in UTF-8
// (0xc2 0x80 to 0xc2 0x9f, which a terminal takes as ESC and a letter). Its length in bytes, 0
// when it is not one.
inline std::size_t controlLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 32 || byte == 127) return 1;
    if (byte == 0xc2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

// In single quotes, so that a message stays one line whatever was given.
inline std::string inQuotes(std::string_view text, Quoted shown = Quoted::Whole) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kLongestShort = 60;
    const bool cut = shown == Quoted::Short && text.size() > kLongestShort;
    const std::string_view part = cut ? text.substr(0, kLongestShort) : text;
    std::string line = "'";
    for (std::size_t at = 0; at < part.size();) {
        const std::size_t control = controlLength(part, at);
        if (control == 0) {
            line += part[at++];
        } else if (shown == Quoted::Short) {
            line += '?';
            at += control;
        } else {
            for (std::size_t i = 0; i < control; ++i, ++at) {
                const auto byte = static_cast<unsigned char>(part[at]);
                line += "\\x";
                line += kHex[byte >> 4];
                line += kHex[byte & 15];
            }
        }
    }
    if (cut) line += "...";
    return line + "'";
}

// A message with every control character shown as '?', so that nothing in it (a file name, a
// field name, a helper's reason) can move the cursor or change the terminal.
inline std::string withoutControls(std::string_view text) {
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t control = controlLength(text, at);
        if (control == 0) {
            line += text[at++];
        } else {
            line += '?';
            at += control;
        }
    }
    return line;
}

// A message from elsewhere (a parser's) as one line: control bytes become blanks, none is left
// at the end.
inline std::string oneLine(std::string_view text) {
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t control = controlLength(text, at);
        line += control == 0 ? text[at] : ' ';
        at += std::max<std::size_t>(control, 1);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// "program: message" and a line end on standard error.
// Every control character of the message is shown as '?'.
inline void complain(std::string_view program, std::string_view message) {
    const std::string shown = withoutControls(message);
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(shown.size()), shown.data());
}

}  // namespace trafoc
