#include "core/stats_figures.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "core/journal_text.h"

namespace varnholt {
namespace {

constexpr std::string_view kIsoShape = "dddd-dd-ddTdd:dd:dd";  // then "Z" or "+hh:mm"
constexpr std::string_view kOffsetShape = "+dd:dd";
constexpr size_t kOtherHousesShown = 8;  // the most frequent; the rest are counted together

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

void ReadDatedGames(std::string_view journal_text, int64_t now, StatsFigures& figures) {
  const JournalTextKind kind = ReadJournalText(journal_text, [&](const JournalRow& row) {
    ++figures.journal_rows;
    const auto seconds = UtcSecondsOfIso(row.first_seen);
    if (!seconds) return;
    if (*seconds < kFirstDrawnSecond) {
      ++figures.dated_too_early;
    } else if (*seconds > now + kLastDrawnSlack) {
      ++figures.dated_too_late;
    } else {
      const int32_t month =
          DigitsAt(row.first_seen, 0, 4) * 12 + DigitsAt(row.first_seen, 5, 2) - 1;
      figures.dated.push_back({*seconds, month, row.game.level, row.game.score});
    }
  });
  figures.journal_unread = Unread(kind);
  if (!figures.journal_unread.empty()) {
    figures.journal_rows = 0;
    figures.dated.clear();
    figures.dated_too_early = figures.dated_too_late = 0;
  }
  std::ranges::stable_sort(figures.dated, std::ranges::less(), &DatedGame::utc_seconds);
}

}  // namespace

std::optional<int64_t> UtcSecondsOfIso(std::string_view text) {
  const std::string_view local = text.substr(0, kIsoShape.size());
  const std::string_view offset = text.substr(local.size());
  if (!HasShape(local, kIsoShape) || (offset != "Z" && !HasShape(offset, kOffsetShape))) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year(DigitsAt(text, 0, 4)),
                            month(static_cast<unsigned>(DigitsAt(text, 5, 2))),
                            day(static_cast<unsigned>(DigitsAt(text, 8, 2)))};
  if (!date.ok()) return std::nullopt;
  const int64_t seconds_of_day =
      DigitsAt(text, 11, 2) * 3600 + DigitsAt(text, 14, 2) * 60 + DigitsAt(text, 17, 2);
  int64_t offset_seconds = 0;
  if (offset != "Z") {
    offset_seconds = (DigitsAt(offset, 1, 2) * 60 + DigitsAt(offset, 4, 2)) * 60;
    if (offset[0] == '-') offset_seconds = -offset_seconds;
  }
  return sys_days(date).time_since_epoch().count() * int64_t{86400} + seconds_of_day -
         offset_seconds;
}

StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::optional<std::string_view> journal_text, int64_t now) {
  StatsFigures figures;
  figures.missions = CountMissions(archive);
  std::vector<GameRecord> games;
  for (int i = 0; i < archive.Count(); ++i) {
    if (auto game = ReadGameRecord(archive.Get(i))) games.push_back(std::move(*game));
  }
  figures.games = static_cast<int>(games.size());
  figures.houses = GamesPerHouse(games);
  std::ranges::stable_sort(games, std::ranges::greater(), &GameRecord::score);
  if (games.size() > kBestGamesShown) games.resize(kBestGamesShown);
  figures.best_games = std::move(games);
  if (journal_text) ReadDatedGames(*journal_text, now, figures);
  return figures;
}

}  // namespace varnholt
