#pragma once
// The date and time texts of the results screen and of the printed report, formed from one
// clock reading with the seconds rounded to the nearest whole second.

#include <string>

namespace trafoc {

// A reading of a clock: the calendar date and the seconds since midnight, with a fraction.
struct CalendarReading {
    int year = 1992;
    int month = 1;
    int day = 1;
    double secondsOfDay = 0;
};

// A calendar date and a time of day in whole seconds.
struct StampedTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The reading with its seconds rounded to the nearest whole second (a half goes up). The carry
// runs on into the minutes and hours and, from 23:59:59.5 on, into the next day, so that the
// date and the time always name the same moment. A fraction below zero or a reading that is not
// a number counts as midnight.
StampedTime roundToSecond(const CalendarReading& reading);

// "dd.mm.yy" of the results screen, eight characters with the dots in positions 3 and 6; a
// leading zero of the day and of the month is shown as a blank (" 5. 3.92", "10.10.92").
std::string designDateText(const StampedTime& stamp);

// "dd-mm-yyyy" of the printed report, day and month always of two digits (05-03-1992).
std::string printDateText(const StampedTime& stamp);

// "hh:mm:ss" on the 24-hour clock, two digits each.
std::string timeText(const StampedTime& stamp);

}  // namespace trafoc
