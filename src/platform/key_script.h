#pragma once
// The scripted front-end's keys: a text of keystrokes with a few escapes, given on the command
// line or in a file, read as a stream and decoded as the dialogue asks for its keys, so that a
// script of any length (an endless one too) takes the same small memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/devices.h"
#include "platform/file_input.h"

namespace trafoc {

struct KeyScriptError {
    std::string message;  // one line, without the program name
};

// Decodes a key script byte by byte, in whatever pieces it arrives. Every byte is one key,
// except:
//   \r RETURN, \e Escape, \b Backspace, \\ a backslash, \xHH the byte HH (two hex digits);
//   a raw CR or LF byte is RETURN as well.
// Any other backslash sequence, a lone backslash at the end, or \x without two hex digits is
// an error that names the place (the script's character, counted from 1).
class KeyScriptDecoder {
  public:
    static constexpr int kPending = -1;  // the byte began or continued an escape
    static constexpr int kWrong = -2;    // the byte made the script wrong; see error()

    // The key the byte completes, kPending, or kWrong. After kWrong nothing more is taken.
    int take(unsigned char byte);
    // The script ended here: an unfinished escape is an error.
    std::optional<KeyScriptError> finish() const;
    // The error that take() reported with kWrong.
    const KeyScriptError& error() const { return error_; }

  private:
    enum class State { Plain, Escape, FirstHexDigit, SecondHexDigit, Wrong };
    State state_ = State::Plain;
    std::uint64_t taken_ = 0;        // bytes taken so far
    std::uint64_t escapeStart_ = 0;  // the character of the backslash, counted from 1
    int high_ = 0;                   // the first hex digit's value
    KeyScriptError error_;
};

// Reads a whole key script held in memory (--keys, tests).
std::variant<std::vector<int>, KeyScriptError> parseKeyScript(std::string_view script);

// A script that is wrong, or a key file that cannot be read: one line, without the program
// name, naming the option or the file.
class KeyScriptFailure : public std::runtime_error {
  public:
    explicit KeyScriptFailure(const std::string& message) : std::runtime_error(message) {}
};

// Where the bytes of a script come from, piece by piece.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next piece (valid until the next call); empty at the end. A failed read throws
    // KeyScriptFailure; an ending signal while waiting throws Terminated.
    virtual std::span<const char> next() = 0;
};

// A script held in memory, handed out in pieces of at most `piece` bytes (0: all at once).
class TextByteSource : public ByteSource {
  public:
    explicit TextByteSource(std::string text, std::size_t piece = 0)
        : text_(std::move(text)), piece_(piece) {}
    std::span<const char> next() override;

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// A key file (or standard input), read as it goes (file_input.h).
class FileByteSource : public ByteSource {
  public:
    // Opens the key file at `path` ("-" is standard input) and reads its first piece, so that
    // a file that cannot be read (missing, a directory, no right to it, a read error, standard
    // input closed) is reported before the dialogue starts. Throws KeyScriptFailure naming
    // the file and the system's reason; an ending signal while it waits throws Terminated.
    static std::unique_ptr<FileByteSource> open(const std::string& path);

    std::span<const char> next() override;

  private:
    FileByteSource(const std::string& path, std::string name);
    std::span<const char> read();  // the next piece; a failed read throws

    FileReader reader_;
    std::string name_;  // for messages: "the key file 'PATH'" or standard input
    std::span<const char> first_;
    bool primed_ = false;  // the piece read by open() is not handed out yet
};

// Reads the keys of a script from a byte source as they are asked for. `label` names the
// script in messages ("--keys", "--keys-file").
class KeyScriptReader {
  public:
    KeyScriptReader(std::unique_ptr<ByteSource> source, std::string label)
        : source_(std::move(source)), label_(std::move(label)) {}
    // The next key, or nothing at the end of the script. A wrong script or a failed read
    // throws KeyScriptFailure.
    std::optional<int> next();

  private:
    std::unique_ptr<ByteSource> source_;
    std::string label_;
    KeyScriptDecoder decoder_;
    std::span<const char> piece_;
    bool ended_ = false;
};

// Hands out the keys of a script in order and throws EndOfKeys when they run out. Before each
// key it looks for an ending signal (Terminated), so a scripted run stops at its next key.
class ScriptedKeyboard : public Keyboard {
  public:
    explicit ScriptedKeyboard(KeyScriptReader reader) : reader_(std::move(reader)) {}
    int nextKey() override;

  private:
    KeyScriptReader reader_;
};

}  // namespace trafoc
