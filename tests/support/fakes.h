#pragma once
// Fakes of the three outside devices (display, keyboard, clock) and of the printer, and a rig
// that wires them into a Console. Nothing here sleeps or needs a terminal.

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "console/box_characters.h"
#include "console/console.h"
#include "console/printer_stream.h"

namespace trafoc::test {

class FakeDisplay : public Display {
  public:
    void present(const ScreenModel&) override { ++presents; }
    void beep() override { ++beeps; }
    int presents = 0;
    int beeps = 0;
};

// Gives the keys it was handed, in order, then throws EndOfKeys.
class ScriptKeyboard : public Keyboard {
  public:
    int nextKey() override;
    // Every byte of the text is one key ('\r' is RETURN).
    void type(std::string_view text);
    void press(int key) { keys_.push_back(key); }
    bool empty() const { return keys_.empty(); }
    int taken = 0;

  private:
    std::deque<int> keys_;
};

class FakeClock : public Clock {
  public:
    ClockReading now() override { return reading; }
    ClockReading reading{1992, 3, 5, 9 * 3600 + 5 * 60 + 7.0};
};

// Keeps the printer bytes in memory; a fault can be set for open, write or close.
class MemorySink : public ByteSink {
  public:
    PrinterFault open() override;
    PrinterFault write(std::span<const unsigned char> bytes) override;
    PrinterFault close() override;
    std::string faultDetail() const override { return detail; }

    std::string bytes;
    std::string detail;  // what faultDetail tells; none by default
    PrinterFault openFault = PrinterFault::None;
    PrinterFault writeFault = PrinterFault::None;
    PrinterFault closeFault = PrinterFault::None;
    int opens = 0;
    int closes = 0;
};

// A console on fakes. Heap-allocate it (the screen model is large).
struct ConsoleRig {
    FakeDisplay display;
    ScriptKeyboard keyboard;
    Console console{display, keyboard};

    // Queues keys (each byte one key).
    void type(std::string_view text) { keyboard.type(text); }

    // Row r of the screen as the scripted front-end writes it (trailing blanks removed).
    std::string row(int r) const { return rowText(console.model(), r); }
    const Cell& cell(int r, int c) const { return console.model().cell(r, c); }
    std::string screen() const { return screenText(console.model()); }
};

std::unique_ptr<ConsoleRig> makeConsoleRig();

}  // namespace trafoc::test
