/*
 * Turns the typed words into conditions and tests archive lines against them. SplitWords cuts the
 * text, Read sorts each word by its key into a number range or a folded text, and Matches reads a
 * line's game fields once and then asks that every condition hold. Both sides of a text comparison
 * pass through the same folding table, so plain byte comparison is enough. A single word that
 * cannot be read makes the whole filter match nothing.
 */
#include "events/archive_filter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/slots.h"
#include "runtime/integer_text.h"

namespace varnholt {
namespace {

// Each Windows-1252 byte as the filter compares it: letters in lower case, accented letters as
// their plain letter.
constexpr std::array<char, 256> MakeFolding() {
  std::array<char, 256> folding{};
  for (int byte = 0; byte < 256; ++byte) folding[byte] = static_cast<char>(byte);
  for (int byte = 'A'; byte <= 'Z'; ++byte) folding[byte] = static_cast<char>(byte + 'a' - 'A');
  // Each row gives the letters and the one byte they all become. The last three rows hold letters
  // without a single plain letter, which only lose their case.
  constexpr std::string_view kAccented[][2] = {
      {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", "a"},
      {"\xC7\xE7", "c"},
      {"\xD0\xF0", "d"},
      {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", "e"},
      {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", "i"},
      {"\xD1\xF1", "n"},
      {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", "o"},
      {"\x8A\x9A", "s"},
      {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", "u"},
      {"\x9F\xDD\xFD\xFF", "y"},
      {"\x8E\x9E", "z"},
      {"\xC6\xE6", "\xE6"},
      {"\x8C\x9C", "\x9C"},
      {"\xDE\xFE", "\xFE"},
  };
  for (const auto& [letters, plain] : kAccented) {
    // The cast matters where char is signed: "\xC0" would otherwise be a negative index.
    for (const char letter : letters) folding[static_cast<uint8_t>(letter)] = plain[0];
  }
  return folding;
}

constexpr std::array<char, 256> kFolding = MakeFolding();

// A text folded into a buffer of the filter's own: no allocation for a line's field.
class Folded {
 public:
  // Text beyond 80 bytes is cut off and takes no part in the comparison.
  explicit Folded(std::string_view text) : size_(std::min(text.size(), buffer_.size())) {
    for (size_t i = 0; i < size_; ++i) buffer_[i] = kFolding[static_cast<uint8_t>(text[i])];
  }
  // The view points into this object's buffer and must not outlive it. A temporary Folded lasts to
  // the end of the full expression, which is long enough for a find or a comparison.
  std::string_view view() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, 80> buffer_;
  size_t size_;
};

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

struct Range {
  int64_t low;
  int64_t high;
};

// "7", "5-9", "-5--1", ">1500", ">=1500", "<0", "<=0".
std::optional<Range> ReadRange(std::string_view text) {
  const auto number = [](std::string_view digits) -> std::optional<int64_t> {
    if (digits.size() > 10) return std::nullopt;  // far beyond any score
    return ReadDecimal(digits);
  };
  // The two-character signs are tried first; otherwise "<=5" would be taken as "<" followed by the
  // unreadable number "=5".
  for (const auto& [sign, strict] :
       {std::pair{"<=", false}, {">=", false}, {"<", true}, {">", true}}) {
    if (!text.starts_with(sign)) continue;
    const auto bound = number(text.substr(std::string_view(sign).size()));
    if (!bound) return std::nullopt;
    // Ranges include both ends, so a strict sign moves the bound by one: ">1500" gives 1501 and
    // up, "<0" gives -1 and down. With at most ten characters read into 64 bits, the step cannot
    // overflow.
    const int64_t step = strict ? 1 : 0;
    return sign[0] == '<' ? Range{kLowest, *bound - step} : Range{*bound + step, kHighest};
  }
  // The search skips the first character, where a minus belongs to the number. In "-5--1" it finds
  // the dash at index 2, which leaves "-5" and "-1".
  const size_t dash = text.find('-', 1);
  if (dash == std::string_view::npos) {
    const auto single = number(text);
    if (!single) return std::nullopt;
    return Range{*single, *single};
  }
  const auto low = number(text.substr(0, dash));
  const auto high = number(text.substr(dash + 1));
  if (!low || !high) return std::nullopt;
  // Ends in the wrong order are swapped: "9-5" means the same as "5-9".
  return Range{std::min(*low, *high), std::max(*low, *high)};
}

// The days of "2026", "2026-12" or "2026-12-18".
std::optional<Range> ReadDays(std::string_view text) {
  const std::optional<int32_t> year =
      text.size() >= 4 ? ReadDecimal(text.substr(0, 4)) : std::nullopt;
  if (!year || *year < 0 || (text.size() != 4 && text.size() != 7 && text.size() != 10)) {
    return std::nullopt;
  }
  // A day is the number made of year, month and day digits, so a whole year is one range: "2026"
  // covers 20260000 to 20269999. The ends need not be real dates, as they only bound the
  // comparison.
  const Day year_start = *year * 10000;
  if (text.size() == 4) return Range{year_start, year_start + 9999};
  const auto month = ReadDecimal(text.substr(5, 2));
  if (text[4] != '-' || !month || *month < 1 || *month > 12 || text[5] == '-') return std::nullopt;
  const Day month_start = year_start + *month * 100;
  // "2026-12" covers 20261200 to 20261299.
  if (text.size() == 7) return Range{month_start, month_start + 99};
  const Day day = ReadDay(text);
  if (day == 0) return std::nullopt;
  return Range{day, day};
}

// "2026-01..2026-03": from the first day of the one to the last of the other.
std::optional<Range> ReadDayRange(std::string_view text) {
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return ReadDays(text);
  const auto from = ReadDays(text.substr(0, dots));
  const auto to = ReadDays(text.substr(dots + 2));
  if (!from || !to) return std::nullopt;
  // Taking the outer ends makes the order of the two parts irrelevant: "2026-03..2026-01" also
  // gives 20260100 to 20260399.
  return Range{std::min(from->low, to->low), std::max(from->high, to->high)};
}

// Tells only whether a rank is meant as a number, not whether it is a valid one: ">" passes here
// and is then refused by ReadRange, instead of being looked up as a title.
bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '<' || c == '>' || c == '=';
  });
}

// The words of a filter: blanks part them, outside double quotes, which are dropped.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      // A quote may open in the middle of a word, so r:"chief warlord" becomes the one word
      // r:chief warlord. A quote left open runs to the end of the text.
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string holds an unspecified value, so it is emptied before the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::string_view RankTitleOf(int rank) {
  return rank >= 0 && rank < kRankCount ? Trim(RankNames[rank].substr(3)) : std::string_view();
}

std::string FoldedText(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = kFolding[static_cast<uint8_t>(c)];
  return folded;
}

ArchiveFilter::ArchiveFilter(std::string_view text) {
  for (const std::string& word : SplitWords(text)) Read(word);
}

void ArchiveFilter::Read(std::string_view word) {
  const size_t colon = word.find(':');
  // Without a colon the whole word is the key. A key that no branch knows, as in "ordos", leads to
  // the plain text search with the word unsplit.
  const std::string key = FoldedText(word.substr(0, std::min(colon, word.size())));
  const std::string_view value = colon == std::string_view::npos ? "" : word.substr(colon + 1);
  const auto add_range = [&](Kind kind, std::optional<Range> range) {
    if (range) words_.push_back({kind, {}, range->low, range->high});
    // Only the first unreadable word is kept, as that is the one reported.
    if (!range && unreadable_.empty()) unreadable_ = word;
  };
  // An empty house must not become a text condition, since every name starts with the empty text.
  if ((key == "h" || key == "house") && value.empty()) {
    add_range(Kind::kHouse, std::nullopt);
  } else if (key == "h" || key == "house") {
    words_.push_back({Kind::kHouse, FoldedText(value)});
  } else if (key == "m" || key == "mission" || key == "level") {
    add_range(Kind::kLevel, ReadRange(value));
  } else if (key == "s" || key == "score") {
    add_range(Kind::kScore, ReadRange(value));
  } else if ((key == "r" || key == "rank") && (value.empty() || IsNumber(value))) {
    add_range(Kind::kRank, ReadRange(value));
  } else if (key == "r" || key == "rank") {
    words_.push_back({Kind::kRankName, FoldedText(value)});
  } else if (key == "d" || key == "date") {
    add_range(Kind::kDay, ReadDayRange(value));
    reads_dates_ = true;
  } else {
    words_.push_back({Kind::kText, FoldedText(word)});
  }
}

bool ArchiveFilter::Matches(std::string_view line, const GameDates& dates) const {
  if (!unreadable_.empty()) return false;
  const std::optional<GameFields> game = ReadGameFields(line);
  if (!game) return false;
  // With no words this is true, so an empty filter accepts every line that holds a game.
  return std::all_of(words_.begin(), words_.end(),
                     [&](const Word& word) { return Matches(word, *game, line, dates); });
}

bool ArchiveFilter::Matches(const Word& word, const GameFields& game, std::string_view line,
                            const GameDates& dates) const {
  const auto in_range = [&word](int64_t number) {
    return number >= word.low && number <= word.high;
  };
  switch (word.kind) {
    case Kind::kText:
      return Folded(game.player).view().find(word.text) != std::string_view::npos ||
             Folded(HouseNameOfCode(game.house)).view().find(word.text) != std::string_view::npos;
    case Kind::kHouse:
      // A house matches by the start of its name or by its whole code, so a part of a code is not
      // enough.
      return Folded(HouseNameOfCode(game.house)).view().starts_with(word.text) ||
             Folded(game.house).view() == word.text;
    case Kind::kLevel:
      return in_range(game.level);
    case Kind::kRank:
      return in_range(game.rank);
    case Kind::kRankName: {
      const std::string_view title = RankTitleOf(game.rank);
      return !title.empty() && Folded(title).view().find(word.text) != std::string_view::npos;
    }
    case Kind::kScore:
      return in_range(game.score);
    case Kind::kDay: {
      // The record is taken without a check, relying on the caller having read game fields from
      // this same line.
      const Day day = dates.DayOf(GameHash(*ReadGameRecord(line)));
      // Day 0 is excluded explicitly, since the year "0000" gives the range 0 to 9999, which would
      // include it.
      return day != 0 && in_range(day);
    }
  }
  return false;
}

}  // namespace varnholt
