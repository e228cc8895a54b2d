// The archive window's filter: the words a player types to find games, read once, and whether
// an archive line's game matches every one of them. Letter case and the accents of the
// Windows-1252 letters do not matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_dates.h"
#include "core/game_record.h"

namespace varnholt {

// The find box's accessible description: what the filter reads.
inline constexpr std::string_view kFindDescription =
    "Shows the games that match every word: a name or a house (alpha, ordos); house: or h: "
    "(h:ord); level:, mission: or m: a level or a range (m:7, m:5-9); rank: or r: a rank by "
    "number or name (r:11, rank:emperor); score: or s: (s:1500, s:1000-2000, s:>1500, s:<0); "
    "date: or d: the day first seen (d:2026, d:2026-12-18, d:2026-01..2026-03). Esc clears it.";

class ArchiveFilter {
 public:
  ArchiveFilter() = default;
  // Reads the words of `text` (Windows-1252), which blanks part; a word in double quotes may
  // hold blanks (r:"chief warlord").
  explicit ArchiveFilter(std::string_view text);

  // No words: the filter shows every line.
  bool Empty() const { return words_.empty() && unreadable_.empty(); }
  // The first word the filter could not read (m:x, s:>), empty when it read all: a filter with
  // such a word matches nothing.
  const std::string& Unreadable() const { return unreadable_; }
  // A word asks for the day a game was first seen.
  bool ReadsDates() const { return reads_dates_; }

  // The line holds a game (ReadGameFields) that every word matches; `dates` are the days the
  // games were first seen.
  bool Matches(std::string_view line, const GameDates& dates) const;

 private:
  enum class Kind { kText, kHouse, kLevel, kRank, kRankName, kScore, kDay };
  struct Word {
    Kind kind;
    std::string text;  // folded, for the kinds of text
    int64_t low = 0;   // the range, both ends included, for the kinds of numbers
    int64_t high = 0;
  };

  void Read(std::string_view word);
  bool Matches(const Word& word, const GameFields& game, std::string_view line,
               const GameDates& dates) const;

  std::vector<Word> words_;
  std::string unreadable_;
  bool reads_dates_ = false;
};

// The rank's title without its number ("Chief Warlord"); empty for a rank without one.
std::string_view RankTitleOf(int rank);

// The text with letters in lower case and without accents, as the filter compares texts.
std::string FoldedText(std::string_view text);

}  // namespace varnholt
