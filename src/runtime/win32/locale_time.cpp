#include "runtime/locale_time.h"

#include <windows.h>

#include <array>

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

// A setting of the user's locale; `fallback` when Windows has none.
std::wstring LocaleSetting(LCTYPE setting, std::wstring_view fallback) {
  std::array<wchar_t, 128> text{};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, text.data(),
                                       static_cast<int>(text.size()));
  if (length <= 1) return std::wstring(fallback);
  return {text.data(), static_cast<size_t>(length - 1)};
}

std::string ProgramText(std::wstring_view text) {
  return Windows1252Text(text);
}

// The date of `time` by the locale's pattern, such as "M/d/yyyy".
std::string FormatDate(const LocalTime& time, const std::wstring& pattern) {
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(time.year);
  date.wMonth = static_cast<WORD>(time.month);
  date.wDay = static_cast<WORD>(time.day);
  std::array<wchar_t, 128> text{};
  const int length = ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &date, pattern.c_str(),
                                       text.data(), static_cast<int>(text.size()), nullptr);
  return length > 1 ? ProgramText({text.data(), static_cast<size_t>(length - 1)}) : std::string();
}

}  // namespace

// How far the local time is ahead of UTC now, in minutes: the time zone's bias turned round,
// with its daylight or standard bias where one is in force.
int UtcOffsetMinutes() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD state = ::GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (state == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (state == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return -static_cast<int>(bias);
}

LocalTime SystemLocalTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, UtcOffsetMinutes()};
}

// The long time format tells the clock and the leading zero of the hours: "h:mm:ss tt" is a
// 12-hour clock without, "HH:mm:ss" a 24-hour clock with leading zeros.
TimeFormat UserTimeFormat() {
  TimeFormat format;
  const std::wstring time_pattern = LocaleSetting(LOCALE_STIMEFORMAT, L"HH:mm:ss");
  const size_t hour = time_pattern.find_first_of(L"hH");
  if (hour != std::wstring::npos) {
    format.twelve_hour = time_pattern[hour] == L'h';
    format.leading_zero = time_pattern.compare(hour, 2, std::wstring(2, time_pattern[hour])) == 0;
  }
  format.separator = ProgramText(LocaleSetting(LOCALE_STIME, L":"));
  format.am = ProgramText(LocaleSetting(LOCALE_S1159, L"AM"));
  format.pm = ProgramText(LocaleSetting(LOCALE_S2359, L"PM"));
  const std::wstring date_pattern = LocaleSetting(LOCALE_SSHORTDATE, L"M/d/yyyy");
  format.short_date = [date_pattern](const LocalTime& time) {
    return FormatDate(time, date_pattern);
  };
  return format;
}

}  // namespace varnholt
