#pragma once
// The desktop front-end: shows the screen model in an SDL2 window with the same pixels as the
// PNG dump (integer scaling, black borders keeping the aspect), reads its keys, blinks, beeps.
// Built only into the trafoc-window helper, so that trafoc itself loads no SDL2.

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "console/devices.h"
#include "console/screen_model.h"
#include "render/screen_render.h"

struct SDL_Window;

namespace trafoc {

// Thrown by nextKey when the operator closes the window; the program then ends as the menu's
// choice "Konec" would.
class WindowClosed : public std::exception {
  public:
    const char* what() const noexcept override { return "the window was closed"; }
};

// Thrown by nextKey when the desktop's display went away (the X server ended): the dialogue
// then ends as on an ending signal, and what() is the one line the program tells.
class DisplayLost : public std::exception {
  public:
    explicit DisplayLost(std::string line) : line_(std::move(line)) {}
    const char* what() const noexcept override { return line_.c_str(); }

  private:
    std::string line_;
};

class SdlWindow : public Display, public Keyboard {
  public:
    // Half a blink period: blinking characters change phase this often (about 2 Hz).
    static constexpr std::uint32_t kBlinkHalfPeriodMs = 250;
    static constexpr std::uint32_t kBeepMs = 400;
    static constexpr int kBeepHz = 800;

    // Opens the window on the desktop. The error is one line without the program name: no
    // display (DISPLAY and WAYLAND_DISPLAY unset), or the video system failed to start.
    static std::variant<std::unique_ptr<SdlWindow>, std::string> open();

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const ScreenModel& model) override;
    // A 0.4 s tone where an audio device opened, otherwise a brief flash of the window.
    void beep() override;
    // Sleeps until a key (waking only for the blink); throws WindowClosed when the window is
    // closed, DisplayLost when its display went away, Terminated on an ending signal (also
    // behind a backlog of keys: the window looks at the signal between events).
    int nextKey() override;

    int scale() const { return scale_; }

  private:
    SdlWindow(SDL_Window* window, int scale, void* xDisplay);
    void openAudio();
    // Draws the screen, or with `blinkingCellsOnly` just the cells that change with the blink.
    void draw(bool blinkingCellsOnly = false);
    // Turns one window event into keys or a redraw.
    void handle(const void* event);
    // Draws the screen image scaled down into a window smaller than it, keeping its aspect.
    void drawReduced(void* surface, int height);

    SDL_Window* window_;
    int scale_;                           // the scale the window opened with
    void* xDisplay_;                      // SDL's X11 connection, none on other desktops
    std::uint32_t audio_ = 0;             // the audio device, 0 when none opened
    const ScreenModel* model_ = nullptr;  // the console's model, kept for redrawing
    ScreenImage image_;
    BlinkPhase phase_ = BlinkPhase::Shown;
    std::uint32_t nextBlinkAt_ = 0;
    std::deque<int> keys_;
    bool closed_ = false;
    bool flashed_ = false;  // draw the flash of a beep instead of the screen
};

}  // namespace trafoc
