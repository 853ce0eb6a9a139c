// trafoc.html: the dialogue in the browser page. Each run goes from the title screen to the
// menu's end, in the language the page's switch names at its start; the page then offers to
// start again, and the reports printed so far stay in its printer panel.

#include <emscripten.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "dialogue/flow.h"
#include "web/page_devices.h"

// clang-format off
// The language the operator chose in the page ("cs" or "en"), into `code` (room for 8).
EM_JS(void, pageLanguage, (char* code), {
    const name = String(trafocPage.language()).slice(0, 7);
    for (let i = 0; i < name.length; ++i) HEAPU8[code + i] = name.charCodeAt(i) & 0x7f;
    HEAPU8[code + name.length] = 0;
});
// clang-format on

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
        char code[8] = {};
        pageLanguage(code);
        dialogue.language = languageNamed(code).value_or(Language::Czech);
        dialogue.observer = &download;
        runDialogue(dialogue);
        waitForRestart();
    }
}
