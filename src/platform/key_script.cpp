/*
 * Turns the bytes of a key script into key codes one byte at a time, so that a piece of input may
 * end anywhere, even inside an escape. Keys are pulled: ScriptedKeyboard asks KeyScriptReader,
 * which feeds its decoder from the current piece and fetches another from the byte source only
 * when that one is used up. parseKeyScript() drives the same decoder over text in memory. The
 * decoder returns its errors as values, and the reader throws them as KeyScriptFailure. At the end
 * of input finish() must be called, since only then is an unfinished escape known to be wrong.
 */
#include "platform/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/message_text.h"
#include "platform/signals.h"

namespace trafoc {
namespace {

// -1 for a byte that is no hex digit; take() tests for a negative value.
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

KeyScriptError errorAt(std::uint64_t character, std::string_view what) {
    return KeyScriptError{std::string(what) + " at character " + std::to_string(character)};
}

}  // namespace

// ---- decoding ----

int KeyScriptDecoder::take(unsigned char byte) {
    const std::uint64_t character = ++taken_;
    switch (state_) {
        case State::Plain:
            if (byte == '\r' || byte == '\n') return kKeyReturn;
            // Any other byte is its own key, 0 to 255, so it cannot be mistaken for the negative
            // kPending and kWrong.
            if (byte != '\\') return byte;
            state_ = State::Escape;
            escapeStart_ = character;
            return kPending;
        case State::Escape:
            // Set first because most escapes end with this byte; 'x' and an unknown letter set
            // another state below.
            state_ = State::Plain;
            switch (byte) {
                case 'r':
                    return kKeyReturn;
                case 'e':
                    return kKeyEscape;
                case 'b':
                    return kKeyBackspace;
                case '\\':
                    return '\\';
                case 'x':
                    state_ = State::FirstHexDigit;
                    return kPending;
                default: {
                    std::string what = "unknown escape \\";
                    // A control byte is told by its number, so that the message stays one line:
                    // byte 7 gives "\(byte 7)".
                    if (byte >= 32 && byte != 127) {
                        what += static_cast<char>(byte);
                    } else {
                        what += "(byte " + std::to_string(byte) + ")";
                    }
                    error_ = errorAt(escapeStart_, what);
                    state_ = State::Wrong;
                    return kWrong;
                }
            }
        case State::FirstHexDigit:
            high_ = hexValue(byte);
            // The break leaves the switch for the error shared by both hex digits at the end.
            if (high_ < 0) break;
            state_ = State::SecondHexDigit;
            return kPending;
        case State::SecondHexDigit: {
            const int low = hexValue(byte);
            if (low < 0) break;
            state_ = State::Plain;
            // For \x1b, high_ is 1 and low is 11, which makes 27.
            return high_ * 16 + low;
        }
        case State::Wrong:
            return kWrong;
    }
    // Only the two hex digit states get here. The place told is the backslash, not the bad digit:
    // ab\x4g is wrong at character 3.
    error_ = errorAt(escapeStart_, "\\x needs two hex digits");
    state_ = State::Wrong;
    return kWrong;
}

std::optional<KeyScriptError> KeyScriptDecoder::finish() const {
    switch (state_) {
        case State::Escape:
            return errorAt(escapeStart_, "a lone backslash");
        case State::FirstHexDigit:
        case State::SecondHexDigit:
            return errorAt(escapeStart_, "\\x needs two hex digits");
        case State::Wrong:
            return error_;
        case State::Plain:
            break;
    }
    return std::nullopt;
}

std::variant<std::vector<int>, KeyScriptError> parseKeyScript(std::string_view script) {
    std::vector<int> keys;
    KeyScriptDecoder decoder;
    for (const char c : script) {
        const int key = decoder.take(static_cast<unsigned char>(c));
        // The keys decoded before the error are dropped.
        if (key == KeyScriptDecoder::kWrong) return decoder.error();
        if (key != KeyScriptDecoder::kPending) keys.push_back(key);
    }
    if (auto error = decoder.finish()) return *error;
    return keys;
}

// ---- sources ----

std::span<const char> TextByteSource::next() {
    const std::size_t left = text_.size() - at_;
    // Ten bytes with a piece_ of 4 go out as 4, 4 and 2; after that the size is 0, and the empty
    // piece tells the end.
    const std::size_t size = piece_ == 0 ? left : std::min(left, piece_);
    const std::span<const char> piece(text_.data() + at_, size);
    at_ += size;
    return piece;
}

FileByteSource::FileByteSource(int fd, bool owned, std::string name)
    : fd_(fd), owned_(owned), name_(std::move(name)), buffer_(new char[kBufferSize]) {}

FileByteSource::~FileByteSource() {
    if (owned_) ::close(fd_);
}

std::unique_ptr<FileByteSource> FileByteSource::open(const std::string& path) {
    if (path == "-") {
        std::unique_ptr<FileByteSource> source(
            new FileByteSource(STDIN_FILENO, false, "the keys on standard input"));
        source->fill();
        return source;
    }
    const std::string name = "the key file " + inQuotes(path);
    int fd = -1;
    for (;;) {
        // A FIFO waits here for its writer; an ending signal meanwhile ends the program.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0 || errno != EINTR) break;
        throwIfTerminated();
    }
    if (fd < 0) throw KeyScriptFailure("cannot read " + name + ": " + std::strerror(errno));
    // From here the source owns the descriptor, so it is closed if fill() throws.
    std::unique_ptr<FileByteSource> source(new FileByteSource(fd, true, name));
    source->fill();
    return source;
}

void FileByteSource::fill() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
        // A read of 0 bytes is no failure: it leaves an empty piece, which callers take as the
        // end.
        if (n >= 0) {
            filled_ = static_cast<std::size_t>(n);
            primed_ = true;
            return;
        }
        const int error = errno;
        if (error == EINTR) {
            throwIfTerminated();
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // Standard input left non-blocking by whoever started the program: wait for it.
            pollfd waiting{fd_, POLLIN, 0};
            // Other results of poll() need no look, as the next read() tells what became of the
            // descriptor.
            if (::poll(&waiting, 1, -1) < 0 && errno == EINTR) throwIfTerminated();
            continue;
        }
        throw KeyScriptFailure("cannot read " + name_ + ": " + std::strerror(error));
    }
}

std::span<const char> FileByteSource::next() {
    // The first call after open() hands out the piece already read; later calls read anew into the
    // same buffer.
    if (!primed_) fill();
    primed_ = false;
    return {buffer_.get(), filled_};
}

// ---- reading keys ----

std::optional<int> KeyScriptReader::next() {
    for (;;) {
        // What is left of a piece stays in piece_ between calls, so one read can serve many keys.
        while (!piece_.empty()) {
            const auto byte = static_cast<unsigned char>(piece_.front());
            piece_ = piece_.subspan(1);
            const int key = decoder_.take(byte);
            if (key == KeyScriptDecoder::kWrong)
                throw KeyScriptFailure(label_ + ": " + decoder_.error().message);
            if (key != KeyScriptDecoder::kPending) return key;
        }
        // Once the end was seen the source is not asked again; a terminal, for one, could deliver
        // more bytes after its end of file.
        if (ended_) return std::nullopt;
        piece_ = source_->next();
        if (piece_.empty()) {
            ended_ = true;
            if (auto error = decoder_.finish())
                throw KeyScriptFailure(label_ + ": " + error->message);
            return std::nullopt;
        }
    }
}

int ScriptedKeyboard::nextKey() {
    throwIfTerminated();
    if (const auto key = reader_.next()) return *key;
    throw EndOfKeys();
}

}  // namespace trafoc
