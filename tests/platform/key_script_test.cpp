#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace trafoc {
namespace {

struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<int> keys;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class KeyScriptParses : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptParses, GivesTheKeys) {
    const auto parsed = parseKeyScript(GetParam().script);
    ASSERT_TRUE(std::holds_alternative<std::vector<int>>(parsed))
        << std::get<KeyScriptError>(parsed).message;
    EXPECT_EQ(std::get<std::vector<int>>(parsed), GetParam().keys);
}

const std::vector<ScriptCase>& scriptCases() {
    static const std::vector<ScriptCase> cases = {
        ScriptCase{"Empty", "", {}},
        ScriptCase{"PlainBytes", "a5.", {'a', '5', '.'}},
        ScriptCase{"Return", "1\\r", {'1', 13}},
        ScriptCase{"Escape", "\\e", {27}},
        ScriptCase{"Backspace", "12\\b", {'1', '2', 8}},
        ScriptCase{"Backslash", "\\\\r", {'\\', 'r'}},
        ScriptCase{"HexLower", "\\x0d\\x7f", {13, 127}},
        ScriptCase{"HexUpperAndHighByte", "\\xFF\\xAb", {255, 171}},
        ScriptCase{"HexZeroIsAKeyWithoutCharacter", "\\x00", {0}},
        ScriptCase{"HexTakesOnlyTwoDigits", "\\x414", {'A', '4'}},
        ScriptCase{"RawCarriageReturn", "a\rb", {'a', 13, 'b'}},
        ScriptCase{"RawLineFeed", "a\nb", {'a', 13, 'b'}},
        ScriptCase{"CrLfIsTwoReturns", "\r\n", {13, 13}},
        ScriptCase{"RawHighByte", std::string("\xe9", 1), {0xe9}},
        ScriptCase{"EscapesSideBySide", "\\r\\r\\e\\b", {13, 13, 27, 8}}};
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyScriptParses, ::testing::ValuesIn(scriptCases()),
                         [](const auto& test) { return std::string(test.param.name); });

struct ErrorCase {
    const char* name;
    std::string script;
    std::string message;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class KeyScriptRefuses : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KeyScriptRefuses, NamesTheFaultAndItsPlace) {
    const auto parsed = parseKeyScript(GetParam().script);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed));
    EXPECT_EQ(std::get<KeyScriptError>(parsed).message, GetParam().message);
}

const std::vector<ErrorCase>& errorCases() {
    static const std::vector<ErrorCase> cases = {
        ErrorCase{"LoneBackslashAtEnd", "ab\\", "a lone backslash at character 3"},
        ErrorCase{"UnknownLetter", "\\q", "unknown escape \\q at character 1"},
        ErrorCase{"NewlineIsNoEscape", "1\\n", "unknown escape \\n at character 2"},
        ErrorCase{"ControlByteAfterBackslash", "\\\x01",
                  "unknown escape \\(byte 1) at character 1"},
        ErrorCase{"HexWithoutDigits", "\\x", "\\x needs two hex digits at character 1"},
        ErrorCase{"HexWithOneDigit", "a\\x4", "\\x needs two hex digits at character 2"},
        ErrorCase{"HexWithNonHexDigit", "\\x4g", "\\x needs two hex digits at character 1"}};
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyScriptRefuses, ::testing::ValuesIn(errorCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ScriptedKeyboard, GivesTheKeysInOrderThenEndOfKeys) {
    ScriptedKeyboard keyboard(KeyScriptReader(std::make_unique<TextByteSource>("1\\r"), "--keys"));
    EXPECT_EQ(keyboard.nextKey(), '1');
    EXPECT_EQ(keyboard.nextKey(), kKeyReturn);
    EXPECT_THROW(keyboard.nextKey(), EndOfKeys);
    EXPECT_THROW(keyboard.nextKey(), EndOfKeys);
}

// All keys of a script read as a stream handed out in pieces of `piece` bytes; a wrong script
// gives its message instead.
std::variant<std::vector<int>, std::string> readInPieces(const std::string& script,
                                                         std::size_t piece) {
    KeyScriptReader reader(std::make_unique<TextByteSource>(script, piece), "--keys-file");
    std::vector<int> keys;
    try {
        while (const auto key = reader.next()) keys.push_back(*key);
    } catch (const KeyScriptFailure& failure) {
        return std::string(failure.what());
    }
    return keys;
}

// Read as a stream, a byte at a time or in pieces that split the escapes, every script gives
// the keys it gives as a whole, and every wrong one fails with the same place, naming the
// script.
TEST(KeyScriptReader, GivesTheSameKeysWhateverThePieces) {
    for (const std::size_t piece : {1u, 2u, 3u, 0u}) {
        for (const ScriptCase& c : scriptCases()) {
            const auto read = readInPieces(c.script, piece);
            ASSERT_TRUE(std::holds_alternative<std::vector<int>>(read)) << c.name;
            EXPECT_EQ(std::get<std::vector<int>>(read), c.keys)
                << c.name << " in pieces of " << piece;
        }
        for (const ErrorCase& c : errorCases()) {
            const auto read = readInPieces(c.script, piece);
            ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.name;
            EXPECT_EQ(std::get<std::string>(read), "--keys-file: " + c.message)
                << c.name << " in pieces of " << piece;
        }
    }
}

// The keys before a wrong escape are handed out first: the run stops where the script is wrong.
TEST(KeyScriptReader, KeysBeforeAWrongEscapeComeFirst) {
    KeyScriptReader reader(std::make_unique<TextByteSource>("12\\q3", 1), "--keys-file");
    EXPECT_EQ(reader.next(), '1');
    EXPECT_EQ(reader.next(), '2');
    EXPECT_THROW(reader.next(), KeyScriptFailure);
}

}  // namespace
}  // namespace trafoc
