#include "platform/text_display.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_output.h"
#include "platform/signals.h"

namespace trafoc {

void TextDisplay::present(const ScreenModel& model) {
    if (dumpEach_) {
        writeNumbered(model);
        // The dialogue now waits for a key, which may be long in coming: what it has shown so
        // far is out.
        out_.flush();
    }
    checkWritten();
}

void TextDisplay::writeFinal(const ScreenModel& model) {
    if (dumpEach_) {
        writeNumbered(model);
    } else {
        out_ << text_(model);
        ++screens_;
    }
    out_.flush();
    checkWritten();
}

void TextDisplay::writeNumbered(const ScreenModel& model) {
    std::string text = text_(model);
    if (screens_ > 0 && text == last_) return;
    out_ << "--- screen " << ++screens_ << " ---\n" << text;
    last_ = std::move(text);
}

void TextDisplay::checkWritten() const {
    if (out_) return;
    throwIfTerminated();
    throw ScreenWriteFailure();
}

// ---- DescriptorBuffer ----

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), buffer_(new char[kSize]) {
    setp(buffer_.get(), buffer_.get() + kSize);
}

// What is still kept is not written: on the normal way the stream was flushed; otherwise the run
// was cut short, and a write then could wait for good on a reader that stopped.
DescriptorBuffer::~DescriptorBuffer() = default;

bool DescriptorBuffer::drain() {
    if (error_ != 0) return false;
    // A signal that ends the program stops the output here: a reader that stopped must not
    // hold the ending up.
    if (pendingSignal() != 0) {
        error_ = EINTR;
        return false;
    }
    error_ = writeAll(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    if (error_ != 0) return false;
    setp(buffer_.get(), buffer_.get() + kSize);
    return true;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

}  // namespace trafoc
