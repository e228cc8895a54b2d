/*
 * Maps the rows of a filtered view to the lines of the archive list. While a filter is set, shown_
 * holds the matching line numbers in ascending order and houses_ the house counts over them;
 * without one, row and line numbers are the same and the list's notices pass straight through. The
 * Before notice of an insertion or a removal leaves in inserting_, removing_rows_ and
 * removing_lines_ what its After counterpart needs, so the two must come in pairs.
 */
#include "events/filtered_archive.h"

#include <algorithm>

#include "core/journal_rows.h"
#include "core/slots.h"
#include "runtime/integer_text.h"

namespace varnholt {
namespace {

constexpr std::string_view kCopyHeader = "score\tlevel\thouse\trank\tplayer\tfirst_seen";

// A game's line as a spreadsheet takes it: house and rank as words, texts defused as the
// journal's.
std::string CopyLine(const GameFields& game, Day day) {
  const std::string_view rank = RankTitleOf(game.rank);
  const std::string rank_text = rank.empty() ? std::to_string(game.rank) : std::string(rank);
  return std::to_string(game.score) + '\t' + std::to_string(game.level) + '\t' +
         Defused(HouseNameOfCode(game.house)) + '\t' + rank_text + '\t' + Defused(game.player) +
         '\t' + DayText(day);
}

}  // namespace

// A comma goes in wherever the digits left are a multiple of three, but not at the start or right
// behind the sign: 30512 gets one with 3 digits left, and -123 stays as it is.
std::string SpokenNumber(int number) {
  const std::string digits = std::to_string(number);
  const size_t sign = number < 0 ? 1 : 0;
  std::string spoken = digits.substr(0, sign);
  for (size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) spoken += ',';
    spoken += digits[i];
  }
  return spoken;
}

FilteredArchive::FilteredArchive(ScoreArchive& archive, const GameDates& dates)
    : archive_(archive), dates_(dates) {
  archive_.lines.AddListener(this);
}

FilteredArchive::~FilteredArchive() {
  archive_.lines.RemoveListener(this);
}

template <typename Call>
void FilteredArchive::Tell(Call call) {
  // A listener must not add or remove listeners from within a call, as that would upset the loop
  // over listeners_.
  for (ArchiveList::Listener* listener : listeners_) call(*listener);
}

void FilteredArchive::SetFilter(std::string_view text) {
  if (text == filter_text_) return;
  filter_text_ = text;
  // Told while filter_ is still the old one, as Count and LineOf go by it and shown_ together.
  Tell([](Listener& listener) { listener.BeforeReset(); });
  filter_ = ArchiveFilter(text);
  Show();
  Tell([](Listener& listener) { listener.AfterReset(); });
}

void FilteredArchive::Renew() {
  if (!Filtered()) return;
  Tell([](Listener& listener) { listener.BeforeReset(); });
  Show();
  Tell([](Listener& listener) { listener.AfterReset(); });
}

void FilteredArchive::Show() {
  shown_.clear();
  houses_ = {};
  if (!Filtered()) {
    // clear keeps the capacity; an unfiltered view needs no index, so this asks for the memory to
    // be given back.
    shown_.shrink_to_fit();
    return;
  }
  const ArchiveList& lines = archive_.lines;
  for (int line = 0; line < lines.Count(); ++line) {
    if (!filter_.Matches(lines.Get(line), dates_)) continue;
    shown_.push_back(line);
    CountHouses(lines.Get(line), +1);
  }
}

// A line with markers of several houses counts for each of them. Sign -1 takes back what +1 added,
// so the line's text must be the same both times.
void FilteredArchive::CountHouses(std::string_view line, int sign) {
  const MarkedHouseSet houses = FindHouseMarkers(line, false);
  for (int house = 0; house < kMarkedHouses; ++house) houses_[house] += houses[house] ? sign : 0;
}

int FilteredArchive::Count() const {
  return Filtered() ? static_cast<int>(shown_.size()) : archive_.lines.Count();
}

int FilteredArchive::FirstRowFrom(int line) const {
  return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), line) - shown_.begin());
}

int FilteredArchive::RowOf(int line) const {
  if (!Filtered()) return line < archive_.lines.Count() ? line : -1;
  const int row = FirstRowFrom(line);
  return row < static_cast<int>(shown_.size()) && shown_[static_cast<size_t>(row)] == line ? row
                                                                                           : -1;
}

void FilteredArchive::BeforeInsert(int index) {
  inserting_ = index;
  if (!Filtered()) Tell([index](Listener& listener) { listener.BeforeInsert(index); });
}

void FilteredArchive::AfterInsert() {
  if (!Filtered()) return Tell([](Listener& listener) { listener.AfterInsert(); });
  const int row = FirstRowFrom(inserting_);
  // Shown lines at or after the new one have moved down by one, whether or not the new line
  // matches: an insertion at 5 turns 2, 5, 9 into 2, 6, 10, and a match then makes it 2, 5, 6, 10.
  for (auto line = shown_.begin() + row; line != shown_.end(); ++line) ++*line;
  const std::string_view text = archive_.lines.Get(inserting_);
  if (!filter_.Matches(text, dates_)) return;
  Tell([row](Listener& listener) { listener.BeforeInsert(row); });
  shown_.insert(shown_.begin() + row, inserting_);
  CountHouses(text, +1);
  Tell([](Listener& listener) { listener.AfterInsert(); });
}

void FilteredArchive::BeforeRemove(int first, int last) {
  if (!Filtered()) return Tell([=](Listener& listener) { listener.BeforeRemove(first, last); });
  removing_rows_[0] = FirstRowFrom(first);
  removing_rows_[1] = FirstRowFrom(last + 1);
  removing_lines_ = last - first + 1;
  // Counted off now, while the list still holds the lines and their text can be read.
  for (int row = removing_rows_[0]; row < removing_rows_[1]; ++row) CountHouses(Get(row), -1);
  if (removing_rows_[0] == removing_rows_[1]) return;
  Tell([this](Listener& listener) {
    listener.BeforeRemove(removing_rows_[0], removing_rows_[1] - 1);
  });
}

void FilteredArchive::AfterRemove() {
  if (!Filtered()) return Tell([](Listener& listener) { listener.AfterRemove(); });
  const auto first = shown_.begin() + removing_rows_[0];
  const auto end = shown_.erase(first, shown_.begin() + removing_rows_[1]);
  for (auto line = end; line != shown_.end(); ++line) *line -= removing_lines_;
  if (removing_rows_[0] == removing_rows_[1]) return;
  Tell([](Listener& listener) { listener.AfterRemove(); });
}

void FilteredArchive::BeforeReset() {
  Tell([](Listener& listener) { listener.BeforeReset(); });
}

void FilteredArchive::AfterReset() {
  Show();
  Tell([](Listener& listener) { listener.AfterReset(); });
}

std::string FilteredArchive::Summary(bool dates_coming) const {
  std::string summary = std::to_string(Count()) + " of " + std::to_string(ArchiveGames(archive_)) +
                        " games: Atr " + std::to_string(houses_[0]) + "  Har " +
                        std::to_string(houses_[1]) + " Ord " + std::to_string(houses_[2]);
  if (!filter_.Unreadable().empty()) return "Cannot read " + filter_.Unreadable() + ". " + summary;
  if (dates_coming && filter_.ReadsDates()) summary += "; dates still coming";
  return summary;
}

std::string FilteredArchive::CountSpoken() const {
  if (Count() == 0) return "No games match";
  return SpokenNumber(Count()) + " of " + SpokenNumber(ArchiveGames(archive_)) + " games";
}

std::string FilteredArchive::CopyText(const std::vector<int>& rows,
                                      std::string_view line_end) const {
  std::string text;
  for (const int row : rows) {
    const std::string_view line = Get(row);
    const auto fields = ReadGameFields(line);
    if (!fields) continue;
    text += CopyLine(*fields, dates_.DayOf(GameHash(*ReadGameRecord(line))));
    text += line_end;
  }
  return text.empty() ? text : std::string(kCopyHeader) + std::string(line_end) + text;
}

std::vector<int> FilteredArchive::AllRows() const {
  std::vector<int> rows(static_cast<size_t>(Count()));
  for (int row = 0; row < Count(); ++row) rows[static_cast<size_t>(row)] = row;
  return rows;
}

}  // namespace varnholt
