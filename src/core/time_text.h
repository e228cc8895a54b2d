// Dates and times as the main window writes them: the date in the locale's short date format,
// the time as hours, minutes and seconds with the locale's separator and clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/locale_time.h"

namespace varnholt {

using Clock = std::function<LocalTime()>;

struct TimeSource {
  Clock now = SystemLocalTime;
  TimeFormat format;

  // The texts below of the clock's time now; each reads the clock. Texts of one instant take the
  // time that one reading of `now` gave.
  std::string TimeText() const { return TimeText(now()); }
  std::string DateTimeText() const { return DateTimeText(now()); }
  std::string IsoDateTimeText() const { return IsoDateTimeText(now()); }

  // The time of day: hours, minutes and seconds, and the AM or PM text on a 12-hour clock.
  std::string TimeText(const LocalTime& time) const;
  // The short date, a blank and the time text; only the date in the first second of a day.
  std::string DateTimeText(const LocalTime& time) const;
  // The local date and time in ISO 8601 with the offset from UTC: "2026-12-16T14:05:09+01:00".
  static std::string IsoDateTimeText(const LocalTime& time);
};

// The moment of a local date and time with its offset, to the second, as seconds since 1 January
// 1970 UTC; nothing for a date that is not one, or whose year four digits do not hold.
std::optional<int64_t> UtcSeconds(const LocalTime& time);

}  // namespace varnholt
