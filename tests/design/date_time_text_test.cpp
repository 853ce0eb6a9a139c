#include "design/date_time_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace trafoc {
namespace {

struct StampCase {
    CalendarReading reading;
    const char* designDate;
    const char* printDate;
    const char* time;
};

constexpr double kHour = 3600;

TEST(DateTimeText, FormsAllThreeTextsFromOneReading) {
    const StampCase cases[] = {
        // Leading zeros of day and month blank on screen, but not on paper.
        {{1992, 3, 5, 9 * kHour + 5 * 60 + 7.0}, " 5. 3.92", "05-03-1992", "09:05:07"},
        // Zeros that are significant digits stay on the screen.
        {{1992, 10, 10, 0}, "10.10.92", "10-10-1992", "00:00:00"},
        {{1992, 1, 20, 12 * kHour}, "20. 1.92", "20-01-1992", "12:00:00"},
        {{1992, 11, 30, 23 * kHour + 59 * 60 + 59.0}, "30.11.92", "30-11-1992", "23:59:59"},
        {{1992, 12, 1, 0}, " 1.12.92", "01-12-1992", "00:00:00"},
        // The year's zero is never blanked.
        {{2005, 1, 9, 0}, " 9. 1.05", "09-01-2005", "00:00:00"},
        {{2000, 7, 4, 0}, " 4. 7.00", "04-07-2000", "00:00:00"},
        // Seconds round to the nearest whole second; a half goes up and carries on.
        {{1992, 3, 5, 59.4}, " 5. 3.92", "05-03-1992", "00:00:59"},
        {{1992, 3, 5, 59.5}, " 5. 3.92", "05-03-1992", "00:01:00"},
        {{1992, 3, 5, kHour - 0.5}, " 5. 3.92", "05-03-1992", "01:00:00"},
        {{1992, 3, 5, 86399.4}, " 5. 3.92", "05-03-1992", "23:59:59"},
        // Past 23:59:59.5 the carry runs into the next day, the date going with it.
        {{1992, 3, 5, 86399.6}, " 6. 3.92", "06-03-1992", "00:00:00"},
        {{1992, 3, 31, 86399.5}, " 1. 4.92", "01-04-1992", "00:00:00"},
        {{1999, 12, 31, 86399.9}, " 1. 1.00", "01-01-2000", "00:00:00"},
        {{1992, 2, 28, 86399.9}, "29. 2.92", "29-02-1992", "00:00:00"},
        {{1900, 2, 28, 86399.9}, " 1. 3.00", "01-03-1900", "00:00:00"},
        {{2000, 2, 29, 86399.9}, " 1. 3.00", "01-03-2000", "00:00:00"},
        // A clock reading below zero or without a value counts as midnight.
        {{1992, 3, 5, -3}, " 5. 3.92", "05-03-1992", "00:00:00"},
        {{1992, 3, 5, std::numeric_limits<double>::quiet_NaN()},
         " 5. 3.92",
         "05-03-1992",
         "00:00:00"},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.reading.secondsOfDay);
        const StampedTime stamp = roundToSecond(c.reading);
        EXPECT_EQ(designDateText(stamp), c.designDate);
        EXPECT_EQ(printDateText(stamp), c.printDate);
        EXPECT_EQ(timeText(stamp), c.time);
    }
}

TEST(DateTimeText, ScreenDateKeepsEightCharactersWithDotsInPlace) {
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            const std::string text = designDateText(roundToSecond({1992, month, day, 0}));
            ASSERT_EQ(text.size(), 8u);
            EXPECT_EQ(text[2], '.');
            EXPECT_EQ(text[5], '.');
            // Only a leading zero of the day or month may become a blank.
            EXPECT_EQ(text[0] == ' ', day < 10) << text;
            EXPECT_EQ(text[3] == ' ', month < 10) << text;
            EXPECT_NE(text[1], ' ');
            EXPECT_NE(text[4], ' ');
            // Significant zeros (the 10th, 20th, 30th, October) stay visible.
            EXPECT_EQ(text.substr(0, 5).find('0') != std::string::npos,
                      day % 10 == 0 || month % 10 == 0)
                << text;
        }
    }
}

}  // namespace
}  // namespace trafoc
