// The day each game was first seen, as the journal's first_seen gives it, by the game's GameHash:
// what the archive window's filter and its copies read of the journal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace varnholt {

// A day as the number yyyymmdd, which orders days as the calendar does; 0 for none.
using Day = int32_t;

// The day at the start of an ISO 8601 date and time ("2026-12-18T10:30:00+01:00"); 0 when the
// text starts with no date.
Day ReadDay(std::string_view text);
// "2026-12-18"; empty for 0.
std::string DayText(Day day);

class GameDates {
 public:
  // Keeps the day of the game's first_seen, unless it has one already or the text holds none.
  void Add(uint64_t game, std::string_view first_seen);
  Day DayOf(uint64_t game) const;
  size_t size() const { return days_.size(); }

 private:
  std::unordered_map<uint64_t, Day> days_;
};

}  // namespace varnholt
