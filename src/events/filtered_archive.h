// The archive list as the archive window shows it: every line while the filter is empty, else
// only the games that the filter matches, in the list's order. It keeps one index per shown game
// and no copy of a line, follows the list's changes, and tells its own listeners of the rows
// that change as the list tells its listeners of its items. It never changes the list.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_dates.h"
#include "core/score_archive.h"
#include "events/archive_filter.h"

namespace varnholt {

class FilteredArchive : private ArchiveList::Listener {
 public:
  // Shows the archive's lines; `dates` are the days its games were first seen. Both outlive it.
  FilteredArchive(ScoreArchive& archive, const GameDates& dates);
  ~FilteredArchive();
  FilteredArchive(const FilteredArchive&) = delete;
  FilteredArchive& operator=(const FilteredArchive&) = delete;

  void AddListener(ArchiveList::Listener* listener) { listeners_.push_back(listener); }
  void RemoveListener(ArchiveList::Listener* listener) { std::erase(listeners_, listener); }

  // Shows what the filter `text` (Windows-1252) matches: a reset of the rows. An unchanged
  // filter changes nothing.
  void SetFilter(std::string_view text);
  // Reads the filter again over every line, as when the days of the games came.
  void Renew();
  const ArchiveFilter& filter() const { return filter_; }
  bool Filtered() const { return !filter_.Empty(); }

  // The rows shown and their lines.
  int Count() const;
  std::string_view Get(int row) const { return archive_.lines.Get(LineOf(row)); }
  int LineOf(int row) const { return Filtered() ? shown_[static_cast<size_t>(row)] : row; }
  // The row of the list's line; -1 when it is not shown.
  int RowOf(int line) const;

  // While filtered: "N of M games: Atr a  Har h Ord o", with what the filter could not read or
  // that dates are still `dates_coming` before it.
  std::string Summary(bool dates_coming) const;
  // For a screen reader, once the list settled: "12 of 30,512 games", "No games match".
  std::string CountSpoken() const;
  // The rows' games as a spreadsheet takes them (Windows-1252): the header, then one line per
  // game, fields parted by tabs, lines ended by `line_end`. Empty when no row holds a game.
  std::string CopyText(const std::vector<int>& rows, std::string_view line_end) const;
  std::vector<int> AllRows() const;

 private:
  void BeforeInsert(int index) override;
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void BeforeReset() override;
  void AfterReset() override;

  void Show();
  void CountHouses(std::string_view line, int sign);
  int FirstRowFrom(int line) const;
  template <typename Call>
  void Tell(Call call);

  ScoreArchive& archive_;
  const GameDates& dates_;
  ArchiveFilter filter_;
  std::string filter_text_;
  std::vector<int> shown_;                   // the lines shown, while filtered
  std::array<int, kMarkedHouses> houses_{};  // the houses of the shown games, while filtered
  std::vector<ArchiveList::Listener*> listeners_;
  int inserting_ = 0;
  int removing_rows_[2] = {0, 0};  // the rows of the lines being removed, [first, end)
  int removing_lines_ = 0;
};

// The summary's and the spoken count's numbers with a comma between thousands: "30,512".
std::string SpokenNumber(int number);

}  // namespace varnholt
