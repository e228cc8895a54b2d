#include "core/slots.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "runtime/integer_text.h"

namespace varnholt {

const std::array<std::string_view, kRankCount> RankNames = {
    " 0 Sand Flea        ", " 1 Sand Snake       ", " 2 Dessert Mongoose ", " 3 Sand Warrior     ",
    " 4 Dune Trooper     ", " 5 Squad Leader     ", " 6 Outpost Commander", " 7 Base Commander   ",
    " 8 Warlord          ", " 9 Chief Warlord    ", "10 Ruler of Arrakis ", "11 Emperor          ",
};

namespace {

constexpr std::string_view kUnknownHouseName = "Unknown  ";
constexpr std::string_view kUnknownHouseCode = "???";

char NameCharacter(uint8_t byte) {
  return (byte < ' ' || byte == 127) ? '?' : static_cast<char>(byte);
}

std::string_view HouseName(const Slot& slot) {
  return HasHouseEntry(slot) ? HouseNames[slot.House] : kUnknownHouseName;
}

std::string_view HouseCode(const Slot& slot) {
  return HasHouseEntry(slot) ? HouseCodes[slot.House] : kUnknownHouseCode;
}

// The rank's title, or for a rank without one a placeholder of the same width.
std::string RankTitle(uint8_t rank) {
  if (rank < kRankCount) return std::string(RankNames[rank]);
  std::string title = RightAligned(rank, 2) + " Unknown rank";
  title.resize(RankNames[0].size(), ' ');
  return title;
}

// Three characters as one number, to compare them at once.
constexpr uint32_t PackedCode(const char* code) {
  return static_cast<uint8_t>(code[0]) | static_cast<uint8_t>(code[1]) << 8 |
         static_cast<uint8_t>(code[2]) << 16;
}

constexpr std::array<uint32_t, kMarkedHouses> kPackedHouseCodes = {
    PackedCode(HouseCodes[0].data()), PackedCode(HouseCodes[1].data()),
    PackedCode(HouseCodes[2].data())};

// Calls `on_bar` with the position of every "|" of the text, eight bytes at a time, the last
// few one by one: archive lines are short, and a search that must be set up for each bar would
// cost more than the line.
template <typename OnBar>
void ForEachBar(std::string_view text, OnBar on_bar) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kBars = 0x7C7C7C7C7C7C7C7CULL;  // "|" in every byte
  size_t start = 0;
  for (; start + 8 <= text.size(); start += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + start, 8);
    const uint64_t zero_where_bar = word ^ kBars;
    // The top bit of each byte that is 0, that is of each "|" (little-endian byte order).
    uint64_t bars = ~(((zero_where_bar & kLow7) + kLow7) | zero_where_bar | kLow7);
    for (; bars != 0; bars &= bars - 1) on_bar(start + std::countr_zero(bars) / 8);
  }
  for (; start < text.size(); ++start) {
    if (text[start] == '|') on_bar(start);
  }
}

}  // namespace

bool HasRankEntry(const Slot& slot) {
  return slot.Rank < kRankCount;
}
bool HasHouseEntry(const Slot& slot) {
  return slot.House < kHouseCount;
}

Slot DecodeSlot(const HsImage& image, int k) {
  const uint8_t* record = image.data() + kSlotSize * k;
  Slot slot;
  for (int i = kNameOffset; i < kSlotSize && record[i] != 0; ++i) {
    if (slot.PlayerName.size() < kMaxNameLength) slot.PlayerName += NameCharacter(record[i]);
  }
  slot.Score = static_cast<int16_t>(record[kScoreOffset] | record[kScoreOffset + 1] << 8);
  slot.Rank = record[kRankOffset];
  slot.Level = static_cast<int8_t>(record[kLevelOffset]);
  slot.House = record[kHouseOffset];
  return slot;
}

std::string FormatScoreText(int16_t score) {
  return RightAligned(score, 4);
}

std::string BuildDisplayLine(const Slot& slot) {
  const std::string separator = " | ";
  return FormatScoreText(slot.Score) + separator + std::to_string(slot.Level) + separator +
         std::string(HouseName(slot)) + separator + RankTitle(slot.Rank) + separator +
         slot.PlayerName;
}

std::string BuildArchiveLine(const Slot& slot) {
  std::array<char, 4> rank{};
  std::snprintf(rank.data(), rank.size(), "%X", static_cast<unsigned>(slot.Rank));
  return FormatScoreText(slot.Score) + "|" + std::to_string(slot.Level) + "|" +
         std::string(HouseCode(slot)) + "|" + rank.data() + "|" + slot.PlayerName;
}

namespace {

// The number of a field, when it is one of T: its value is then checked by building the line.
template <typename T>
std::optional<T> FieldNumber(std::string_view text, int base) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

// The house byte of a house code: a code of no house reads as the first byte of none.
std::optional<uint8_t> HouseOfCode(std::string_view code) {
  if (code == kUnknownHouseCode) return static_cast<uint8_t>(kHouseCount);
  const auto house = std::ranges::find(HouseCodes, code);
  if (house == HouseCodes.end()) return std::nullopt;
  return static_cast<uint8_t>(house - HouseCodes.begin());
}

}  // namespace

bool IsArchiveLine(std::string_view line) {
  std::array<std::string_view, 4> fields{};
  std::string_view rest = line;
  for (std::string_view& field : fields) {
    const size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return false;
    field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
  }
  const auto score = FieldNumber<int16_t>(fields[0], 10);
  const auto level = FieldNumber<int8_t>(fields[1], 10);
  const auto house = HouseOfCode(fields[2]);
  const auto rank = FieldNumber<uint8_t>(fields[3], 16);
  if (!score || !level || !house || !rank || rest.size() > kMaxNameLength) return false;
  const Slot slot{*rank, *house, *level, *score, std::string(rest)};
  return BuildArchiveLine(slot) == line && std::ranges::none_of(rest, [](char c) {
           return NameCharacter(static_cast<uint8_t>(c)) != c;
         });
}

MarkedHouseSet FindHouseMarkers(std::string_view text, bool closed) {
  MarkedHouseSet found{};
  const size_t marker_length = closed ? 5 : 4;
  ForEachBar(text, [&](size_t bar) {
    if (bar + marker_length > text.size() || (closed && text[bar + 4] != '|')) return;
    const uint32_t code = PackedCode(text.data() + bar + 1);
    for (int house = 0; house < kMarkedHouses; ++house) {
      if (code == kPackedHouseCodes[house]) found[house] = true;
    }
  });
  return found;
}

}  // namespace varnholt
