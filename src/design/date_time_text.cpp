#include "design/date_time_text.h"

#include <cmath>

namespace trafoc {
namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Two digits with a leading zero; `blankZero` shows that zero as a blank instead.
void appendTwoDigits(std::string& text, int value, bool blankZero = false) {
    int v = ((value % 100) + 100) % 100;
    text += v < 10 ? (blankZero ? ' ' : '0') : static_cast<char>('0' + v / 10);
    text += static_cast<char>('0' + v % 10);
}

}  // namespace

StampedTime roundToSecond(const CalendarReading& reading) {
    StampedTime stamp{reading.year, reading.month, reading.day, 0, 0, 0};
    double seconds = reading.secondsOfDay;
    if (!(seconds > 0)) seconds = 0;  // also catches a reading that is not a number
    // floor(x + 0.5): the nearest whole second, a half going up; the carry follows below.
    double whole = std::floor(seconds + 0.5);
    long long total = whole >= kSecondsPerDay ? kSecondsPerDay : static_cast<long long>(whole);
    if (total >= kSecondsPerDay) {
        // 23:59:59.5 and later round to the midnight that starts the next day.
        total -= kSecondsPerDay;
        if (++stamp.day > daysInMonth(stamp.year, stamp.month)) {
            stamp.day = 1;
            if (++stamp.month > 12) {
                stamp.month = 1;
                ++stamp.year;
            }
        }
    }
    stamp.hour = static_cast<int>(total / 3600);
    stamp.minute = static_cast<int>(total / 60 % 60);
    stamp.second = static_cast<int>(total % 60);
    return stamp;
}

std::string designDateText(const StampedTime& stamp) {
    std::string text;
    appendTwoDigits(text, stamp.day, true);
    text += '.';
    appendTwoDigits(text, stamp.month, true);
    text += '.';
    appendTwoDigits(text, stamp.year);
    return text;
}

std::string printDateText(const StampedTime& stamp) {
    std::string text;
    appendTwoDigits(text, stamp.day);
    text += '-';
    appendTwoDigits(text, stamp.month);
    text += '-';
    int year = stamp.year < 0 ? 0 : stamp.year;
    std::string digits = std::to_string(year);
    if (digits.size() < 4) text.append(4 - digits.size(), '0');
    text += digits;
    return text;
}

std::string timeText(const StampedTime& stamp) {
    std::string text;
    appendTwoDigits(text, stamp.hour);
    text += ':';
    appendTwoDigits(text, stamp.minute);
    text += ':';
    appendTwoDigits(text, stamp.second);
    return text;
}

}  // namespace trafoc
