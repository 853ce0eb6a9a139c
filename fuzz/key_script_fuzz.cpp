// The key-script reader against a plain reference decoding. The first two bytes of an input
// choose the sizes of the pieces in which the rest (the script) is handed to the reader; the
// reader must give exactly the keys of the reference, in order, and fail exactly where it fails
// and with the same message. Any difference stops the fuzzer with the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/key_script.h"

namespace {

using trafoc::ByteSource;

// The reference: the whole script at once, one case per escape, as the README tables them.
struct Reference {
    std::vector<int> keys;
    std::optional<std::string> error;  // the message, as "--keys-file: ... at character N"
};

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Reference decodeWhole(const std::string& script) {
    Reference out;
    auto fail = [&](const std::string& what, std::size_t at) {
        out.error = "--keys-file: " + what + " at character " + std::to_string(at + 1);
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto c = static_cast<unsigned char>(script[i]);
        if (c == '\r' || c == '\n') {
            out.keys.push_back(13);
        } else if (c != '\\') {
            out.keys.push_back(c);
        } else if (i + 1 == script.size()) {
            fail("a lone backslash", i);
            return out;
        } else {
            const auto e = static_cast<unsigned char>(script[i + 1]);
            if (e == 'r') {
                out.keys.push_back(13);
            } else if (e == 'e') {
                out.keys.push_back(27);
            } else if (e == 'b') {
                out.keys.push_back(8);
            } else if (e == '\\') {
                out.keys.push_back('\\');
            } else if (e == 'x') {
                const int high = i + 2 < script.size()
                                     ? hexDigit(static_cast<unsigned char>(script[i + 2]))
                                     : -1;
                const int low = i + 3 < script.size()
                                    ? hexDigit(static_cast<unsigned char>(script[i + 3]))
                                    : -1;
                if (high < 0 || low < 0) {
                    fail("\\x needs two hex digits", i);
                    return out;
                }
                out.keys.push_back(high * 16 + low);
                i += 2;
            } else {
                std::string name = e >= 32 && e != 127 ? std::string(1, static_cast<char>(e))
                                                       : "(byte " + std::to_string(e) + ")";
                fail("unknown escape \\" + name, i);
                return out;
            }
            ++i;
        }
    }
    return out;
}

// Hands the script out in pieces whose sizes cycle through two chosen lengths (1 to 256),
// with an empty piece never given before the end.
class PieceSource : public ByteSource {
  public:
    PieceSource(std::string text, std::size_t first, std::size_t second)
        : text_(std::move(text)), sizes_{first, second} {}
    std::span<const char> next() override {
        const std::size_t size = std::min(sizes_[turn_++ % 2], text_.size() - at_);
        const std::span<const char> piece(text_.data() + at_, size);
        at_ += size;
        return piece;
    }

  private:
    std::string text_;
    std::size_t sizes_[2];
    std::size_t turn_ = 0;
    std::size_t at_ = 0;
};

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "key_script_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t first = std::size_t{data[0]} + 1;
    const std::size_t second = std::size_t{data[1]} + 1;
    const std::string script(reinterpret_cast<const char*>(data) + 2, size - 2);
    const Reference expected = decodeWhole(script);

    trafoc::KeyScriptReader reader(std::make_unique<PieceSource>(script, first, second),
                                   "--keys-file");
    std::size_t count = 0;
    try {
        while (const auto key = reader.next()) {
            if (count >= expected.keys.size())
                finding("a key beyond the reference", std::to_string(*key));
            if (*key != expected.keys[count])
                finding("a different key", "key " + std::to_string(count) + ": " +
                                               std::to_string(*key) + " instead of " +
                                               std::to_string(expected.keys[count]));
            ++count;
        }
    } catch (const trafoc::KeyScriptFailure& failure) {
        if (!expected.error) finding("an error the reference does not give", failure.what());
        if (*expected.error != failure.what())
            finding("a different error", std::string(failure.what()) + " / " + *expected.error);
        if (count != expected.keys.size()) finding("the error came at another key", "");
        return 0;
    }
    if (expected.error) finding("no error where the reference gives one", *expected.error);
    if (count != expected.keys.size()) finding("fewer keys than the reference", "");
    // The whole script at once gives the same too.
    const auto whole = trafoc::parseKeyScript(script);
    if (const auto* keys = std::get_if<std::vector<int>>(&whole); keys && *keys != expected.keys)
        finding("parseKeyScript differs from the reference", "");
    return 0;
}
