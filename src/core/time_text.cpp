/*
 * Writes a local time as ISO 8601 text or in the TimeSource's own format, and converts it to UTC
 * seconds.
 */
#include "core/time_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace varnholt {
namespace {

std::string TwoDigits(int value) {
  std::string digits = std::to_string(value);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return digits;
}

std::string TimeText(const LocalTime& time, const TimeFormat& format) {
  int hour = time.hour;
  // Hours 0 and 12 both show as 12, and 13 as 1. The am or pm below goes by the unconverted hour.
  if (format.twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
  std::string text = (format.leading_zero ? TwoDigits(hour) : std::to_string(hour)) +
                     format.separator + TwoDigits(time.minute) + format.separator +
                     TwoDigits(time.second);
  if (format.twelve_hour) text += " " + (time.hour < 12 ? format.am : format.pm);
  return text;
}

}  // namespace

std::string TimeSource::IsoDateTimeText(const LocalTime& time) {
  // Without the absolute value both parts of a negative offset would carry a minus; -210 gives
  // -03:30.
  const int offset = std::abs(time.utc_offset_minutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year,
                time.month, time.day, time.hour, time.minute, time.second,
                time.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string TimeSource::TimeText(const LocalTime& time) const {
  return varnholt::TimeText(time, format);
}

std::string TimeSource::DateTimeText(const LocalTime& time) const {
  std::string text = format.short_date(time);
  // A time of exactly midnight gives the date alone.
  if (time.hour != 0 || time.minute != 0 || time.second != 0) {
    text += " " + varnholt::TimeText(time, format);
  }
  return text;
}

std::optional<int64_t> UtcSeconds(const LocalTime& time) {
  using namespace std::chrono;
  const year_month_day date{year(time.year), month(static_cast<unsigned>(time.month)),
                            day(static_cast<unsigned>(time.day))};
  // A date such as 30 February gives nothing; the time of day is not checked.
  if (time.year < 0 || time.year > 9999 || !date.ok()) return std::nullopt;
  // The offset is subtracted: 01:00 on 1 January 1970 at +60 minutes gives 3600 - 3600 = 0.
  return sys_days(date).time_since_epoch().count() * int64_t{86400} + time.hour * 3600 +
         time.minute * 60 + time.second - time.utc_offset_minutes * 60;
}

}  // namespace varnholt
