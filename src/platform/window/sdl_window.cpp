#include "platform/window/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "console/box_characters.h"
#include "console/message_text.h"
#include "platform/signals.h"
#include "platform/window/x11_errors.h"

namespace trafoc {
namespace {

constexpr int kAudioRate = 22050;
constexpr std::int16_t kToneAmplitude = 6000;
// How long the window stays white for a beep without sound.
constexpr std::uint32_t kFlashMs = 100;
// The longest sleep between looks at an ending signal.
constexpr std::uint32_t kSignalPollMs = 500;

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Whether a sound server or a sound card is there to try: without one, the sound libraries
// would only fill the standard error with complaints on the way to failing.
bool soundMayWork() {
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        const std::string folder = runtime;
        if (::access((folder + "/pulse/native").c_str(), F_OK) == 0 ||
            ::access((folder + "/pipewire-0").c_str(), F_OK) == 0)
            return true;
    }
    return ::access("/dev/snd", F_OK) == 0;
}

// The key code of a typed character: plain ASCII as itself, anything else a key without a
// character, as in the terminal.
void takeText(const char* text, std::deque<int>& keys) {
    for (const char* p = text; *p != '\0';) {
        const auto lead = static_cast<unsigned char>(*p);
        int length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        keys.push_back(lead < 127 && lead >= ' ' ? lead : kKeyNone);
        for (int i = 0; i < length && *p != '\0'; ++i) ++p;
    }
}

// Called by SDL for every event it takes in. Once an ending signal was noted, the events still
// waiting are dropped, so that SDL's reading of a long backlog ends and the signal is seen.
int SDLCALL dropBacklogOnEndingSignal(void* xDisplay, SDL_Event*) {
    if (pendingSignal() != 0) discardQueuedEvents(xDisplay);
    return 0;
}

}  // namespace

std::variant<std::unique_ptr<SdlWindow>, std::string> SdlWindow::open() {
    if (!hasDisplay())
        return std::string(
            "no display to open the window on (DISPLAY and "
            "WAYLAND_DISPLAY are not set)");
    // Ending signals are the program's own (they end the dialogue like in the terminal).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's pixels go to the desktop as they are (shared memory on X11), without a 3D
    // renderer that a desktop without graphics hardware would emulate at great cost.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window closed by the desktop, or by the dialogue's end, is no failure of the program.
    ignoreEventsSentToGoneWindows();
    // Without WAYLAND_DISPLAY the desktop is X11: the Wayland driver would only complain on
    // its way to failing. SDL_VIDEODRIVER, when set, still decides.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    if (waylandDisplay == nullptr || *waylandDisplay == '\0')
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // The display named by the environment cannot be reached: one line naming it.
    auto unreachable = [](const std::string& why) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::string error = "no display to open the window on: cannot reach";
        if (x11 != nullptr && *x11 != '\0') error += " DISPLAY=" + inQuotes(x11, Quoted::Short);
        if (wayland != nullptr && *wayland != '\0')
            error += " WAYLAND_DISPLAY=" + inQuotes(wayland, Quoted::Short);
        return error + " (" + why + ")";
    };
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return unreachable(SDL_GetError());
    // Without a desktop to reach SDL falls back to drivers that draw into memory only: the
    // window would run the dialogue where nobody can see it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    if (driverName.empty() || driverName == "offscreen" || driverName == "dummy") {
        SDL_Quit();
        return unreachable(driverName.empty() ? std::string("no video driver")
                                              : "only the " + driverName + " driver");
    }

    // The largest whole scale at which the 640 x 480 screen fits the desktop, at least 1.
    SDL_Rect usable{0, 0, kPixelWidth, kPixelHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    const int scale = std::max(1, std::min(usable.w / kPixelWidth, usable.h / kPixelHeight));

    SDL_Window* window =
        SDL_CreateWindow("trafoc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kPixelWidth * scale, kPixelHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::string error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_Quit();
        return error;
    }
    if (SDL_GetWindowSurface(window) == nullptr) {
        std::string error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return error;
    }
    // On X11: a server that goes away ends the dialogue as an ending signal does, and an
    // ending signal is seen even while SDL reads a backlog of events.
    void* xDisplay = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11)
        xDisplay = system.info.x11.display;
#endif
    if (xDisplay != nullptr) {
        watchForLostDisplay(xDisplay);
        SDL_AddEventWatch(&dropBacklogOnEndingSignal, xDisplay);
    }
    auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, scale, xDisplay));
    opened->openAudio();
    SDL_StartTextInput();
    return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, int scale, void* xDisplay)
    : window_(window), scale_(scale), xDisplay_(xDisplay) {}

SdlWindow::~SdlWindow() {
    if (xDisplay_ != nullptr) SDL_DelEventWatch(&dropBacklogOnEndingSignal, xDisplay_);
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    // Without its display the window is gone already, and taking it down would only ask the
    // server that is no more.
    if (displayLost()) return;
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::openAudio() {
    if (!soundMayWork() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (audio_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The window is drawn straight into its surface: the screen image at the largest whole scale
// that fits, in the middle, black around it. A blink updates only the blinking cells.
void SdlWindow::draw(bool blinkingCellsOnly) {
    if (model_ == nullptr || displayLost()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const int height = screenImageHeight(*model_);
    if (!flashed_) renderScreen(*model_, phase_, image_);
    if (surface->w < kPixelWidth || surface->h < height) {
        drawReduced(surface, height);
        return;
    }
    const int scale = std::max(1, std::min(surface->w / kPixelWidth, surface->h / height));
    const int left = std::max(0, (surface->w - kPixelWidth * scale) / 2);
    const int top = std::max(0, (surface->h - height * scale) / 2);

    // The screen rectangles to copy, in screen pixels.
    std::vector<SDL_Rect> areas;
    if (blinkingCellsOnly && !flashed_) {
        for (int r = 1; r <= model_->rows(); ++r) {
            const auto& cells = model_->rowCells(r);
            for (int c = 1; c <= kColumns; ++c) {
                if (!cellLook(cells[static_cast<std::size_t>(c - 1)], model_->mode()).blink)
                    continue;
                const int x = (c - 1) * kCellWidth;
                if (!areas.empty() && areas.back().y == (r - 1) * kCellHeight &&
                    areas.back().x + areas.back().w == x) {
                    areas.back().w += kCellWidth;
                } else {
                    areas.push_back(SDL_Rect{x, (r - 1) * kCellHeight, kCellWidth, kCellHeight});
                }
            }
        }
        if (areas.empty()) return;
    } else {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        areas.push_back(SDL_Rect{0, 0, kPixelWidth, height});
    }

    const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
    // The last colour mapped, as the screens hold long runs of one colour.
    Rgb lastColour{};
    Uint32 lastPixel = SDL_MapRGB(surface->format, 0, 0, 0);
    auto pixelOf = [&](const Rgb& colour) {
        if (!(colour == lastColour)) {
            lastColour = colour;
            lastPixel = SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue);
        }
        return lastPixel;
    };
    const bool direct = surface->format->BytesPerPixel == 4;
    if (direct && SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    std::vector<SDL_Rect> updated;
    for (const SDL_Rect& area : areas) {
        const int x1 = std::min(area.x + area.w, (surface->w - left) / scale);
        const int y1 = std::min(area.y + area.h, (surface->h - top) / scale);
        for (int y = area.y; y < y1; ++y)
            for (int x = area.x; x < x1; ++x) {
                const Uint32 pixel = flashed_ ? white : pixelOf(image_.at(x, y));
                if (direct) {
                    auto* row = static_cast<unsigned char*>(surface->pixels) +
                                static_cast<std::ptrdiff_t>(top + y * scale) * surface->pitch;
                    for (int dy = 0; dy < scale; ++dy, row += surface->pitch) {
                        auto* out = reinterpret_cast<Uint32*>(row) + left + x * scale;
                        std::fill(out, out + scale, pixel);
                    }
                } else {
                    SDL_Rect block{left + x * scale, top + y * scale, scale, scale};
                    SDL_FillRect(surface, &block, pixel);
                }
            }
        updated.push_back(
            SDL_Rect{left + area.x * scale, top + area.y * scale, area.w * scale, area.h * scale});
    }
    if (direct && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (blinkingCellsOnly && !flashed_) {
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    } else {
        SDL_UpdateWindowSurface(window_);
    }
}

// Each pixel of the window is the mean of the screen pixels it covers: the whole screen stays in
// sight, in the middle, black around it.
void SdlWindow::drawReduced(void* target, int height) {
    auto* surface = static_cast<SDL_Surface*>(target);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    // The largest picture of the screen's proportions that the window holds.
    int width = surface->w;
    int shown = static_cast<int>(static_cast<long long>(width) * height / kPixelWidth);
    if (shown > surface->h) {
        shown = surface->h;
        width = static_cast<int>(static_cast<long long>(shown) * kPixelWidth / height);
    }
    if (width > 0 && shown > 0) {
        const int left = (surface->w - width) / 2;
        const int top = (surface->h - shown) / 2;
        const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
        for (int y = 0; y < shown; ++y) {
            const int y0 = y * height / shown;
            const int y1 = std::max(y0 + 1, (y + 1) * height / shown);
            for (int x = 0; x < width; ++x) {
                const int x0 = x * kPixelWidth / width;
                const int x1 = std::max(x0 + 1, (x + 1) * kPixelWidth / width);
                Uint32 pixel = white;
                if (!flashed_) {
                    int red = 0, green = 0, blue = 0;
                    for (int sy = y0; sy < y1; ++sy)
                        for (int sx = x0; sx < x1; ++sx) {
                            const Rgb colour = image_.at(sx, sy);
                            red += colour.red;
                            green += colour.green;
                            blue += colour.blue;
                        }
                    const int count = (y1 - y0) * (x1 - x0);
                    pixel = SDL_MapRGB(surface->format, static_cast<Uint8>(red / count),
                                       static_cast<Uint8>(green / count),
                                       static_cast<Uint8>(blue / count));
                }
                SDL_Rect dot{left + x, top + y, 1, 1};
                SDL_FillRect(surface, &dot, pixel);
            }
        }
    }
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::present(const ScreenModel& model) {
    model_ = &model;
    draw();
}

void SdlWindow::beep() {
    if (displayLost()) return;
    if (audio_ != 0) {
        const int samples = kAudioRate * static_cast<int>(kBeepMs) / 1000;
        std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
        for (int i = 0; i < samples; ++i)
            tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                kToneAmplitude * std::sin(2 * std::numbers::pi * kBeepHz * i / kAudioRate));
        SDL_ClearQueuedAudio(audio_);
        SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
        SDL_PauseAudioDevice(audio_, 0);
        SDL_Delay(kBeepMs);
        return;
    }
    flashed_ = true;
    draw();
    SDL_Delay(kFlashMs);
    flashed_ = false;
    draw();
    SDL_Delay(kBeepMs - kFlashMs);
}

void SdlWindow::handle(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                draw();
            break;
        case SDL_TEXTINPUT:
            takeText(event.text.text, keys_);
            break;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    keys_.push_back(kKeyReturn);
                    break;
                case SDLK_BACKSPACE:
                    keys_.push_back(kKeyBackspace);
                    break;
                case SDLK_ESCAPE:
                    keys_.push_back(kKeyEscape);
                    break;
                case SDLK_LEFT:
                    keys_.push_back(kKeyLeft);
                    break;
                default:
                    break;  // other keys do nothing; characters come as text input
            }
            break;
        default:
            break;
    }
}

int SdlWindow::nextKey() {
    for (;;) {
        throwIfTerminated();
        if (displayLost()) throw DisplayLost(lostDisplayLine());
        if (closed_) throw WindowClosed();
        if (!keys_.empty()) {
            const int key = keys_.front();
            keys_.pop_front();
            return key;
        }
        const bool blinking = model_ != nullptr && hasBlinkingCells(*model_);
        const std::uint32_t now = SDL_GetTicks();
        std::uint32_t wait = kSignalPollMs;
        if (blinking) {
            if (nextBlinkAt_ == 0) nextBlinkAt_ = now + kBlinkHalfPeriodMs;
            if (static_cast<std::int32_t>(nextBlinkAt_ - now) <= 0) {
                phase_ = phase_ == BlinkPhase::Shown ? BlinkPhase::Hidden : BlinkPhase::Shown;
                nextBlinkAt_ = now + kBlinkHalfPeriodMs;
                draw(true);
            }
            wait = std::min(wait, nextBlinkAt_ - now);
        } else if (phase_ != BlinkPhase::Shown) {
            phase_ = BlinkPhase::Shown;
            nextBlinkAt_ = 0;
            draw();
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) {
            handle(&event);
            // The events already there, as long as nothing ends the program.
            while (pendingSignal() == 0 && !displayLost() && SDL_PollEvent(&event) != 0)
                handle(&event);
        }
    }
}

}  // namespace trafoc
