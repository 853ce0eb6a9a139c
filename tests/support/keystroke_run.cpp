#include "support/keystroke_run.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "console/box_characters.h"
#include "dialogue/printed_report.h"
#include "render/palette.h"
#include "render/png_file.h"
#include "render/screen_ansi.h"
#include "render/screen_render.h"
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

void checkFinite(const char* name, double value, const std::string& where) {
    if (!std::isfinite(value)) fail("non-finite quantity in the design", where + name);
}

// A NaN or an infinity in any quantity of the design is what would reach the screen or the
// printer, so every quantity is checked at its source.
void checkDesign(const Dialogue& dialogue) {
    for (const DesignQuantity& q : kDesignQuantities)
        checkFinite(q.name, dialogue.design.*q.member, "design: ");
    checkFinite("secondaryCount", dialogue.windings.secondaryCount, "design: ");
    for (std::size_t k = 0; k < dialogue.windings.winding.size(); ++k) {
        const std::string where = "winding " + std::to_string(k) + ": ";
        for (const WindingQuantity& q : kWindingQuantities)
            checkFinite(q.name, dialogue.windings.winding[k].*q.member, where);
    }
}

// ---- the devices an input chooses ----

enum class PrinterBehaviour {
    Works,
    CannotOpen,
    WriteFails,
    DiskFull,
    TimesOut,
    CommandFails,
    TakesOnlyPart,
};
constexpr int kPrinterBehaviours = 7;
constexpr std::uint8_t kFaultAtClosing = 255;

// A printer in memory that fails as the input chose, the same way at every print, and keeps
// what each print was given.
class DevicePrinter : public ByteSink {
  public:
    DevicePrinter(PrinterBehaviour behaviour, std::uint8_t faultAt)
        : behaviour_(behaviour), faultAt_(faultAt) {}

    PrinterFault open() override {
        writes_ = 0;
        printFault_ = PrinterFault::None;
        printStart_ = bytes.size();
        if (behaviour_ == PrinterBehaviour::CannotOpen) return ended(PrinterFault::CannotOpen);
        return PrinterFault::None;
    }

    PrinterFault write(std::span<const unsigned char> data) override {
        if (printFault_ != PrinterFault::None) return printFault_;
        const PrinterFault fault = writeFault();
        if (fault != PrinterFault::None && faultAt_ == writes_) {
            printFault_ = fault;
            return fault;
        }
        ++writes_;
        bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
        return PrinterFault::None;
    }

    PrinterFault close() override {
        if (printFault_ != PrinterFault::None) return ended(printFault_);
        if (behaviour_ == PrinterBehaviour::TakesOnlyPart) return ended(PrinterFault::WriteFailed);
        if (faultAt_ == kFaultAtClosing) return ended(writeFault());
        return ended(PrinterFault::None);
    }

    // The outcome of the print that ended since the last call, if one did.
    std::optional<PrinterFault> takeEndedPrint() {
        auto ended = endedPrint_;
        endedPrint_.reset();
        return ended;
    }
    // Where the bytes of the last print begin.
    std::size_t printStart() const { return printStart_; }

    std::string bytes;

  private:
    PrinterFault writeFault() const {
        switch (behaviour_) {
            case PrinterBehaviour::WriteFails:
                return PrinterFault::WriteFailed;
            case PrinterBehaviour::DiskFull:
                return PrinterFault::DiskFull;
            case PrinterBehaviour::TimesOut:
                return PrinterFault::Timeout;
            case PrinterBehaviour::CommandFails:
                return PrinterFault::CommandFailed;
            default:
                return PrinterFault::None;
        }
    }

    PrinterFault ended(PrinterFault fault) {
        endedPrint_ = fault;
        return fault;
    }

    PrinterBehaviour behaviour_;
    std::uint8_t faultAt_;
    int writes_ = 0;
    PrinterFault printFault_ = PrinterFault::None;
    std::size_t printStart_ = 0;
    std::optional<PrinterFault> endedPrint_;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(ClockReading reading) : reading_(reading) {}
    ClockReading now() override { return reading_; }

  private:
    ClockReading reading_;
};

// What the input chose, and where its keys begin.
struct Devices {
    PrinterBehaviour printer = PrinterBehaviour::Works;
    std::uint8_t faultAt = 0;
    int year = 1992;
    unsigned month = 3;
    unsigned day = 5;
    std::uint32_t milliseconds = (9 * 3600 + 5 * 60 + 7) * 1000;
    bool terminalKeys = false;
    std::size_t firstKey = 0;
    Language language = Language::Czech;
};

unsigned daysOf(int year, unsigned month) {
    using namespace std::chrono;
    return static_cast<unsigned>(
        year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{month}}}
            .day());
}

Devices devicesOf(std::span<const std::uint8_t> bytes) {
    Devices devices;
    if (bytes.empty() || (bytes[0] != kDeviceHeaderMark && bytes[0] != kEnglishHeaderMark)) {
        if (!bytes.empty() && bytes[0] == 'F') devices.printer = PrinterBehaviour::DiskFull;
        return devices;
    }
    auto at = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
    devices.printer = static_cast<PrinterBehaviour>(at(1) % kPrinterBehaviours);
    devices.faultAt = static_cast<std::uint8_t>(at(2));
    devices.year = static_cast<int>(1 + (at(3) << 8 | at(4)) % 9999);
    devices.month = 1 + at(5) % 12;
    devices.day = 1 + at(6) % daysOf(devices.year, devices.month);
    devices.milliseconds =
        (at(7) << 24 | at(8) << 16 | at(9) << 8 | at(10)) % (24u * 3600u * 1000u);
    devices.terminalKeys = true;
    devices.firstKey = std::min(kDeviceHeaderSize, bytes.size());
    if (bytes[0] == kEnglishHeaderMark) devices.language = Language::English;
    return devices;
}

// ---- the date and time the screens and the report must show ----

// The moment the clock reads, to the nearest whole second (a half up), worked out on the civil
// calendar apart from the dialogue's own rounding.
struct Moment {
    int year;
    unsigned month;
    unsigned day;
    long long hour;
    long long minute;
    long long second;
};

Moment momentOf(const Devices& devices) {
    using namespace std::chrono;
    const sys_days date{year_month_day{std::chrono::year{devices.year},
                                       std::chrono::month{devices.month},
                                       std::chrono::day{devices.day}}};
    const sys_seconds moment = date + seconds{(devices.milliseconds + 500) / 1000};
    const sys_days newDate = floor<days>(moment);
    const year_month_day calendar{newDate};
    const long long inDay = (moment - newDate).count();
    return {static_cast<int>(calendar.year()),
            static_cast<unsigned>(calendar.month()),
            static_cast<unsigned>(calendar.day()),
            inDay / 3600,
            inDay / 60 % 60,
            inDay % 60};
}

std::string twoDigits(long long value, char lead = '0') {
    std::string text;
    text += value < 10 ? lead : static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
    return text;
}

// The results screen's line after "Navrh ukoncen dne  " (or its English).
std::string screenDateLine(const Moment& m, Language language) {
    return twoDigits(m.day, ' ') + "." + twoDigits(m.month, ' ') + "." + twoDigits(m.year % 100) +
           std::string(text(language, TextKey::DesignFinishedAt)) + twoDigits(m.hour) + ":" +
           twoDigits(m.minute) + std::string(text(language, TextKey::DesignFinishedHours));
}

// The report's title line around "Trafo C" (or its English).
std::string reportDate(const Moment& m) {
    std::string year = std::to_string(m.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    std::string text = " ";
    text += twoDigits(m.day) + "-" + twoDigits(m.month) + "-" + year + "    ";
    return text;
}

std::string reportTime(const Moment& m) {
    return "     " + twoDigits(m.hour) + ":" + twoDigits(m.minute) + ":" + twoDigits(m.second);
}

// ---- the checks ----

// Three characters as one number, letters in lower case (a bit that no other character of a
// screen makes a letter).
constexpr std::uint32_t lowered(const char* word) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(word[0]) | 0x20u) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(word[1]) | 0x20u) << 8) |
           (static_cast<unsigned char>(word[2]) | 0x20u);
}

void checkScreen(const ScreenModel& model) {
    if (model.cursorRow < 1 || model.cursorRow > model.rows() || model.cursorColumn < 1 ||
        model.cursorColumn > kColumns)
        fail("cursor out of range", screenText(model));
    constexpr std::uint32_t kInf = lowered("inf");
    constexpr std::uint32_t kNan = lowered("nan");
    for (int r = 1; r <= model.rows(); ++r) {
        std::uint32_t window = 0;  // the last three characters of the row, lowered
        for (const Cell& cell : model.rowCells(r)) {
            if (cell.foreground > 31 || cell.background > 7)
                fail("cell colour out of range", screenText(model));
            window = ((window << 8) | (static_cast<unsigned char>(cell.ch) | 0x20u)) & 0xFFFFFFu;
            if (window == kInf || window == kNan)
                fail("non-finite number on screen", screenText(model));
        }
    }
}

// The number of code points of well-formed UTF-8; -1 when it is not well-formed.
int codePoints(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        i += length;
    }
    return count;
}

// The terminal's characters: one well-formed character a cell, a cell's own visible character
// as it is; with `asStrings` also the whole screen as strings, the same. Returns the rows as the
// text dump writes them (trailing blanks removed).
std::vector<std::string> checkShownScreen(const ScreenModel& model, bool asStrings) {
    const std::vector<ShownCell> shown = shownCells(model);
    if (shown.size() != static_cast<std::size_t>(model.rows()) * kColumns)
        fail("shown screen of the wrong size", screenText(model));
    std::vector<std::string> rows(static_cast<std::size_t>(model.rows()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string_view text = shown[i].text;
        if (codePoints(text) != 1)
            fail("a shown cell that is not one character", std::string(text));
        const int row = static_cast<int>(i / kColumns) + 1;
        const int column = static_cast<int>(i % kColumns) + 1;
        const auto own = static_cast<unsigned char>(model.cell(row, column).ch);
        if (own > ' ' && own < 127 && (text.size() != 1 || text[0] != static_cast<char>(own)))
            fail("a cell's own character not shown", screenText(model));
        rows[i / kColumns] += text;
    }
    if (asStrings) {
        const std::vector<std::string> strings = shownScreen(model);
        if (strings.size() != shown.size() ||
            !std::equal(strings.begin(), strings.end(), shown.begin(),
                        [](const std::string& a, const ShownCell& b) { return a == b.text; }))
            fail("the shown screen as strings differs from its cells", screenText(model));
    }
    for (std::string& row : rows)
        while (!row.empty() && row.back() == ' ') row.pop_back();
    return rows;
}

// Takes one SGR sequence at `at` (after ESC [), false when it is not one the dump writes.
bool takeSgr(std::string_view line, std::size_t& at) {
    const std::size_t end = line.find('m', at);
    if (end == std::string_view::npos) return false;
    const std::string_view body = line.substr(at, end - at);
    at = end + 1;
    if (body == "0") return true;
    std::vector<int> codes;
    std::size_t from = 0;
    while (from <= body.size()) {
        const std::size_t semicolon = std::min(body.find(';', from), body.size());
        const std::string_view digits = body.substr(from, semicolon - from);
        if (digits.empty() || digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        codes.push_back(std::stoi(std::string(digits)));
        from = semicolon + 1;
    }
    if (codes.size() < 3 || codes.size() > 4 || codes[0] != 0) return false;
    const bool foreground =
        (codes[1] >= 30 && codes[1] <= 37) || (codes[1] >= 90 && codes[1] <= 97);
    const bool background = codes[2] >= 40 && codes[2] <= 47;
    return foreground && background && (codes.size() == 3 || codes[3] == 5);
}

// The colour dump: one line a row, each made of the dump's colour sequences and the row's shown
// characters (at most 80), ended by a reset.
void checkAnsiScreen(const ScreenModel& model, const std::vector<std::string>& rows) {
    const std::string dump = ansiScreenText(model);
    std::size_t from = 0;
    for (int r = 1; r <= model.rows(); ++r) {
        const std::size_t end = dump.find('\n', from);
        if (end == std::string::npos) fail("colour dump with too few rows", dump);
        const std::string_view line = std::string_view(dump).substr(from, end - from);
        from = end + 1;
        std::string visible;
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] == '\x1b') {
                if (line.substr(at, 2) != "\x1b[") fail("a stray escape in the colour dump", dump);
                at += 2;
                if (!takeSgr(line, at)) fail("a malformed colour in the colour dump", dump);
            } else {
                visible += line[at++];
            }
        }
        if (!line.empty() && !line.ends_with("\x1b[0m"))
            fail("a colour dump row without its reset", dump);
        const int width = codePoints(visible);
        if (width < 0 || width > kColumns) fail("a colour dump row wider than the screen", dump);
        while (!visible.empty() && visible.back() == ' ') visible.pop_back();
        if (visible != rows[static_cast<std::size_t>(r - 1)])
            fail("a colour dump row that differs from the text dump",
                 "row " + std::to_string(r) + "\n" + dump);
    }
    if (from != dump.size()) fail("colour dump with too many rows", dump);
}

// The PNG bytes read back with the library, as RGB.
std::optional<std::vector<std::uint8_t>> decodePng(const std::vector<unsigned char>& bytes,
                                                   int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

// Every kThoroughEvery-th new screen is also checked as strings, in its colours and blink
// phases, and written as PNG and read back (the encoding takes longer than a whole run).
constexpr int kThoroughEvery = 16;

// A digest of everything a screen shows: mode, cursor, cells and line pixels.
std::uint64_t screenDigest(const ScreenModel& model) {
    constexpr std::uint64_t kPrime = 0x100000001b3;
    // Only the pixel rows that may hold lit pixels, and where they lie (the rest are black).
    const int top = model.litTop();
    const int bottom = model.litBottom();
    std::uint64_t digest =
        static_cast<std::uint64_t>(top + 1) << 32 ^ static_cast<std::uint64_t>(bottom + 1);
    if (top <= bottom) {
        const auto lit =
            model.pixels().subspan(static_cast<std::size_t>(top) * kPixelWidth,
                                   static_cast<std::size_t>(bottom - top + 1) * kPixelWidth);
        digest ^=
            std::hash<std::string_view>{}({reinterpret_cast<const char*>(lit.data()), lit.size()});
    }
    for (int r = 1; r <= model.rows(); ++r) {
        const auto& cells = model.rowCells(r);
        static_assert(sizeof(Cell) == 3, "cells are hashed as their bytes");
        const std::uint64_t row = std::hash<std::string_view>{}(
            {reinterpret_cast<const char*>(cells.data()), cells.size() * sizeof(Cell)});
        digest = (digest ^ row) * kPrime + static_cast<std::uint64_t>(r);
    }
    const auto state = static_cast<std::uint64_t>(model.cursorRow) << 16 |
                       static_cast<std::uint64_t>(model.cursorColumn) << 4 |
                       (model.cursorVisible ? 2u : 0u) |
                       (model.mode() == ScreenMode::Graphics ? 1u : 0u);
    return (digest ^ state) * kPrime;
}

// Whether a colour is one of the palette's, looked up by its packed value (the palette's few
// colours sorted once).
bool inPalette(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    static const std::array<std::uint32_t, kScreenPalette.size()> packed = [] {
        std::array<std::uint32_t, kScreenPalette.size()> values{};
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = std::uint32_t{kScreenPalette[k].red} << 16 |
                        std::uint32_t{kScreenPalette[k].green} << 8 | kScreenPalette[k].blue;
        std::sort(values.begin(), values.end());
        return values;
    }();
    static std::uint32_t lastFound = packed[0];
    const std::uint32_t value = std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
    if (value == lastFound) return true;
    if (!std::binary_search(packed.begin(), packed.end(), value)) return false;
    lastFound = value;
    return true;
}

void checkRendering(const ScreenModel& model, ScreenImage& image, bool thorough) {
    renderScreen(model, BlinkPhase::Shown, image);
    if (image.width != kPixelWidth || image.height != model.rows() * kCellHeight ||
        image.width != screenImageWidth(model) || image.height != screenImageHeight(model) ||
        image.rgb.size() != static_cast<std::size_t>(image.width * image.height) * 3)
        fail("rendering of the wrong size", screenText(model));
    if (!thorough) return;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        if (!inPalette(image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]))
            fail("a rendered pixel outside the palette", screenText(model));
    if (!hasBlinkingCells(model) && renderScreen(model, BlinkPhase::Hidden) != image)
        fail("the blink phases differ on a screen that does not blink", screenText(model));
    std::string error;
    const auto png = encodePng(image, error);
    if (!png) fail("a screen that cannot be encoded as PNG", error);
    int width = 0, height = 0;
    const auto back = decodePng(*png, width, height);
    if (!back || width != image.width || height != image.height || *back != image.rgb)
        fail("a PNG that does not read back as the rendering", screenText(model));
}

// The screen after a print: the fault the print ended with, in its words, or no fault at all
// when the print went through.
void checkPrintOutcome(const ScreenModel& model, PrinterFault fault, Language language) {
    const std::string text = screenText(model);
    for (PrinterFault shown :
         {PrinterFault::CannotOpen, PrinterFault::WriteFailed, PrinterFault::DiskFull,
          PrinterFault::Timeout, PrinterFault::CommandFailed}) {
        std::string_view message = printerFaultText(shown, language);
        while (!message.empty() && message.back() == ' ') message.remove_suffix(1);
        const bool onScreen = text.find(message) != std::string::npos;
        if (onScreen != (shown == fault))
            fail(fault == PrinterFault::None ? "a fault shown for a print that went through"
                                             : "a failed print not shown as its fault",
                 text);
    }
}

// The date and time of the results screen, where it stands.
void checkScreenDate(const ScreenModel& model, const std::vector<std::string>& rows,
                     const Moment& moment, Language language, KeystrokeReach* reach) {
    const std::string_view lead = text(language, TextKey::DesignFinishedOn);
    for (const std::string& row : rows) {
        const std::size_t at = row.find(lead);
        if (at == std::string::npos) continue;
        // With many secondaries the table's bottom line lies in the date's row and shows on
        // beyond the date's text.
        const std::string expected = screenDateLine(moment, language);
        const std::string shown = row.substr(at + lead.size(), expected.size());
        if (reach) reach->resultDates.push_back(shown);
        if (shown != expected)
            fail("a wrong date or time on the results screen",
                 screenText(model) + "expected: " + expected);
    }
}

// The date and time of the report's title in the bytes of one print (as far as it got).
void checkReportDate(std::string_view print, const Moment& moment, Language language) {
    const std::string_view title = text(language, TextKey::ReportTitle);
    const std::string date = reportDate(moment);
    const std::string time = reportTime(moment);
    for (std::size_t at = print.find(title); at != std::string_view::npos;
         at = print.find(title, at + 1)) {
        const bool dateRight =
            at >= date.size() && print.substr(at - date.size(), date.size()) == date;
        const std::string_view after = print.substr(at + title.size(), time.size());
        if (!dateRight || std::string_view(time).substr(0, after.size()) != after)
            fail("a wrong date or time in the report's title",
                 std::string(print.substr(at >= 16 ? at - 16 : 0, 40)) + "\nexpected:" + date +
                     std::string(title) + time);
    }
}

// The digests of the screens already checked, in a table made once: a run that only meets
// known screens allocates nothing here (libFuzzer looks for leaks in runs that allocate more
// than they free). When half full it starts again empty.
class ScreenSet {
  public:
    ScreenSet() : slots_(kSlots, 0) {}

    // Whether the digest was new (and is now kept).
    bool insert(std::uint64_t digest) {
        if (digest == 0) digest = 1;  // 0 marks a free slot
        std::size_t at = static_cast<std::size_t>(digest) & (kSlots - 1);
        while (slots_[at] != 0) {
            if (slots_[at] == digest) return false;
            at = (at + 1) & (kSlots - 1);
        }
        if (++kept_ > kSlots / 2) {
            std::fill(slots_.begin(), slots_.end(), 0);
            kept_ = 1;
            at = static_cast<std::size_t>(digest) & (kSlots - 1);
        }
        slots_[at] = digest;
        return true;
    }

  private:
    static constexpr std::size_t kSlots = std::size_t{1} << 20;
    std::vector<std::uint64_t> slots_;
    std::size_t kept_ = 0;
};

// Gives the bytes as keys and checks the dialogue each time it asks for one.
class CheckingKeyboard : public Keyboard {
  public:
    CheckingKeyboard(std::span<const std::uint8_t> bytes, const Devices& devices,
                     DevicePrinter& printer, KeystrokeReach* reach)
        : reach_(reach),
          bytes_(bytes),
          next_(devices.firstKey),
          terminalKeys_(devices.terminalKeys),
          moment_(momentOf(devices)),
          language_(devices.language),
          printer_(printer) {}

    // The dialogue is built on the console, which is built on this keyboard.
    void watch(const Dialogue& dialogue) { dialogue_ = &dialogue; }

    int nextKey() override {
        checkNow(false);
        stagesSinceKey = 0;
        if (next_ >= bytes_.size()) throw EndOfKeys();
        const int key = keyOf(bytes_[next_++]);
        typedLast_ = key != kKeyReturn && key != kKeyEscape;
        return key;
    }

    // Every check of the dialogue as it stands; `last` at the end of the run.
    void checkNow(bool last) {
        const ScreenModel& model = dialogue_->console.model();
        checkScreen(model);
        checkDesign(*dialogue_);
        if (const auto ended = printer_.takeEndedPrint()) {
            if (reach_) reach_->prints.push_back(*ended);
            checkPrintOutcome(model, *ended, language_);
            checkReportDate(std::string_view(printer_.bytes).substr(printer_.printStart()), moment_,
                            language_);
        }
        // Only the bytes printed since the last key (and two before them) are new.
        const std::size_t from = checkedBytes_ >= 2 ? checkedBytes_ - 2 : 0;
        if (containsNonsense(std::string_view(printer_.bytes).substr(from)))
            fail("non-finite number in printer bytes", printer_.bytes);
        checkedBytes_ = printer_.bytes.size();
        // The terminal, the dumps and the pixels, once for each screen not met before in this
        // process (they depend on nothing but the screen), except while an entry echoes what is
        // typed (the screen after the entry shows it, and so does the screen a run ends on).
        const bool echo = model.cursorVisible && typedLast_;
        if ((!echo || last) && scratch_.seen.insert(screenDigest(model))) {
            const bool thorough = ++scratch_.drawn % kThoroughEvery == 0;
            const std::vector<std::string> rows = checkShownScreen(model, thorough);
            checkAnsiScreen(model, rows);
            checkScreenDate(model, rows, moment_, language_, reach_);
            checkRendering(model, scratch_.image, thorough);
        }
    }

    int stagesSinceKey = 0;

  private:
    int keyOf(std::uint8_t byte) const {
        if (byte == 0 || byte == 'i') return kKeyNone;
        if (byte == 'I') return terminalKeys_ ? kKeyLeft : kKeyNone;
        if (byte == 0x7f) return terminalKeys_ ? kKeyBackspace : kKeyLeft;
        // A number entry shows its cursor; there, "n" could spell "nan" as typed text.
        if ((byte == 'n' || byte == 'N') && dialogue_->console.model().cursorVisible)
            return kKeyNone;
        return byte;
    }

    KeystrokeReach* reach_;
    std::span<const std::uint8_t> bytes_;
    std::size_t next_;
    bool terminalKeys_;
    Moment moment_;
    Language language_;
    DevicePrinter& printer_;
    const Dialogue* dialogue_ = nullptr;
    std::size_t checkedBytes_ = 0;
    // Kept from run to run: the screens already checked, and the pixel buffer.
    struct Scratch {
        ScreenSet seen;
        ScreenImage image;
        int drawn = 0;
    };
    static Scratch& scratch() {
        thread_local Scratch kept;
        return kept;
    }
    Scratch& scratch_ = scratch();
    bool typedLast_ = false;  // the last key given may have been echoed into an entry
};

// Every path back through the stages reads a key within a few stages; more means a loop that
// runs without reading.
constexpr int kMostStagesWithoutKey = 32;

}  // namespace

std::optional<KeystrokeFinding> runKeystrokes(std::span<const std::uint8_t> bytes,
                                              KeystrokeReach* reach) {
    const Devices devices = devicesOf(bytes);
    FakeDisplay display;
    FixedClock clock(ClockReading{devices.year, static_cast<int>(devices.month),
                                  static_cast<int>(devices.day), devices.milliseconds / 1000.0});
    DevicePrinter printer(devices.printer, devices.faultAt);

    CheckingKeyboard keyboard(bytes, devices, printer, reach);
    auto console = std::make_unique<Console>(display, keyboard);
    Dialogue dialogue{*console, clock, printer, devices.language};
    keyboard.watch(dialogue);

    try {
        try {
            FlowStage stage = FlowStage::StartUp;
            while (stage != FlowStage::End) {
                stage = runStage(dialogue, stage);
                if (++keyboard.stagesSinceKey > kMostStagesWithoutKey)
                    fail("stages cycle without reading a key");
            }
        } catch (const EndOfKeys&) {
        }
        keyboard.checkNow(true);
    } catch (const Unsound& unsound) {
        return unsound.finding;
    }
    return std::nullopt;
}

}  // namespace trafoc::test
