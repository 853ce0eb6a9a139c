// Feeds arbitrary bytes as keystrokes to the whole dialogue, from start-up, with a fixed clock
// and the printer in memory. After every key it checks that the dialogue is sound: the cursor
// and every cell in range, every quantity of the design finite (a NaN or an infinity there is
// what would reach the screen or the printer), no "inf" on the screen and no "nan" or "inf" in
// the printer bytes, and that the dialogue keeps consuming keys instead of cycling through
// stages without reading.
//
// The operator may type letters into a numeric entry, and they are echoed; the letter "i" is
// therefore never given as a key, so that "inf" on the screen can only come from a number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cmath>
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

std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool containsNonsense(std::string_view text) {
    std::string lower = lowered(text);
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

void checkFinite(double value, const char* name) {
    if (!std::isfinite(value)) fail("non-finite quantity in the design", name);
}

void checkDesign(const Dialogue& dialogue) {
    const DesignState& d = dialogue.design;
    for (double v : {d.frequency, d.lossNumber, d.secondaryPower, d.coreNumber, d.inputPower,
                     d.coreLoss, d.fluxDensity, d.turnsPerVolt, d.lossFraction,
                     d.secondaryTurnsFactor, d.recommendedCurrentDensity, d.currentDensity,
                     d.requiredDiameter, d.windingBuild, d.availableBuild, d.buildReserve,
                     d.copperLoss, d.totalLoss, d.transformerEfficiency, d.temperatureRise,
                     d.magnetizingField, d.activeNoLoadCurrent, d.magnetizingCurrent,
                     d.noLoadCurrent})
        checkFinite(v, "design state");
    checkFinite(dialogue.windings.secondaryCount, "secondaryCount");
    for (const Winding& w : dialogue.windings.winding)
        for (double v : {w.voltage, w.current, w.turns, w.wireDiameter, w.insulatedDiameter,
                         w.resistancePerMetre, w.layers, w.interleaveCount, w.interleaveThickness,
                         w.dcResistance, w.operatingResistance, w.voltageDrop, w.noLoadVoltage})
            checkFinite(v, "winding");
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
        std::string text;
        for (int c = 1; c <= kColumns; ++c) text += model.cell(r, c).ch;
        if (lowered(text).find("inf") != std::string::npos)
            fail("non-finite number on screen", screenText(model));
    }
}

// Gives the fuzzer's bytes as keys; byte 0 is a key without a character and byte 0x7f the
// left cursor key. Checks the dialogue each time it asks for a key.
class FuzzKeyboard : public Keyboard {
public:
    FuzzKeyboard(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void attach(const Dialogue* dialogue, const test::MemorySink* printer) {
        dialogue_ = dialogue;
        printer_ = printer;
    }
    int nextKey() override {
        checkScreen(dialogue_->console.model());
        checkDesign(*dialogue_);
        if (containsNonsense(printer_->bytes)) fail("non-finite number in printer bytes", printer_->bytes);
        stagesSinceKey = 0;
        if (pos_ >= size_) throw EndOfKeys();
        std::uint8_t byte = data_[pos_++];
        if (byte == 0) return kKeyNone;
        if (byte == 0x7f) return kKeyLeft;
        if (byte == 'i' || byte == 'I') return kKeyNone;
        return byte;
    }
    int stagesSinceKey = 0;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const Dialogue* dialogue_ = nullptr;
    const test::MemorySink* printer_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::FakeDisplay display;
    FuzzKeyboard keyboard(data, size);
    test::FakeClock clock;
    test::MemorySink printer;
    Console console(display, keyboard);
    Dialogue dialogue{console, clock, printer};
    keyboard.attach(&dialogue, &printer);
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
