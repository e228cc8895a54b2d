// Dates and times as the main window writes them: the date in the locale's short date format,
// the time as hours, minutes and seconds with the locale's separator and clock.
#pragma once

#include <functional>
#include <string>

#include "runtime/locale_time.h"

namespace varnholt {

using Clock = std::function<LocalTime()>;

struct TimeSource {
  Clock now = SystemLocalTime;
  TimeFormat format;

  // The time of day: hours, minutes and seconds, and the AM or PM text on a 12-hour clock.
  std::string TimeText() const;
  // The short date, a blank and the time text; only the date in the first second of a day.
  std::string DateTimeText() const;
  // The local date and time in ISO 8601 with the offset from UTC: "2026-12-16T14:05:09+01:00".
  std::string IsoDateTimeText() const;
};

}  // namespace varnholt
