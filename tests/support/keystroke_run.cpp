#include "support/keystroke_run.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "support/rig.h"

namespace trafoc::test {
namespace {

// Thrown out of the dialogue at the first unsound state, carrying the finding.
struct Unsound {
    KeystrokeFinding finding;
};

[[noreturn]] void fail(const char* what, std::string detail = {}) {
    throw Unsound{{what, std::move(detail)}};
}

bool containsNonsense(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

struct Quantity {
    const char* name;
    double value;
};

void checkFinite(std::initializer_list<Quantity> quantities, const char* where) {
    for (const Quantity& q : quantities)
        if (!std::isfinite(q.value))
            fail("non-finite quantity in the design", std::string(where) + q.name);
}

// A NaN or an infinity in any quantity of the design is what would reach the screen or the
// printer, so every quantity is checked at its source.
void checkDesign(const Dialogue& dialogue) {
    const DesignState& d = dialogue.design;
    checkFinite({{"frequency", d.frequency},
                 {"lossNumber", d.lossNumber},
                 {"secondaryPower", d.secondaryPower},
                 {"coreNumber", d.coreNumber},
                 {"inputPower", d.inputPower},
                 {"coreLoss", d.coreLoss},
                 {"fluxDensity", d.fluxDensity},
                 {"turnsPerVolt", d.turnsPerVolt},
                 {"lossFraction", d.lossFraction},
                 {"secondaryTurnsFactor", d.secondaryTurnsFactor},
                 {"recommendedCurrentDensity", d.recommendedCurrentDensity},
                 {"currentDensity", d.currentDensity},
                 {"requiredDiameter", d.requiredDiameter},
                 {"windingBuild", d.windingBuild},
                 {"availableBuild", d.availableBuild},
                 {"buildReserve", d.buildReserve},
                 {"copperLoss", d.copperLoss},
                 {"totalLoss", d.totalLoss},
                 {"transformerEfficiency", d.transformerEfficiency},
                 {"temperatureRise", d.temperatureRise},
                 {"magnetizingField", d.magnetizingField},
                 {"activeNoLoadCurrent", d.activeNoLoadCurrent},
                 {"magnetizingCurrent", d.magnetizingCurrent},
                 {"noLoadCurrent", d.noLoadCurrent},
                 {"secondaryCount", dialogue.windings.secondaryCount}},
                "design: ");
    for (std::size_t k = 0; k < dialogue.windings.winding.size(); ++k) {
        const Winding& w = dialogue.windings.winding[k];
        const std::string where = "winding " + std::to_string(k) + ": ";
        checkFinite({{"voltage", w.voltage},
                     {"current", w.current},
                     {"turns", w.turns},
                     {"wireDiameter", w.wireDiameter},
                     {"insulatedDiameter", w.insulatedDiameter},
                     {"resistancePerMetre", w.resistancePerMetre},
                     {"layers", w.layers},
                     {"interleaveCount", w.interleaveCount},
                     {"interleaveThickness", w.interleaveThickness},
                     {"dcResistance", w.dcResistance},
                     {"operatingResistance", w.operatingResistance},
                     {"voltageDrop", w.voltageDrop},
                     {"noLoadVoltage", w.noLoadVoltage}},
                    where.c_str());
    }
}

bool spellsInf(char a, char b, char c) {
    return (a | 0x20) == 'i' && (b | 0x20) == 'n' && (c | 0x20) == 'f';
}

void checkScreen(const ScreenModel& model) {
    if (model.cursorRow < 1 || model.cursorRow > model.rows() || model.cursorColumn < 1 ||
        model.cursorColumn > kColumns)
        fail("cursor out of range", screenText(model));
    for (int r = 1; r <= model.rows(); ++r) {
        const auto& cells = model.rowCells(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].foreground > 31 || cells[c].background > 7)
                fail("cell colour out of range", screenText(model));
            if (c >= 2 && spellsInf(cells[c - 2].ch, cells[c - 1].ch, cells[c].ch))
                fail("non-finite number on screen", screenText(model));
        }
    }
}

// Gives the bytes as keys and checks the dialogue each time it asks for one.
class CheckingKeyboard : public Keyboard {
  public:
    CheckingKeyboard(std::span<const std::uint8_t> bytes, const MemorySink& printer)
        : bytes_(bytes), printer_(printer) {}

    // The dialogue is built on the console, which is built on this keyboard.
    void watch(const Dialogue& dialogue) { dialogue_ = &dialogue; }

    int nextKey() override {
        checkScreen(dialogue_->console.model());
        checkDesign(*dialogue_);
        // Only the bytes printed since the last key (and two before them) are new.
        const std::size_t from = checkedBytes_ >= 2 ? checkedBytes_ - 2 : 0;
        if (containsNonsense(std::string_view(printer_.bytes).substr(from)))
            fail("non-finite number in printer bytes", printer_.bytes);
        checkedBytes_ = printer_.bytes.size();
        stagesSinceKey = 0;
        if (next_ >= bytes_.size()) throw EndOfKeys();
        const std::uint8_t byte = bytes_[next_++];
        if (byte == 0) return kKeyNone;
        if (byte == 0x7f) return kKeyLeft;
        if (byte == 'i' || byte == 'I') return kKeyNone;
        return byte;
    }

    int stagesSinceKey = 0;

  private:
    std::span<const std::uint8_t> bytes_;
    const MemorySink& printer_;
    const Dialogue* dialogue_ = nullptr;
    std::size_t next_ = 0;
    std::size_t checkedBytes_ = 0;
};

// Every path back through the stages reads a key within a few stages; more means a loop that
// runs without reading.
constexpr int kMostStagesWithoutKey = 32;

}  // namespace

std::optional<KeystrokeFinding> runKeystrokes(std::span<const std::uint8_t> bytes) {
    FakeDisplay display;
    FakeClock clock;
    MemorySink printer;
    if (!bytes.empty() && bytes[0] == 'F') printer.writeFault = PrinterFault::DiskFull;

    CheckingKeyboard keyboard(bytes, printer);
    Console console(display, keyboard);
    Dialogue dialogue{console, clock, printer};
    keyboard.watch(dialogue);

    try {
        FlowStage stage = FlowStage::StartUp;
        while (stage != FlowStage::End) {
            stage = runStage(dialogue, stage);
            if (++keyboard.stagesSinceKey > kMostStagesWithoutKey)
                fail("stages cycle without reading a key");
        }
        checkScreen(console.model());
    } catch (const EndOfKeys&) {
        try {
            checkScreen(console.model());
        } catch (const Unsound& unsound) {
            return unsound.finding;
        }
    } catch (const Unsound& unsound) {
        return unsound.finding;
    }
    return std::nullopt;
}

}  // namespace trafoc::test
