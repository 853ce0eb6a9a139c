#pragma once
// The scripted front-end's display: it writes screens as text (screenText: one line per row,
// trailing blanks removed, box characters in UTF-8) and never sleeps or sounds.

#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "console/box_characters.h"
#include "console/devices.h"
#include "console/screen_model.h"

namespace trafoc {

// The screens could not be written (the output's own error tells why).
class ScreenWriteFailure : public std::runtime_error {
  public:
    ScreenWriteFailure() : std::runtime_error("cannot write the screens") {}
};

class TextDisplay : public Display {
  public:
    // With `dumpEach`, every screen the dialogue waits on is written (and flushed) as it is
    // shown, when it differs from the one written last, after a line "--- screen N ---".
    // `text` gives a screen's text (screenText, or the coloured ansiScreenText).
    using ScreenTextOf = std::string (*)(const ScreenModel&);
    TextDisplay(std::ostream& out, bool dumpEach, ScreenTextOf text = screenText)
        : out_(out), dumpEach_(dumpEach), text_(text) {}

    // A write that failed ends the run: an ending signal that cut it short throws Terminated,
    // anything else ScreenWriteFailure.
    void present(const ScreenModel& model) override;
    void beep() override {}

    // The screen at the moment the keys ran out. Without `dumpEach` it is written as it stands;
    // with it, it is the last numbered screen (written now unless it already was).
    void writeFinal(const ScreenModel& model);

    int screensWritten() const { return screens_; }

  private:
    void writeNumbered(const ScreenModel& model);
    void checkWritten() const;

    std::ostream& out_;
    bool dumpEach_;
    ScreenTextOf text_;
    int screens_ = 0;
    std::string last_;
};

// A stream buffer that writes to a file descriptor (standard output) with write(2). A write
// that an ending signal cuts short, or that fails, fails the stream; error() keeps the reason
// (EINTR for a signal). Bytes are kept until 64 KiB gather or the stream is flushed.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    int error() const { return error_; }  // errno of the failed write, or 0

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();  // writes what the buffer holds; false when that failed

    static constexpr std::size_t kSize = 64 * 1024;
    int fd_;
    std::unique_ptr<char[]> buffer_;
    int error_ = 0;
};

}  // namespace trafoc
