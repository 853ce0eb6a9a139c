/*
 * Finds a character's pixel rows by binary search in the font's character table, falling back to
 * other glyphs when the font lacks it. Screen cells skip the search through a table of 256
 * pointers, filled by that same search on the first call. The pointers lead into the font's own
 * tables, so callers must not free them.
 */
#include "render/font_glyphs.h"

#include <algorithm>
#include <array>

namespace trafoc {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kQuestionMark = '?';

const std::uint8_t* findGlyph(char32_t codePoint) {
    const FontCharacter* const first = kFontCharacters;
    const FontCharacter* const last = kFontCharacters + kFontCharacterCount;
    const FontCharacter* found = std::lower_bound(
        first, last, codePoint,
        [](const FontCharacter& entry, char32_t wanted) { return entry.codePoint < wanted; });
    // lower_bound may stop at the next higher character, so the code is compared; the test for
    // last must come first.
    if (found == last || found->codePoint != codePoint) return nullptr;
    return kFontGlyphs[found->glyph];
}

}  // namespace

// Never returns null, as glyph 0 is the last resort.
const std::uint8_t* glyphForCharacter(char32_t codePoint) {
    if (const std::uint8_t* glyph = findGlyph(codePoint)) return glyph;
    if (const std::uint8_t* replacement = findGlyph(kReplacementCharacter)) return replacement;
    if (const std::uint8_t* question = findGlyph(kQuestionMark)) return question;
    return kFontGlyphs[0];
}

const std::uint8_t* glyphForCell(char ch) {
    static const std::array<const std::uint8_t*, 256> byByte = [] {
        std::array<const std::uint8_t*, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (byte == 0) {
                table[byte] = glyphForCharacter(' ');
            } else if (byte >= ' ' && byte < 127) {
                table[byte] = glyphForCharacter(byte);
            } else {
                table[byte] = glyphForCharacter(kReplacementCharacter);
            }
        }
        return table;
    }();
    // Without the cast, a signed char from 0x80 up would give an index outside the table.
    return byByte[static_cast<unsigned char>(ch)];
}

}  // namespace trafoc
