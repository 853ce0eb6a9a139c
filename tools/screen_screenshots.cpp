// Renders the README's screenshots (tools/screenshot_screens.h) into a folder as PNG files:
//
//   screen_screenshots FOLDER
//
// Each screen comes from the dialogue run in-process on the keys, as a scripted run would
// show it, at a fixed date so that the images do not change from one day to the next.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer_stream.h"
#include "dialogue/flow.h"
#include "platform/clocks.h"
#include "platform/key_script.h"
#include "platform/screen_png_dump.h"
#include "tools/screenshot_screens.h"

namespace {

using namespace trafoc;

class NoDisplay : public Display {
  public:
    void present(const ScreenModel&) override {}
    void beep() override {}
};

class NoPrinter : public ByteSink {
  public:
    PrinterFault open() override { return PrinterFault::None; }
    PrinterFault write(std::span<const unsigned char>) override { return PrinterFault::None; }
    PrinterFault close() override { return PrinterFault::None; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_screenshots FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Screenshot& shot : kScreenshots) {
        NoDisplay display;
        // The keys are plain bytes with raw carriage returns: no escapes to decode.
        ScriptedKeyboard keyboard(
            KeyScriptReader(std::make_unique<TextByteSource>(shot.keys), "screenshot keys"));
        FixedClock clock(kScreenshotTime);
        NoPrinter printer;
        auto console = std::make_unique<Console>(display, keyboard);
        Dialogue dialogue{*console, clock, printer};
        try {
            runDialogue(dialogue);
        } catch (const EndOfKeys&) {
        }
        const std::string path = folder + "/" + shot.file;
        if (const auto error = writeScreenPng(console->model(), path)) {
            std::fprintf(stderr, "screen_screenshots: %s\n", error->c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
