/*
 * Carries the dialogue's device calls over to the page's script. The JavaScript functions at the
 * top read the program's memory through addresses and sizes, and the device classes below prepare
 * the buffers they read. Calls that await the page suspend the program until its promise settles,
 * so to the dialogue they look like ordinary blocking calls; the others return at once.
 */
#include "web/page_devices.h"

#include <emscripten.h>

#include <string>

#include "documents/design_file.h"
#include "render/page_text.h"

// The page's script keeps its part in the global object `trafocPage` (page.js).

// clang-format off
EM_JS(void, pageShow, (const std::uint8_t* shown, const std::uint8_t* hidden, int width,
                       int height), {
    trafocPage.show(HEAPU8.subarray(shown, shown + width * height * 4),
                    hidden ? HEAPU8.subarray(hidden, hidden + width * height * 4) : null,
                    width, height);
});

EM_ASYNC_JS(void, pageBeep, (), {
    await trafocPage.beep();
});

EM_ASYNC_JS(int, pageNextKey, (), {
    return await trafocPage.nextKey();
});

// `date` must have room for three ints; its byte address is shifted by 2 to index the 32-bit heap.
// The result is seconds since midnight, so 13:30:15.250 gives 48615.25. Date and time come from
// one reading and cannot straddle midnight.
EM_JS(double, pageNow, (int* date), {
    const now = trafocPage.now();
    HEAP32[date >> 2] = now.getFullYear();
    HEAP32[(date >> 2) + 1] = now.getMonth() + 1;
    HEAP32[(date >> 2) + 2] = now.getDate();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});

// The raw bytes are copied with slice because the printer clears its buffer after the call; the
// text can be a view, as it is decoded at once.
EM_JS(void, pageReport, (const unsigned char* raw, int rawSize, const char* text, int textSize), {
    trafocPage.addReport(HEAPU8.slice(raw, raw + rawSize),
                         new TextDecoder().decode(HEAPU8.subarray(text, text + textSize)));
});

EM_JS(void, pageDesign, (const char* text, int size), {
    trafocPage.offerDesign(new TextDecoder().decode(HEAPU8.subarray(text, text + size)));
});

EM_ASYNC_JS(void, pageEnded, (), {
    await trafocPage.ended();
});
// clang-format on

namespace trafoc {
namespace {

// Widens 3 bytes a pixel to 4 with full opacity: pixel 2 moves from bytes 6-8 to bytes 8-10, and
// byte 11 becomes 255.
void toRgba(const ScreenImage& image, std::vector<std::uint8_t>& out) {
    const std::size_t pixels = image.rgb.size() / 3;
    out.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i] = image.rgb[3 * i];
        out[4 * i + 1] = image.rgb[3 * i + 1];
        out[4 * i + 2] = image.rgb[3 * i + 2];
        out[4 * i + 3] = 255;
    }
}

}  // namespace

void CanvasDisplay::present(const ScreenModel& model) {
    renderScreen(model, BlinkPhase::Shown, image_);
    toRgba(image_, shown_);
    const bool blinking = hasBlinkingCells(model);
    if (blinking) {
        // Reuses image_, so the shown phase must already have been converted into shown_.
        renderScreen(model, BlinkPhase::Hidden, image_);
        toRgba(image_, hidden_);
    }
    // Null tells the page there is only one phase; hidden_ may still hold an earlier screen then.
    // The page receives views of these buffers, which the next present overwrites.
    pageShow(shown_.data(), blinking ? hidden_.data() : nullptr, image_.width, image_.height);
}

void CanvasDisplay::beep() { pageBeep(); }

int PageKeyboard::nextKey() { return pageNextKey(); }

ClockReading BrowserClock::now() {
    int date[3] = {};
    const double seconds = pageNow(date);
    return ClockReading{date[0], date[1], date[2], seconds};
}

PrinterFault PagePrinter::open() {
    // Drops bytes left from a report that was never closed.
    bytes_.clear();
    return PrinterFault::None;
}

PrinterFault PagePrinter::write(std::span<const unsigned char> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return PrinterFault::None;
}

PrinterFault PagePrinter::close() {
    const std::string text = renderText(bytes_);
    pageReport(bytes_.data(), static_cast<int>(bytes_.size()), text.data(),
               static_cast<int>(text.size()));
    bytes_.clear();
    return PrinterFault::None;
}

void DesignDownload::resultsShown(const DesignRequest& request, const DesignChoices& choices,
                                  const Evaluation& evaluation) {
    const DesignEntries entries{request, choices};
    const std::string text = designFileText(designDocument(entries, evaluation));
    pageDesign(text.data(), static_cast<int>(text.size()));
}

void waitForRestart() { pageEnded(); }

}  // namespace trafoc
