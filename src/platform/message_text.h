#pragma once
// Texts the operator gave (arguments, file names) as one-line messages show them.

#include <string>
#include <string_view>

namespace trafoc {

// In single quotes, every control byte as \xHH, so that a message stays one line whatever was
// given.
inline std::string inQuotes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown + "'";
}

}  // namespace trafoc
