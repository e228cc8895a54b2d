#include "core/time_text.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <ctime>
#include <string_view>

namespace varnholt {
namespace {

std::string TimeText(const LocalTime& time, const TimeFormat& format) {
  int hour = time.hour;
  if (format.twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
  const auto two_digits = [](int value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return digits;
  };
  std::string text = (format.leading_zero ? two_digits(hour) : std::to_string(hour)) +
                     format.separator + two_digits(time.minute) + format.separator +
                     two_digits(time.second);
  if (format.twelve_hour) text += " " + (time.hour < 12 ? format.am : format.pm);
  return text;
}

std::string DateText(const LocalTime& time, const TimeFormat& format) {
  std::tm parts{};
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  std::mktime(&parts);  // fills in the day of the week and of the year
  std::array<char, 128> text{};
  return {text.data(), std::strftime(text.data(), text.size(), format.short_date.c_str(), &parts)};
}

// Reads the hour field of a strftime time pattern: its clock, its leading zero and the
// separator that follows it.
void ReadTimePattern(std::string_view pattern, TimeFormat& format) {
  const size_t hour = pattern.find_first_of("HkIl", pattern.find('%'));
  if (hour == std::string_view::npos) return;
  const char field = pattern[hour];
  format.twelve_hour = field == 'I' || field == 'l';
  format.leading_zero = (field == 'H' || field == 'I') && pattern[hour - 1] != '-';
  const size_t next = pattern.find('%', hour);
  if (next != std::string_view::npos && next > hour + 1) {
    format.separator = std::string(pattern.substr(hour + 1, next - hour - 1));
  }
}

}  // namespace

TimeFormat TimeFormat::FromUserLocale() {
  TimeFormat format;
  locale_t locale = ::newlocale(LC_TIME_MASK, "", nullptr);
  if (locale == nullptr) return format;
  format.short_date = ::nl_langinfo_l(D_FMT, locale);
  std::string time_pattern = ::nl_langinfo_l(T_FMT, locale);
  if (time_pattern.find("%r") != std::string::npos)
    time_pattern = ::nl_langinfo_l(T_FMT_AMPM, locale);
  if (time_pattern.find("%T") != std::string::npos) time_pattern = "%H:%M:%S";
  ReadTimePattern(time_pattern, format);
  format.am = ::nl_langinfo_l(AM_STR, locale);
  format.pm = ::nl_langinfo_l(PM_STR, locale);
  ::freelocale(locale);
  return format;
}

LocalTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string TimeSource::TimeText() const {
  return varnholt::TimeText(now(), format);
}

std::string TimeSource::DateTimeText() const {
  const LocalTime time = now();
  std::string text = DateText(time, format);
  if (time.hour != 0 || time.minute != 0 || time.second != 0) {
    text += " " + varnholt::TimeText(time, format);
  }
  return text;
}

}  // namespace varnholt
