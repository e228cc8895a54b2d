/*
 * Turns the date that starts a timestamp into one sortable number and back, and keeps one such
 * number per game hash.
 */
#include "core/game_dates.h"

namespace varnholt {
namespace {

// The number of `length` digits at `position`, or -1.
int DigitsAt(std::string_view text, size_t position, size_t length) {
  if (text.size() < position + length) return -1;
  int number = 0;
  for (size_t i = position; i < position + length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

Day ReadDay(std::string_view text) {
  const int year = DigitsAt(text, 0, 4);
  const int month = DigitsAt(text, 5, 2);
  const int day = DigitsAt(text, 8, 2);
  // A day of at least 1 proves that ten characters exist, so the dashes are tested last. Month
  // lengths are not considered: "2026-02-31" gives 20260231.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || text[4] != '-' ||
      text[7] != '-') {
    return 0;
  }
  return year * 10000 + month * 100 + day;
}

std::string DayText(Day day) {
  if (day <= 0) return {};
  std::string digits = std::to_string(day);
  // Early years need the zeros for the cuts below: 50101 becomes "00050101", then "0005-01-01".
  digits.insert(0, digits.size() < 8 ? 8 - digits.size() : 0, '0');
  return digits.substr(0, digits.size() - 4) + '-' + digits.substr(digits.size() - 4, 2) + '-' +
         digits.substr(digits.size() - 2);
}

void GameDates::Add(uint64_t game, std::string_view first_seen) {
  // The first day added for a game stays, even when a later call brings an earlier one.
  if (const Day day = ReadDay(first_seen)) days_.try_emplace(game, day);
}

Day GameDates::DayOf(uint64_t game) const {
  const auto found = days_.find(game);
  return found == days_.end() ? 0 : found->second;
}

}  // namespace varnholt
