/*
 * Checks the reading of a date and time from text, and the clock of the running system. Both give
 * a date together with the seconds since midnight, so the tests compare calendar fields and one
 * number for the time of day. Text that is refused gives a result that tests as false, which is
 * why the accepted cases are asserted before a field is read.
 */
#include "platform/clocks.h"

#include <gtest/gtest.h>

#include <ctime>

namespace trafoc {
namespace {

TEST(ParseDateTime, ReadsDateAndTimeOfDay) {
    const auto reading = parseDateTime("1992-03-05 09:05:07");
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->year, 1992);
    EXPECT_EQ(reading->month, 3);
    EXPECT_EQ(reading->day, 5);
    EXPECT_EQ(reading->secondsOfDay, 9 * 3600 + 5 * 60 + 7);
}

TEST(ParseDateTime, AcceptsTheEdgesOfTheCalendarAndTheDay) {
    for (const char* text : {"2024-02-29 00:00:00", "2000-02-29 23:59:59", "1992-12-31 12:00:00",
                             "0001-01-01 00:00:00", "9999-12-31 23:59:59", "2023-04-30 10:10:10"})
        EXPECT_TRUE(parseDateTime(text)) << text;
    // The last second of the day: 23 * 3600 + 59 * 60 + 59 = 86399, one below the 86400 that no
    // reading may reach.
    EXPECT_EQ(parseDateTime("2000-01-01 23:59:59")->secondsOfDay, 86399);
}

TEST(ParseDateTime, RefusesWhatIsNoRealDateOrTime) {
    for (const char* text :
         {"2023-02-29 10:00:00",  // not a leap year
          "1900-02-29 10:00:00",  // a century that is no leap year
          "2023-04-31 10:00:00",  // April has 30 days
          "2023-13-01 10:00:00", "2023-00-10 10:00:00", "2023-01-00 10:00:00",
          "0000-01-01 10:00:00",  // there is no year 0
          "2023-01-01 24:00:00", "2023-01-01 10:60:00", "2023-01-01 10:00:60",
          "2023-1-01 10:00:00",  // two digits each
          "2023-01-01T10:00:00", "2023-01-01 10:00", "2023-01-01 10:00:00 ", " 2023-01-01 10:00:00",
          "2023-01-01 1a:00:00", "2023-01-01 -1:00:00", "", "yesterday"})
        EXPECT_FALSE(parseDateTime(text)) << text;
}

TEST(SystemClock, GivesTodaysLocalDateAndATimeOfDay) {
    SystemClock clock;
    // Taken before the clock is asked, so the clock's reading can only be equal or later, which
    // the lower bound below relies on.
    const std::time_t before = std::time(nullptr);
    const ClockReading reading = clock.now();
    std::tm local{};
    localtime_r(&before, &local);
    // The two readings may straddle midnight; then only the time of day is checked.
    if (local.tm_hour != 23 || local.tm_min != 59) {
        // The C library counts years from 1900 and months from 0, hence the two corrections.
        EXPECT_EQ(reading.year, local.tm_year + 1900);
        EXPECT_EQ(reading.month, local.tm_mon + 1);
        EXPECT_EQ(reading.day, local.tm_mday);
        const double seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        EXPECT_GE(reading.secondsOfDay, seconds);
        // Five seconds of slack for a slow machine between the two readings.
        EXPECT_LT(reading.secondsOfDay, seconds + 5);
    }
    EXPECT_GE(reading.secondsOfDay, 0);
    EXPECT_LT(reading.secondsOfDay, 86400);
}

}  // namespace
}  // namespace trafoc
