// The operating system's clock and the user's locale settings for dates and times. One header,
// two implementations: runtime/posix and runtime/win32.
#pragma once

#include <functional>
#include <string>

namespace varnholt {

struct LocalTime {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;
  int second = 0;
  int utc_offset_minutes = 0;  // how far the local time is ahead of UTC
};

// The system clock's local date and time, with the offset of the time zone in force then.
LocalTime SystemLocalTime();

// The date as month/day/year, two digits each: "12/14/24".
inline std::string MonthDayYear(const LocalTime& time) {
  const auto two_digits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return two_digits(time.month) + "/" + two_digits(time.day) + "/" + two_digits(time.year % 100);
}

// The locale's settings that the program's time texts use.
struct TimeFormat {
  // The date in the locale's short date format.
  std::function<std::string(const LocalTime&)> short_date = MonthDayYear;
  std::string separator = ":";
  bool twelve_hour = false;
  bool leading_zero = true;
  std::string am = "AM";
  std::string pm = "PM";
};

// The settings of the user's locale as they stand now.
TimeFormat UserTimeFormat();

}  // namespace varnholt
