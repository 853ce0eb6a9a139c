#include "platform/text_display.h"

namespace trafoc {

void TextDisplay::present(const ScreenModel& model) {
    if (dumpEach_) writeNumbered(model);
}

void TextDisplay::writeFinal(const ScreenModel& model) {
    if (dumpEach_) {
        writeNumbered(model);
    } else {
        out_ << screenText(model);
        ++screens_;
    }
    out_.flush();
}

void TextDisplay::writeNumbered(const ScreenModel& model) {
    std::string text = screenText(model);
    if (screens_ > 0 && text == last_) return;
    out_ << "--- screen " << ++screens_ << " ---\n" << text;
    last_ = std::move(text);
}

}  // namespace trafoc
