#include "core/stats_figures.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "core/journal_text.h"
#include "core/time_text.h"

namespace varnholt {
namespace {

constexpr std::string_view kIsoShape = "dddd-dd-ddTdd:dd:dd";  // then "Z" or "+hh:mm"
constexpr std::string_view kOffsetShape = "+dd:dd";
constexpr size_t kOtherHousesShown = 8;  // the most frequent; the rest are counted together
// The latest dated games that the journal's figures keep one by one: so many may be dated after
// a page, by a clock ahead or set back, before the page needs the journal read again.
constexpr size_t kKeptLatest = 1024;

// The number of the digits at `position`, once the text is known to have the shape.
int DigitsAt(std::string_view text, size_t position, size_t count) {
  int value = 0;
  for (size_t i = position; i < position + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Whether a character fits a place of a shape: "d" a digit, "+" a sign, else that character.
bool Fits(char c, char place) {
  if (place == 'd') return c >= '0' && c <= '9';
  if (place == '+') return c == '+' || c == '-';
  return c == place;
}

bool HasShape(std::string_view text, std::string_view shape) {
  return text.size() == shape.size() && std::ranges::equal(text, shape, Fits);
}

std::vector<std::pair<std::string, int>> GamesPerHouse(const std::vector<GameRecord>& games) {
  std::vector<std::pair<std::string, int>> houses;
  for (const std::string_view code : HouseCodes) houses.emplace_back(HouseNameOfCode(code), 0);
  std::map<std::string, int> others;
  for (const GameRecord& game : games) {
    const auto known = std::ranges::find(HouseCodes, game.house);
    if (known != HouseCodes.end()) {
      ++houses[static_cast<size_t>(known - HouseCodes.begin())].second;
    } else {
      ++others[game.house];
    }
  }
  std::vector<std::pair<std::string, int>> other(others.begin(), others.end());
  std::ranges::stable_sort(other, std::ranges::greater(), &std::pair<std::string, int>::second);
  if (other.size() > kOtherHousesShown) {
    int rest = 0;
    for (size_t i = kOtherHousesShown; i < other.size(); ++i) rest += other[i].second;
    const std::string label = std::to_string(other.size() - kOtherHousesShown) + " other codes";
    other.resize(kOtherHousesShown);
    other.emplace_back(label, rest);
  }
  houses.insert(houses.end(), other.begin(), other.end());
  return houses;
}

// Why a journal's text gives no rows, or nothing when it gives them.
std::string Unread(JournalTextKind kind) {
  switch (kind) {
    case JournalTextKind::kJournal:
      return {};
    case JournalTextKind::kUtf16:
    case JournalTextKind::kNotUtf8:
      return "it is not UTF-8 text";
    case JournalTextKind::kNoHeader:
      return "it does not start with its header";
  }
  return {};
}

}  // namespace

std::optional<int64_t> UtcSecondsOfIso(std::string_view text) {
  const std::string_view local = text.substr(0, kIsoShape.size());
  const std::string_view offset = text.substr(local.size());
  if (!HasShape(local, kIsoShape) || (offset != "Z" && !HasShape(offset, kOffsetShape))) {
    return std::nullopt;
  }
  LocalTime time{DigitsAt(text, 0, 4),  DigitsAt(text, 5, 2),  DigitsAt(text, 8, 2),
                 DigitsAt(text, 11, 2), DigitsAt(text, 14, 2), DigitsAt(text, 17, 2)};
  if (offset != "Z") {
    time.utc_offset_minutes = DigitsAt(offset, 1, 2) * 60 + DigitsAt(offset, 4, 2);
    if (offset[0] == '-') time.utc_offset_minutes = -time.utc_offset_minutes;
  }
  return UtcSeconds(time);
}

void JournalFigures::Add(const JournalRow& row) {
  ++rows_;
  const auto seconds = UtcSecondsOfIso(row.first_seen);
  if (!seconds) return;
  if (*seconds < kFirstDrawnSecond) {
    ++too_early_;
  } else if (*seconds > last_drawn_) {
    ++too_late_;
  } else {
    first_ = dated_ == 0 ? *seconds : std::min(first_, *seconds);
    ++dated_;
    const int32_t month = DigitsAt(row.first_seen, 0, 4) * 12 + DigitsAt(row.first_seen, 5, 2) - 1;
    ++months_[month];
    AddBest(row.game.level, *seconds, row.game.score);
    KeepLatest(*seconds, month);
  }
}

// A game that scores more than every earlier game of its level is a new best, and those after
// it that it scores as much as are no longer. A game of the same moment as others comes after
// them, as it does in the journal.
void JournalFigures::AddBest(int32_t level, int64_t seconds, int32_t score) {
  if (level < 1 || level > kLevels) return;
  std::multimap<int64_t, int32_t>& bests = bests_[static_cast<size_t>(level - 1)];
  auto at = bests.upper_bound(seconds);
  if (at != bests.begin() && std::prev(at)->second >= score) return;
  at = std::next(bests.emplace_hint(at, seconds, score));
  while (at != bests.end() && at->second <= score) at = bests.erase(at);
}

// The latest kKeptLatest dated games; a later one takes the place of the earliest of them. The
// rows of a journal mostly come in time order: each is put at the end first.
void JournalFigures::KeepLatest(int64_t seconds, int32_t month) {
  if (latest_.size() < kKeptLatest) {
    latest_.emplace_hint(latest_.end(), seconds, month);
    return;
  }
  latest_dropped_ = true;
  if (std::pair(seconds, month) <= *latest_.begin()) return;
  auto node = latest_.extract(latest_.begin());
  node.value() = {seconds, month};
  latest_.insert(latest_.end(), std::move(node));
}

bool JournalFigures::Fill(int64_t now, StatsFigures& figures) const {
  const int64_t last_drawn = std::min(now + kLastDrawnSlack, last_drawn_);
  const auto after = latest_.upper_bound({last_drawn, std::numeric_limits<int32_t>::max()});
  if (latest_dropped_ && after == latest_.begin()) return false;
  const int left_out = static_cast<int>(std::distance(after, latest_.end()));
  figures.journal_rows = rows_;
  figures.dated_too_early = too_early_;
  figures.dated_too_late = too_late_ + left_out;
  DatedFigures& dated = figures.dated;
  dated = {.count = dated_ - left_out};
  if (dated.count == 0) return true;
  dated.first = first_;
  dated.last = std::prev(after)->first;
  dated.months = months_;
  for (auto game = after; game != latest_.end(); ++game) {
    if (--dated.months[game->second] == 0) dated.months.erase(game->second);
  }
  for (size_t level = 0; level < bests_.size(); ++level) {
    for (const auto& [seconds, score] : bests_[level]) {
      if (seconds > last_drawn) break;
      dated.bests[level].push_back({seconds, static_cast<double>(score)});
    }
  }
  return true;
}

void ReadJournalFigures(std::string_view journal_text, int64_t now, StatsFigures& figures) {
  JournalFigures journal(now + kLastDrawnSlack);
  const JournalTextKind kind = ReadJournalText(journal_text, [&](const JournalRow& row) {
    if (!HoldsNoGame(row.game)) journal.Add(row);  // a row an earlier program wrote
  });
  figures.journal_unread = Unread(kind);
  if (figures.journal_unread.empty()) journal.Fill(now, figures);
}

StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::span<const std::string> journal_only) {
  StatsFigures figures;
  std::vector<GameRecord> games;
  for (int i = 0; i < archive.Count(); ++i) {
    auto game = ReadGameRecord(archive.Get(i));
    if (!game) continue;  // the report counts them all, the page only games
    CountMission(figures.missions, archive.Get(i));
    games.push_back(std::move(*game));
  }
  for (const std::string& line : journal_only) {
    if (auto game = ReadGameRecord(line)) games.push_back(std::move(*game));
  }
  figures.games = static_cast<int>(games.size());
  figures.houses = GamesPerHouse(games);
  std::ranges::stable_sort(games, std::ranges::greater(), &GameRecord::score);
  if (games.size() > kBestGamesShown) games.resize(kBestGamesShown);
  figures.best_games = std::move(games);
  return figures;
}

StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::optional<std::string_view> journal_text, int64_t now) {
  StatsFigures figures = GatherStatsFigures(archive);
  if (journal_text) ReadJournalFigures(*journal_text, now, figures);
  return figures;
}

}  // namespace varnholt
