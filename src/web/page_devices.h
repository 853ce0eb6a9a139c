#pragma once
// The dialogue's devices in the browser page: the canvas that shows the screen model, the keys
// typed into the page, the browser's clock, the printer panel and the design download. Each
// hands its work to the page's script (page.js) through the functions in page_devices.cpp.

#include <cstdint>
#include <vector>

#include "console/devices.h"
#include "console/printer_stream.h"
#include "dialogue/flow.h"
#include "documents/table_file.h"
#include "render/screen_render.h"

namespace trafoc {

// Draws each presented model onto the canvas (both blink phases where a cell blinks; the page
// alternates them) and sounds the beep.
class CanvasDisplay : public Display {
  public:
    void present(const ScreenModel& model) override;
    void beep() override;

  private:
    ScreenImage image_;
    std::vector<std::uint8_t> shown_;
    std::vector<std::uint8_t> hidden_;
};

// Keys from the page; a wait for one hands the browser its event loop until a key comes.
class PageKeyboard : public Keyboard {
  public:
    int nextKey() override;
};

// The browser's clock, in local time.
class BrowserClock : public Clock {
  public:
    ClockReading now() override;
};

// Each report from open to close becomes one report in the page's printer panel: its bytes
// and their text rendering.
class PagePrinter : public ByteSink {
  public:
    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;

  private:
    std::vector<unsigned char> bytes_;
};

// Each design the results screen shows is offered as a design file download, recording the
// tables the run designs with (own ones by their text).
class DesignDownload : public DesignObserver {
  public:
    void resultsShown(const DesignRequest& request, const DesignChoices& choices,
                      const Evaluation& evaluation) override;

    TableSource tables;
};

// Tells the page that the program has ended and waits until the operator starts it again.
void waitForRestart();

}  // namespace trafoc
