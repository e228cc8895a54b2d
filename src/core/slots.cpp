#include "core/slots.h"

#include <cstdio>
#include <cstring>

#include "runtime/integer_text.h"

namespace varnholt {

const std::array<std::string_view, kRankCount> RankNames = {
    " 0 Sand Flea        ", " 1 Sand Snake       ", " 2 Dessert Mongoose ", " 3 Sand Warrior     ",
    " 4 Dune Trooper     ", " 5 Squad Leader     ", " 6 Outpost Commander", " 7 Base Commander   ",
    " 8 Warlord          ", " 9 Chief Warlord    ", "10 Ruler of Arrakis ", "11 Emperor          ",
};
const std::array<std::string_view, kHouseCount> HouseNames = {"Atreides ", "Harkonnen", " Ordos   ",
                                                              "Smuggler "};
const std::array<std::string_view, kHouseCount> HouseCodes = {"Atr", "Har", "Ord", "Smg"};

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

MarkedHouseSet FindHouseMarkers(std::string_view text, bool closed) {
  MarkedHouseSet found{};
  const size_t marker_length = closed ? 5 : 4;
  for (const char* bar; (bar = static_cast<const char*>(
                             std::memchr(text.data(), '|', text.size()))) != nullptr;) {
    text.remove_prefix(static_cast<size_t>(bar - text.data()));
    if (text.size() >= marker_length && (!closed || text[4] == '|')) {
      for (int house = 0; house < kMarkedHouses; ++house) {
        if (text.substr(1, 3) == HouseCodes[house]) found[house] = true;
      }
    }
    text.remove_prefix(1);
  }
  return found;
}

}  // namespace varnholt
