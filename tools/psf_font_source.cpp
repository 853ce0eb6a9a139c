// Build step: turns the 8 x 16 console font (a PSF1 file with 512 glyphs and a table of the
// Unicode characters each glyph shows, gzip-compressed or not) into a C++ source file, so that
// the screen renderer needs no font file at run time.
//
//   psf_font_source FONT.psf.gz OUTPUT.cpp
//
// The output holds every glyph (16 bytes, one per pixel row, the leftmost pixel in the high
// bit) and the characters of the table, sorted by code point. It is written under a temporary
// name and renamed, so that an interrupted build leaves no half-written source behind.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kMagic0 = 0x36;
constexpr unsigned char kMagic1 = 0x04;
constexpr unsigned kMode512 = 0x01;
constexpr unsigned kModeHasTable = 0x02;
constexpr unsigned kModeHasSequences = 0x04;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kGlyphHeight = 16;
constexpr std::uint16_t kSequenceStart = 0xFFFE;
constexpr std::uint16_t kGlyphEnd = 0xFFFF;

bool readAll(const char* path, std::vector<unsigned char>& data) {
    gzFile file = gzopen(path, "rb");  // reads plain files as they are
    if (file == nullptr) return false;
    unsigned char buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "psf_font_source: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: psf_font_source FONT.psf[.gz] OUTPUT.cpp");
    const std::string fontPath = argv[1];
    const std::filesystem::path outputPath = argv[2];

    std::vector<unsigned char> data;
    if (!readAll(fontPath.c_str(), data)) return fail("cannot read " + fontPath);
    if (data.size() < kHeaderSize || data[0] != kMagic0 || data[1] != kMagic1)
        return fail(fontPath + " is not a PSF1 font");
    const unsigned mode = data[2];
    const std::size_t height = data[3];
    if (height != kGlyphHeight) return fail(fontPath + " is not a font of 16 pixel rows");
    const std::size_t glyphs = (mode & kMode512) ? 512 : 256;
    if ((mode & (kModeHasTable | kModeHasSequences)) == 0)
        return fail(fontPath + " has no table of Unicode characters");
    const std::size_t tableStart = kHeaderSize + glyphs * height;
    if (data.size() < tableStart) return fail(fontPath + " is cut short");

    // Code point -> glyph; the first glyph that names a character keeps it.
    std::map<std::uint32_t, std::size_t> characters;
    std::size_t glyph = 0;
    bool inSequence = false;
    for (std::size_t at = tableStart; at + 1 < data.size() && glyph < glyphs; at += 2) {
        const auto value = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
        if (value == kGlyphEnd) {
            ++glyph;
            inSequence = false;
        } else if (value == kSequenceStart) {
            inSequence = true;  // combining sequences are not single characters
        } else if (!inSequence) {
            characters.emplace(value, glyph);
        }
    }
    if (glyph != glyphs) return fail(fontPath + ": its character table is cut short");

    std::string out;
    out += "// Generated at build time from " +
           std::filesystem::path(fontPath).filename().string() +
           " by psf_font_source. Do not edit.\n";
    out += "#include <iterator>\n\n#include \"render/font_glyphs.h\"\n\nnamespace trafoc {\n\n";
    out += "const std::uint8_t kFontGlyphs[][kGlyphRows] = {\n";
    char number[16];
    for (std::size_t g = 0; g < glyphs; ++g) {
        out += "    {";
        for (std::size_t row = 0; row < height; ++row) {
            std::snprintf(number, sizeof number, "0x%02X", data[kHeaderSize + g * height + row]);
            out += number;
            if (row + 1 < height) out += ", ";
        }
        out += "},\n";
    }
    out += "};\nconst std::size_t kFontGlyphCount = std::size(kFontGlyphs);\n\n";
    out += "const FontCharacter kFontCharacters[] = {\n";
    for (const auto& [codePoint, index] : characters) {
        std::snprintf(number, sizeof number, "0x%04X", codePoint);
        out += "    {" + std::string(number) + ", " + std::to_string(index) + "},\n";
    }
    out += "};\nconst std::size_t kFontCharacterCount = std::size(kFontCharacters);\n\n";
    out += "}  // namespace trafoc\n";

    auto writeAtomically = [](const std::filesystem::path& path, const std::string& text) {
        const std::filesystem::path temporary = path.string() + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << text;
            file.close();
            if (!file) return false;
        }
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        return !error;
    };
    if (!writeAtomically(outputPath, out)) return fail("cannot write " + outputPath.string());
    return 0;
}
