#pragma once
// The 8 x 16 glyphs the screens are drawn with, from the console font turned into a source file
// at build time, and the characters they show.

#include <cstddef>
#include <cstdint>

namespace trafoc {

// Pixel rows of one glyph; each row is a byte, its leftmost pixel in the high bit.
inline constexpr std::size_t kGlyphRows = 16;

struct FontCharacter {
    char32_t codePoint;
    std::uint16_t glyph;
};

// The generated tables: every glyph of the font, and the characters it shows, sorted by code
// point.
extern const std::uint8_t kFontGlyphs[][kGlyphRows];
extern const std::size_t kFontGlyphCount;
extern const FontCharacter kFontCharacters[];
extern const std::size_t kFontCharacterCount;

// The glyph that shows a character; the replacement character's glyph when the font has none.
const std::uint8_t* glyphForCharacter(char32_t codePoint);

// The glyph of a screen cell's character: printable ASCII as itself, a blank for an empty
// cell, and the replacement character's glyph for any other byte (a control or non-ASCII key
// echoed by an entry), as the text dump shows it.
const std::uint8_t* glyphForCell(char ch);

}  // namespace trafoc
