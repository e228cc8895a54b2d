/*
 * Makes benchmark games from their numbers and writes them out as archive lines, journals and
 * score files. A game depends on its number alone, so files built separately from the same numbers
 * agree without sharing any state. ArchiveLine turns a game into text, and the journals read that
 * text back into a record before they format a row. The two folder writers join these pieces.
 */
#include "bench_archive.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "core/journal_rows.h"
#include "core/score_archive.h"
#include "core/slots.h"
#include "runtime/ascii.h"
#include "runtime/sorted_strings.h"

namespace varnholt::bench {
namespace {

// A fixed mix of the bits of x, so that neighbouring games have unrelated scores and names.
uint32_t Scramble(uint32_t x) {
  // Each step can be undone, the multipliers being odd, so different inputs never give the same
  // result; 0 stays 0.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  return x ^ (x >> 16);
}

std::string ArchiveLine(const testing::SlotBytes& game) {
  return BuildArchiveLine({game.rank, game.house, game.level, game.score, game.name});
}

// A journal that holds every game of the archive, dated.
std::string Journal(const std::vector<std::string>& archive) {
  std::string journal(kJournalStart);
  for (const std::string& line : archive) {
    if (const auto game = ReadGameRecord(line)) {
      journal += FormatJournalRow({"2026-12-16T14:05:09+01:00", *game});
    }
  }
  return journal;
}

// The files, written as a program did an hour ago.
void WriteFilesOfLongAgo(const std::filesystem::path& folder,
                         const std::vector<std::pair<const char*, std::string>>& files) {
  for (const auto& [name, bytes] : files) {
    // The unnamed stream closes at the end of this statement, so the bytes are written before the
    // time is set; a later flush would make the file look new.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    std::filesystem::last_write_time(
        folder / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
}

// The archive lines of games first to first + count - 1, sorted as the program saves them.
std::vector<std::string> SortedArchive(int first, int count) {
  std::vector<std::string> lines;
  for (int i = first; i < first + count; ++i) lines.push_back(ArchiveLine(Game(i)));
  std::ranges::sort(lines, SortsBefore);
  return lines;
}

}  // namespace

testing::SlotBytes Game(int i) {
  // Game 7 is game 6 in capitals. The call goes one level deep, as i - 1 then leaves 6 when
  // divided by 8.
  if (i % 8 == 7) {
    testing::SlotBytes game = Game(i - 1);
    std::ranges::transform(game.name, game.name.begin(), UpperAscii);
    return game;
  }
  const uint32_t mix = Scramble(static_cast<uint32_t>(i));
  testing::SlotBytes game{.rank = static_cast<uint8_t>(mix % kRankCount),
                          .house = static_cast<uint8_t>((mix >> 4) % kHouseCount),
                          .level = static_cast<int8_t>(1 + (mix >> 8) % 9),
                          .score = static_cast<int16_t>((mix >> 12) % 2000)};
  // Writes i in base 26, lowest digit first: 27 gives "Bbaa". Four letters tell 456976 numbers
  // apart, then repeat.
  for (int rest = i, letter = 0; letter < 4; ++letter, rest /= 26) {
    game.name += static_cast<char>((letter == 0 ? 'A' : 'a') + rest % 26);
  }
  // The top eight bits of mix choose 0 to 16 further letters; game 0 has mix 0, so its name stays
  // "Aaaa".
  for (uint32_t letter = 0; letter < (mix >> 24) % 17; ++letter) {
    game.name += static_cast<char>('a' + Scramble(mix + letter) % 26);
  }
  return game;
}

std::vector<std::string> ArchiveLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(ArchiveLine(Game(i)));
  return lines;
}

std::string HsFile(int first) {
  std::vector<testing::SlotBytes> slots;
  for (int k = 0; k < kSlotCount; ++k) slots.push_back(Game(first + k));
  return testing::ImageBytes(testing::MakeImage(slots));
}

std::string JournalOfRows(int rows) {
  constexpr int64_t kStart = 1136073600;       // 1 January 2006
  constexpr int64_t kSpan = 20 * 365 * 86400;  // to the end of 2025
  // 1000 rows stand 630720 seconds apart, or 7.3 days. The inner max avoids dividing by zero, the
  // outer keeps rows at least a second apart.
  const int64_t apart = std::max<int64_t>(1, kSpan / std::max(rows, 1));
  std::string journal(kJournalStart);
  for (int i = 0; i < rows; ++i) {
    const std::chrono::sys_seconds time{std::chrono::seconds(kStart + apart * i)};
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    char first_seen[32];
    std::snprintf(first_seen, sizeof first_seen, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    // The record is used unchecked, so each line that ArchiveLine builds must read back as a game.
    journal += FormatJournalRow({first_seen, *ReadGameRecord(ArchiveLine(Game(i)))});
  }
  return journal;
}

void WriteGameFolder(const std::filesystem::path& folder, int lines) {
  const std::vector<std::string> archive = SortedArchive(0, lines);
  WriteFilesOfLongAgo(folder, {{"ScoreArc.txt", testing::CrLfLines(archive)},
                               {"ScoreJournal.csv", Journal(archive)},
                               {"hs.dat", HsFile(0)}});
}

void WriteJournalFolder(const std::filesystem::path& folder, int rows) {
  // With 200000 rows and a limit of 32767, the archive starts at game 167233 and ends, like the
  // journal, at game 199999.
  const int first = std::max(0, rows - ArchiveList::kMaxCount);
  WriteFilesOfLongAgo(folder,
                      {{"ScoreArc.txt", testing::CrLfLines(SortedArchive(first, rows - first))},
                       {"ScoreJournal.csv", JournalOfRows(rows)},
                       {"hs.dat", HsFile(rows - kSlotCount)}});
}

}  // namespace varnholt::bench
