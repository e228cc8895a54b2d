// Dates and times as the main window writes them: the date in the locale's short date format,
// the time as hours, minutes and seconds with the locale's separator and clock.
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
};

// The locale's settings that the texts use.
struct TimeFormat {
  std::string short_date = "%m/%d/%y";  // a strftime pattern
  std::string separator = ":";
  bool twelve_hour = false;
  bool leading_zero = true;
  std::string am = "AM";
  std::string pm = "PM";

  // The settings of the user's locale (LC_TIME) as they stand now.
  static TimeFormat FromUserLocale();
};

using Clock = std::function<LocalTime()>;

// The system clock's local date and time.
LocalTime SystemLocalTime();

struct TimeSource {
  Clock now = SystemLocalTime;
  TimeFormat format;

  // The time of day: hours, minutes and seconds, and the AM or PM text on a 12-hour clock.
  std::string TimeText() const;
  // The short date, a blank and the time text; only the date in the first second of a day.
  std::string DateTimeText() const;
};

}  // namespace varnholt
