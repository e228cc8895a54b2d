/*
 * Reads the local clock and turns the user's locale patterns into a TimeFormat. UserTimeFormat
 * fetches the patterns, lets ReadTimePattern take the hour's style and the separator from the time
 * pattern, and binds the date pattern into a function that calls FormatDate later. Without a
 * usable locale the defaults stay.
 */
#include "runtime/locale_time.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <ctime>
#include <string_view>

namespace varnholt {
namespace {

// The date of `time` by a strftime pattern.
std::string FormatDate(const LocalTime& time, const std::string& pattern) {
  std::tm parts{};
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  // Noon stays clear of clock changes around midnight, which could move the date.
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  std::mktime(&parts);  // fills in the day of the week and of the year
  std::array<char, 128> text{};
  return {text.data(), std::strftime(text.data(), text.size(), pattern.c_str(), &parts)};
}

// Reads the hour field of a strftime time pattern: its clock, its leading zero and the
// separator that follows it.
void ReadTimePattern(std::string_view pattern, TimeFormat& format) {
  // With "%I:%M:%S %p", hour is 1 and next is 3, so the separator is ":" and the clock has twelve
  // hours.
  const size_t hour = pattern.find_first_of("HkIl", pattern.find('%'));
  if (hour == std::string_view::npos) return;
  const char field = pattern[hour];
  format.twelve_hour = field == 'I' || field == 'l';
  // A '-' before the field, as in "%-I", turns the zero off; 'k' and 'l' pad with a blank instead.
  format.leading_zero = (field == 'H' || field == 'I') && pattern[hour - 1] != '-';
  const size_t next = pattern.find('%', hour);
  if (next != std::string_view::npos && next > hour + 1) {
    format.separator = std::string(pattern.substr(hour + 1, next - hour - 1));
  }
}

}  // namespace

LocalTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  return {parts.tm_year + 1900,
          parts.tm_mon + 1,
          parts.tm_mday,
          parts.tm_hour,
          parts.tm_min,
          parts.tm_sec,
          static_cast<int>(parts.tm_gmtoff / 60)};
}

TimeFormat UserTimeFormat() {
  TimeFormat format;
  std::string date_pattern = "%m/%d/%y";
  if (locale_t locale = ::newlocale(LC_TIME_MASK, "", nullptr)) {
    // The locale owns these strings, so they are copied before it is freed.
    date_pattern = ::nl_langinfo_l(D_FMT, locale);
    std::string time_pattern = ::nl_langinfo_l(T_FMT, locale);
    if (time_pattern.find("%r") != std::string::npos) {
      time_pattern = ::nl_langinfo_l(T_FMT_AMPM, locale);
    }
    // ReadTimePattern looks for an hour letter, and "%T" has none until it is written out.
    if (time_pattern.find("%T") != std::string::npos) time_pattern = "%H:%M:%S";
    ReadTimePattern(time_pattern, format);
    format.am = ::nl_langinfo_l(AM_STR, locale);
    format.pm = ::nl_langinfo_l(PM_STR, locale);
    ::freelocale(locale);
  }
  format.short_date = [date_pattern](const LocalTime& time) {
    return FormatDate(time, date_pattern);
  };
  return format;
}

}  // namespace varnholt
