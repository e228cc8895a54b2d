/*
 * Checks the texts a TimeSource makes from a clock reading and a TimeFormat. Each case fixes the
 * clock at one LocalTime, then compares the time alone and the date with the time against literal
 * strings. The formats differ in separator, hour count, leading zero, AM/PM texts and date
 * function, so a failing case points at one of these. At exactly 00:00:00 the combined text is
 * expected to be the date alone, while the time text still shows midnight. A last test swaps the
 * fixed clock for one that moves between readings.
 */
#include "core/time_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"

namespace varnholt {
namespace {

// Pads by one zero at most, so it suits values from 0 to 99: 7 gives "07", 12 stays "12".
std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Month/day/year in two digits each.
std::string ZeroPaddedDate(const LocalTime& time) {
  // The remainder keeps the last two digits of the year, so 2024 becomes "24".
  return TwoDigits(time.month) + "/" + TwoDigits(time.day) + "/" + TwoDigits(time.year % 100);
}

// Day.month.year with the year in four digits.
std::string DottedDate(const LocalTime& time) {
  return TwoDigits(time.day) + "." + TwoDigits(time.month) + "." + std::to_string(time.year);
}

// The values are handed on by position. The two flags, and the two marker texts, have the same
// type, so swapping them would still compile.
TimeFormat Format(std::function<std::string(const LocalTime&)> date, std::string separator,
                  bool twelve_hour, bool leading_zero, std::string am, std::string pm) {
  return {std::move(date), std::move(separator), twelve_hour,
          leading_zero,    std::move(am),        std::move(pm)};
}

const TimeFormat kTwelveHourUs = testing::TwelveHourUs();
// The AM and PM texts are set although the clock counts 24 hours: the expected "07:04:09" proves
// that they are left out then.
const TimeFormat kTwentyFourHour = Format(ZeroPaddedDate, ":", false, true, "AM", "PM");
const TimeFormat kDotted = Format(DottedDate, ".", false, true, "", "");
const TimeFormat kTwentyFourHourNoZero = Format(ZeroPaddedDate, ":", false, false, "AM", "PM");
// Borrows the unpadded date, so "3/5/24 01:04:09 pm" shows that the leading zero applies to the
// hour and not to the date. The lower-case markers must come through as given.
const TimeFormat kTwelveHourWithZero =
    Format(testing::TwelveHourUs().short_date, ":", true, true, "am", "pm");

// The lambda holds its own copy of the time, so each reading gives the same value and the source
// may outlive the argument.
TimeSource At(LocalTime time, const TimeFormat& format) {
  return TimeSource{[time] { return time; }, format};
}

// The text in "what" becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct TimeCase {
  const char* what;
  LocalTime time;
  TimeFormat format;
  const char* time_text;
  const char* date_time_text;
};

class TimeTexts : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, TimeAndDateTimeText) {
  const TimeCase& c = GetParam();
  const TimeSource source = At(c.time, c.format);
  EXPECT_EQ(source.TimeText(), c.time_text);
  EXPECT_EQ(source.DateTimeText(), c.date_time_text);
}

// In twelve-hour form 17 becomes 5 PM, while hours 0 and 12 both show as 12, with AM and PM. One
// second after midnight the time is back in the combined text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTexts,
    ::testing::Values(
        TimeCase{"TwelveHourAfternoon",
                 {2024, 12, 14, 17, 35, 2},
                 kTwelveHourUs,
                 "5:35:02 PM",
                 "12/14/24 5:35:02 PM"},
        TimeCase{"TwelveHourNoon",
                 {2024, 3, 5, 12, 0, 7},
                 kTwelveHourUs,
                 "12:00:07 PM",
                 "3/5/24 12:00:07 PM"},
        TimeCase{"TwelveHourAfterMidnight",
                 {2024, 3, 5, 0, 15, 30},
                 kTwelveHourUs,
                 "12:15:30 AM",
                 "3/5/24 12:15:30 AM"},
        TimeCase{"TwelveHourLastMorningSecond",
                 {2024, 3, 5, 11, 59, 59},
                 kTwelveHourUs,
                 "11:59:59 AM",
                 "3/5/24 11:59:59 AM"},
        TimeCase{"TwelveHourLastSecondOfTheDay",
                 {2024, 3, 5, 23, 59, 59},
                 kTwelveHourUs,
                 "11:59:59 PM",
                 "3/5/24 11:59:59 PM"},
        TimeCase{"TwelveHourWithLeadingZero",
                 {2024, 3, 5, 13, 4, 9},
                 kTwelveHourWithZero,
                 "01:04:09 pm",
                 "3/5/24 01:04:09 pm"},
        TimeCase{"TwentyFourHourWithLeadingZeros",
                 {2024, 3, 5, 7, 4, 9},
                 kTwentyFourHour,
                 "07:04:09",
                 "03/05/24 07:04:09"},
        TimeCase{"TwentyFourHourWithoutLeadingZero",
                 {2024, 3, 5, 7, 4, 9},
                 kTwentyFourHourNoZero,
                 "7:04:09",
                 "03/05/24 7:04:09"},
        TimeCase{"TwentyFourHourEvening",
                 {2024, 3, 5, 23, 0, 0},
                 kTwentyFourHour,
                 "23:00:00",
                 "03/05/24 23:00:00"},
        TimeCase{
            "DotSeparator", {2024, 12, 14, 17, 35, 2}, kDotted, "17.35.02", "14.12.2024 17.35.02"},
        TimeCase{"FirstSecondOfTheDayTwelveHour",
                 {2024, 12, 15, 0, 0, 0},
                 kTwelveHourUs,
                 "12:00:00 AM",
                 "12/15/24"},
        TimeCase{"FirstSecondOfTheDayTwentyFourHour",
                 {2024, 12, 15, 0, 0, 0},
                 kTwentyFourHour,
                 "00:00:00",
                 "12/15/24"},
        TimeCase{"SecondSecondOfTheDay",
                 {2024, 12, 15, 0, 0, 1},
                 kTwelveHourUs,
                 "12:00:01 AM",
                 "12/15/24 12:00:01 AM"},
        TimeCase{"FirstSecondOfTheYear", {2025, 1, 1, 0, 0, 0}, kDotted, "00.00.00", "01.01.2025"}),
    [](const auto& test) { return std::string(test.param.what); });

// The date and the time of one text come from one reading of the clock, also when the day
// turns between two readings.
TEST(DateTimeText, ReadsTheClockOnce) {
  std::vector<LocalTime> readings = {{2024, 12, 14, 23, 59, 59}, {2024, 12, 15, 0, 0, 0}};
  size_t next = 0;
  // The lambda refers to the locals above, which must live as long as the source. Each call moves
  // on by one reading, and the remainder wraps the index so that an extra reading stays inside the
  // vector.
  const TimeSource source{[&] { return readings[next++ % readings.size()]; }, kTwelveHourUs};
  EXPECT_EQ(source.DateTimeText(), "12/14/24 11:59:59 PM");
  // If the first call had read the clock twice, this one would not start at the midnight reading.
  EXPECT_EQ(source.DateTimeText(), "12/15/24");
}

}  // namespace
}  // namespace varnholt
