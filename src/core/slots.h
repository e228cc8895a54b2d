// The game's high-score file "hs.dat": five slots of 220 bytes, each one finished game, and the
// two text lines the program makes of a slot: the display line and the archive line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnholt {

inline constexpr int kSlotCount = 5;
inline constexpr int kSlotSize = 220;
inline constexpr int kHsImageSize = kSlotCount * kSlotSize;  // the bytes of "hs.dat" in use
inline constexpr int kRankCount = 12;
inline constexpr int kHouseCount = 4;

// A byte-for-byte image of the first 1100 bytes of "hs.dat".
using HsImage = std::array<uint8_t, kHsImageSize>;

// Offsets within a slot.
inline constexpr int kRankOffset = 4;
inline constexpr int kNameOffset = 8;
inline constexpr int kHouseOffset = 208;
inline constexpr int kLevelOffset = 212;
inline constexpr int kScoreOffset = 216;
inline constexpr int kMaxNameLength = 20;

extern const std::array<std::string_view, kRankCount> RankNames;           // 20 characters each
inline constexpr std::array<std::string_view, kHouseCount> HouseNames = {  // 9 characters each
    "Atreides ", "Harkonnen", " Ordos   ", "Smuggler "};
inline constexpr std::array<std::string_view, kHouseCount> HouseCodes = {  // 3 letters each
    "Atr", "Har", "Ord", "Smg"};

struct Slot {
  uint8_t Rank = 0;
  uint8_t House = 0;
  int8_t Level = 0;
  int16_t Score = 0;
  std::string PlayerName;  // at most 20 characters, Windows-1252 as the game writes it
};

bool HasRankEntry(const Slot& slot);
bool HasHouseEntry(const Slot& slot);

// Slot k (0 to 4) of the image. Name bytes 1 to 31 and 127 read as "?", so that no line made of
// a slot holds a control character.
Slot DecodeSlot(const HsImage& image, int k);

// The score in decimal, right-aligned in four characters and never cut.
std::string FormatScoreText(int16_t score);

// "score | level | house | rank | name", as shown in the main window (Windows-1252, as the
// name is).
std::string BuildDisplayLine(const Slot& slot);
// "score|level|house code|rank in hexadecimal|name", as kept in the archive.
std::string BuildArchiveLine(const Slot& slot);
// The line is one that BuildArchiveLine makes of some slot, byte for byte.
bool IsArchiveLine(std::string_view line);

// The houses that have a marker of their own in archive lines: Atreides, Harkonnen, Ordos.
inline constexpr int kMarkedHouses = 3;
using MarkedHouseSet = std::array<bool, kMarkedHouses>;

// Which of those houses' codes follow a "|" somewhere in the text, with exact letter case, and,
// when `closed`, are followed by a "|" too ("|Atr|"). One pass over the text.
MarkedHouseSet FindHouseMarkers(std::string_view text, bool closed);

}  // namespace varnholt
