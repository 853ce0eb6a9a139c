// The designer view's printed report: the dialogue run through the keys of a design and the
// menu's print, without a screen, its printer's bytes handed to the page.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/flow.h"
#include "render/page_text.h"
#include "web/page_devices.h"

namespace {

// The devices of a dialogue run for its printed report only: no screen, the keys given, the
// printer's bytes kept.
class NoDisplay : public trafoc::Display {
  public:
    void present(const trafoc::ScreenModel&) override {}
    void beep() override {}
};

class GivenKeys : public trafoc::Keyboard {
  public:
    explicit GivenKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
    int nextKey() override {
        if (next_ == keys_.size()) throw trafoc::EndOfKeys();
        return keys_[next_++];
    }

  private:
    std::vector<int> keys_;
    std::size_t next_ = 0;
};

class KeptBytes : public trafoc::ByteSink {
  public:
    trafoc::PrinterFault open() override { return trafoc::PrinterFault::None; }
    trafoc::PrinterFault write(std::span<const unsigned char> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return trafoc::PrinterFault::None;
    }
    trafoc::PrinterFault close() override { return trafoc::PrinterFault::None; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

  private:
    std::vector<unsigned char> bytes_;
};

}  // namespace

// The printed report of a design as the dialogue prints it: the dialogue run (without a screen,
// in the language named, the browser's clock) through `keys`, a JSON array of key codes that
// take it to the menu's print and the end. Gives {"raw": [bytes], "text": its text rendering},
// or {"error": why} when the keys ran out before the dialogue ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trafoc_design_report(const char* keys,
                                                                 const char* language) {
    static std::string answer;
    std::vector<int> codes;
    const auto parsed = nlohmann::json::parse(keys, nullptr, false);
    if (parsed.is_array()) {
        for (const auto& code : parsed)
            if (code.is_number_integer()) codes.push_back(code.get<int>());
    }
    NoDisplay display;
    GivenKeys keyboard(std::move(codes));
    trafoc::BrowserClock clock;
    KeptBytes printer;
    try {
        trafoc::Console console(display, keyboard);
        trafoc::Dialogue dialogue{console, clock, printer};
        dialogue.language = trafoc::languageNamed(language).value_or(trafoc::Language::Czech);
        trafoc::runDialogue(dialogue);
    } catch (const trafoc::EndOfKeys&) {
        answer = nlohmann::json{{"error", "the keys ended before the dialogue did"}}.dump();
        return answer.c_str();
    }
    answer = nlohmann::json{{"raw", printer.bytes()}, {"text", trafoc::renderText(printer.bytes())}}
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}
