// Feeds arbitrary bytes as keystrokes to the whole dialogue, from start-up, with a fixed clock
// and the printer in memory. After every key it checks that the screen is sound: the cursor and
// every cell in range, no "nan" or "inf" on the screen or in the printer bytes, and that the
// dialogue keeps consuming keys instead of cycling through stages without reading.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/fakes.h"

namespace {

using namespace trafoc;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "keystroke_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool containsNonsense(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

void checkScreen(const ScreenModel& model) {
    if (model.cursorRow < 1 || model.cursorRow > model.rows() || model.cursorColumn < 1 ||
        model.cursorColumn > kColumns)
        fail("cursor out of range", screenText(model));
    for (int r = 1; r <= model.rows(); ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = model.cell(r, c);
            if (cell.foreground > 31 || cell.background > 7)
                fail("cell colour out of range", screenText(model));
        }
        // Help texts are fixed; numbers are what could turn into "nan" or "inf".
        if (containsNonsense(rowText(model, r))) fail("non-finite number on screen", screenText(model));
    }
}

// Gives the fuzzer's bytes as keys; byte 0 is a key without a character and byte 0x7f the
// left cursor key. Checks the screen each time the dialogue asks for a key.
class FuzzKeyboard : public Keyboard {
public:
    FuzzKeyboard(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void attach(const Console* console, const test::MemorySink* printer) {
        console_ = console;
        printer_ = printer;
    }
    int nextKey() override {
        checkScreen(console_->model());
        if (containsNonsense(printer_->bytes)) fail("non-finite number in printer bytes", printer_->bytes);
        stagesSinceKey = 0;
        if (pos_ >= size_) throw EndOfKeys();
        std::uint8_t byte = data_[pos_++];
        if (byte == 0) return kKeyNone;
        if (byte == 0x7f) return kKeyLeft;
        return byte;
    }
    int stagesSinceKey = 0;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const Console* console_ = nullptr;
    const test::MemorySink* printer_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::FakeDisplay display;
    FuzzKeyboard keyboard(data, size);
    test::FakeClock clock;
    test::MemorySink printer;
    Console console(display, keyboard);
    keyboard.attach(&console, &printer);
    Dialogue dialogue{console, clock, printer};
    // A printer that fails now and then, chosen by the input, so fault paths are covered too.
    if (size > 0 && data[0] == 'F') printer.writeFault = PrinterFault::DiskFull;

    FlowStage stage = FlowStage::StartUp;
    try {
        while (stage != FlowStage::End) {
            stage = runStage(dialogue, stage);
            // Every path back through the stages reads a key within a few stages.
            if (++keyboard.stagesSinceKey > 32) fail("stages cycle without reading a key");
        }
    } catch (const EndOfKeys&) {
    }
    checkScreen(console.model());
    return 0;
}
