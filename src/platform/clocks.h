#pragma once
// The clocks behind the date and time on the results screen and the printed report.

#include <memory>
#include <optional>
#include <string_view>

#include "console/devices.h"

namespace trafoc {

// The system's local date and time, with the fraction of the second.
class SystemClock : public Clock {
  public:
    ClockReading now() override;
};

// Always the same reading (the --now option; scripted runs that must be reproducible).
class FixedClock : public Clock {
  public:
    explicit FixedClock(ClockReading reading) : reading_(reading) {}
    ClockReading now() override { return reading_; }

  private:
    ClockReading reading_;
};

// Reads "YYYY-MM-DD HH:MM:SS": a real calendar date (year 1 to 9999, leap years of the
// Gregorian calendar) and a time from 00:00:00 to 23:59:59. Anything else gives nothing.
std::optional<ClockReading> parseDateTime(std::string_view text);

// The fixed clock of --now when given, else the system's clock.
std::unique_ptr<Clock> makeClock(const std::optional<ClockReading>& now);

}  // namespace trafoc
