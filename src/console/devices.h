#pragma once
// The devices behind the console, injected so that tests and scripted runs need no terminal:
// a display that shows the screen model, a keyboard, and a clock.

#include <exception>

namespace trafoc {

class ScreenModel;

// Key codes delivered by a Keyboard: 1-255 are characters (13 RETURN, 8 Backspace, 27 Escape),
// kKeyLeft is the left cursor key, kKeyNone any other key that produces no character.
inline constexpr int kKeyNone = 0;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyLeft = 0x100;

class Display {
  public:
    virtual ~Display() = default;
    // Shows the model as it stands; called every time the dialogue is about to wait for a key.
    virtual void present(const ScreenModel& model) = 0;
    // The tone of about 800 Hz for a quarter of a second; the dialogue goes on after ~0.4 s.
    virtual void beep() = 0;
};

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Waits for the next key and returns its code (see above). A keyboard that has no more
    // keys to give (a finished script) throws EndOfKeys.
    virtual int nextKey() = 0;
};

// Thrown by a scripted keyboard when its keys run out; the program then writes the screen.
class EndOfKeys : public std::exception {
  public:
    const char* what() const noexcept override { return "no more keys"; }
};

struct ClockReading {
    int year = 1992;
    int month = 1;
    int day = 1;
    double secondsOfDay = 0;  // seconds since midnight, with a fraction
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual ClockReading now() = 0;
};

}  // namespace trafoc
