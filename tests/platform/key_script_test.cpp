#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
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

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptParses,
    ::testing::Values(ScriptCase{"Empty", "", {}}, ScriptCase{"PlainBytes", "a5.", {'a', '5', '.'}},
                      ScriptCase{"Return", "1\\r", {'1', 13}}, ScriptCase{"Escape", "\\e", {27}},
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
                      ScriptCase{"EscapesSideBySide", "\\r\\r\\e\\b", {13, 13, 27, 8}}),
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

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptRefuses,
    ::testing::Values(
        ErrorCase{"LoneBackslashAtEnd", "ab\\", "a lone backslash at character 3"},
        ErrorCase{"UnknownLetter", "\\q", "unknown escape \\q at character 1"},
        ErrorCase{"NewlineIsNoEscape", "1\\n", "unknown escape \\n at character 2"},
        ErrorCase{"ControlByteAfterBackslash", "\\\x01",
                  "unknown escape \\(byte 1) at character 1"},
        ErrorCase{"HexWithoutDigits", "\\x", "\\x needs two hex digits at character 1"},
        ErrorCase{"HexWithOneDigit", "a\\x4", "\\x needs two hex digits at character 2"},
        ErrorCase{"HexWithNonHexDigit", "\\x4g", "\\x needs two hex digits at character 1"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScriptedKeyboard, GivesTheKeysInOrderThenEndOfKeys) {
    ScriptedKeyboard keyboard({'1', kKeyReturn});
    EXPECT_EQ(keyboard.nextKey(), '1');
    EXPECT_EQ(keyboard.nextKey(), kKeyReturn);
    EXPECT_THROW(keyboard.nextKey(), EndOfKeys);
    EXPECT_THROW(keyboard.nextKey(), EndOfKeys);
}

}  // namespace
}  // namespace trafoc
