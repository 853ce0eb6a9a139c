// trafoc.html: the dialogue in the browser page. Each run goes from the title screen to the
// menu's end; the page then offers to start again, and the reports printed so far stay in its
// printer panel.

#include <memory>

#include "console/console.h"
#include "dialogue/flow.h"
#include "web/page_devices.h"

int main() {
    using namespace trafoc;
    CanvasDisplay display;
    PageKeyboard keyboard;
    BrowserClock clock;
    PagePrinter printer;
    DesignDownload download;
    for (;;) {
        auto console = std::make_unique<Console>(display, keyboard);
        Dialogue dialogue{*console, clock, printer};
        dialogue.observer = &download;
        runDialogue(dialogue);
        waitForRestart();
    }
}
