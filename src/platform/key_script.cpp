#include "platform/key_script.h"

#include <string>

namespace trafoc {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

KeyScriptError errorAt(std::size_t offset, std::string_view what) {
    return KeyScriptError{std::string(what) + " at character " + std::to_string(offset + 1)};
}

}  // namespace

std::variant<std::vector<int>, KeyScriptError> parseKeyScript(std::string_view script) {
    std::vector<int> keys;
    keys.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto byte = static_cast<unsigned char>(script[i]);
        if (byte == '\r' || byte == '\n') {
            keys.push_back(kKeyReturn);
            continue;
        }
        if (byte != '\\') {
            keys.push_back(byte);
            continue;
        }
        if (i + 1 == script.size()) return errorAt(i, "a lone backslash");
        const char escape = script[++i];
        switch (escape) {
            case 'r':
                keys.push_back(kKeyReturn);
                break;
            case 'e':
                keys.push_back(kKeyEscape);
                break;
            case 'b':
                keys.push_back(kKeyBackspace);
                break;
            case '\\':
                keys.push_back('\\');
                break;
            case 'x': {
                const int high = i + 1 < script.size() ? hexValue(script[i + 1]) : -1;
                const int low = i + 2 < script.size() ? hexValue(script[i + 2]) : -1;
                if (high < 0 || low < 0) return errorAt(i - 1, "\\x needs two hex digits");
                keys.push_back(high * 16 + low);
                i += 2;
                break;
            }
            default: {
                std::string what = "unknown escape \\";
                if (static_cast<unsigned char>(escape) >= 32 && escape != 127) {
                    what += escape;
                } else {
                    what += "(byte " + std::to_string(static_cast<unsigned char>(escape)) + ")";
                }
                return errorAt(i - 1, what);
            }
        }
    }
    return keys;
}

int ScriptedKeyboard::nextKey() {
    if (next_ == keys_.size()) throw EndOfKeys();
    return keys_[next_++];
}

}  // namespace trafoc
