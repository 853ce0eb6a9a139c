/*
 * Supplies the current date and time, from the system's local time or from a text given
 * beforehand. parseDateTime checks the text and turns it into a reading, which makeClock wraps in
 * a FixedClock; without one it makes a SystemClock. Both count the time of day in seconds since
 * midnight.
 */
#include "platform/clocks.h"

#include <ctime>

namespace trafoc {
namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12, as it indexes the table unchecked.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The number written in text[from, from + count), all digits; -1 otherwise.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        // No number read here is negative, so the caller's lower bounds also catch -1.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

ClockReading SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    ClockReading reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    // A leap second (tm_sec 60) is held at the last second of the day.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // 13:30:15 and half a second gives 46800 + 1800 + 15 + 0.5 = 48615.5.
    reading.secondsOfDay =
        local.tm_hour * 3600 + local.tm_min * 60 + second + static_cast<double>(ts.tv_nsec) / 1e9;
    return reading;
}

std::optional<ClockReading> parseDateTime(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // The month is checked before daysInMonth uses it as an index. 2023-02-29 fails here, as 29 is
    // more than 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return ClockReading{year, month, day, static_cast<double>(hour * 3600 + minute * 60 + second)};
}

std::unique_ptr<Clock> makeClock(const std::optional<ClockReading>& now) {
    if (now) return std::make_unique<FixedClock>(*now);
    return std::make_unique<SystemClock>();
}

}  // namespace trafoc
