#pragma once
// The scripted front-end's keys: a text of keystrokes with a few escapes, given on the command
// line or in a file, and the keyboard that hands them out.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/devices.h"

namespace trafoc {

struct KeyScriptError {
    std::string message;  // one line, without the program name
};

// Reads a key script. Every byte is one key, except:
//   \r RETURN, \e Escape, \b Backspace, \\ a backslash, \xHH the byte HH (two hex digits);
//   a raw CR or LF byte is RETURN as well.
// Any other backslash sequence, a lone backslash at the end, or \x without two hex digits is
// an error that names the place.
std::variant<std::vector<int>, KeyScriptError> parseKeyScript(std::string_view script);

// Hands out the keys of a script in order and throws EndOfKeys when they run out.
class ScriptedKeyboard : public Keyboard {
  public:
    explicit ScriptedKeyboard(std::vector<int> keys) : keys_(std::move(keys)) {}
    int nextKey() override;

  private:
    std::vector<int> keys_;
    std::size_t next_ = 0;
};

}  // namespace trafoc
