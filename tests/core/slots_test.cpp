/*
 * Checks how one score slot is decoded from the binary image, how it becomes its two text forms,
 * and which texts pass as archive lines. MakeImage packs field values into an image, DecodeSlot
 * reads one slot back by index, and the Slot goes on to BuildDisplayLine and BuildArchiveLine or
 * has its fields checked directly. The last test feeds texts straight to IsArchiveLine, with no
 * image behind them.
 */
#include "core/slots.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace varnholt {
namespace {

using testing::MakeImage;
using testing::SlotBytes;

struct SlotCase {
  const char* what;
  // Rank, house, level, score and name, in that order: {5, 1, 3, 850, "Ann"} is rank 5 of house 1,
  // Harkonnen, at level 3 with 850 points.
  SlotBytes bytes;
  const char* display_line;
  const char* archive_line;
};

class SlotLines : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotLines, DisplayAndArchiveLine) {
  const SlotCase& c = GetParam();
  // The slot under test is the third, so a decoder that ignored the index would fail here.
  const Slot slot = DecodeSlot(MakeImage({{}, {}, c.bytes}), 2);
  EXPECT_EQ(BuildDisplayLine(slot), c.display_line);
  EXPECT_EQ(BuildArchiveLine(slot), c.archive_line);
}

// Scores are padded to four characters but never cut, so 10000 and -32768 widen the line. The rank
// is decimal on display and hexadecimal in the archive: 200 becomes C8. The control-byte name is
// written in pieces because a hex escape swallows the hex digits after it: \x1a joined to d would
// be one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotLines,
    ::testing::Values(SlotCase{"WorkedExample",
                               {5, 1, 3, 850, "Ann"},
                               " 850 | 3 | Harkonnen |  5 Squad Leader      | Ann",
                               " 850|3|Har|5|Ann"},
                      SlotCase{"ErasedSlot",
                               {0, 3, 0, 0, ""},
                               "   0 | 0 | Smuggler  |  0 Sand Flea         | ",
                               "   0|0|Smg|0|"},
                      SlotCase{
                          "WideScoreLongName",
                          {10, 2, 9, 10000, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
                          "10000 | 9 |  Ordos    | 10 Ruler of Arrakis  | ABCDEFGHIJKLMNOPQRST",
                          "10000|9|Ord|A|ABCDEFGHIJKLMNOPQRST"},
                      SlotCase{"NegativeScoreAndLevel",
                               {0, 0, -1, -1, "x"},
                               "  -1 | -1 | Atreides  |  0 Sand Flea         | x",
                               "  -1|-1|Atr|0|x"},
                      SlotCase{"TopRank",
                               {11, 0, 9, 1500, "Emp"},
                               "1500 | 9 | Atreides  | 11 Emperor           | Emp",
                               "1500|9|Atr|B|Emp"},
                      SlotCase{"MostNegativeScore",
                               {1, 1, -128, -32768, "n"},
                               "-32768 | -128 | Harkonnen |  1 Sand Snake        | n",
                               "-32768|-128|Har|1|n"},
                      SlotCase{"ControlBytesInTheName",
                               {1, 0, 2, 300,
                                "a\rb\nc\x1a"
                                "d\x7f"
                                "e"},
                               " 300 | 2 | Atreides  |  1 Sand Snake        | a?b?c?d?e",
                               " 300|2|Atr|1|a?b?c?d?e"},
                      SlotCase{"RankAndHouseWithoutTableEntry",
                               {200, 7, 1, 100, "Zed"},
                               " 100 | 1 | Unknown   | 200 Unknown rank     | Zed",
                               " 100|1|???|C8|Zed"}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(DecodeSlot, NameOfExactlyTwentyIsTakenWhole) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(DecodeSlot(MakeImage({{.name = twenty}}), 0).PlayerName, twenty);
  EXPECT_EQ(DecodeSlot(MakeImage({{.name = twenty + "U"}}), 0).PlayerName, twenty);
}

TEST(DecodeSlot, NameWithoutEndingZeroStopsAtTheSlotEnd) {
  HsImage image{};
  // Fills the whole of slot 1, so no zero byte ends its name.
  std::fill(image.begin() + kSlotSize, image.begin() + 2 * kSlotSize, 'x');
  image[2 * kSlotSize + kNameOffset] = 'y';  // the next slot's name must not be read
  EXPECT_EQ(DecodeSlot(image, 1).PlayerName, std::string(20, 'x'));
  // A zero at index 3 ends the name after three characters, though more x bytes follow it.
  image[kSlotSize + kNameOffset + 3] = 0;
  EXPECT_EQ(DecodeSlot(image, 1).PlayerName, "xxx");
}

TEST(DecodeSlot, ReadsEachOfTheFiveSlotsAtItsOffset) {
  // Different scores make a wrong offset show up as another slot's number.
  const HsImage image =
      MakeImage({{.score = 1}, {.score = 2}, {.score = 3}, {.score = 4}, {.score = 5}});
  for (int k = 0; k < kSlotCount; ++k) EXPECT_EQ(DecodeSlot(image, k).Score, k + 1);
}

}  // namespace
// A waiting file's line is taken in only when it is an archive line as a read builds it, byte
// for byte: the fields within their ranges, the score aligned, the rank upper-case hexadecimal,
// the name of at most 20 characters without a control character.
TEST(IsArchiveLine, OnlyLinesAReadBuilds) {
  // The name comes last and may hold bars itself: "a|b" is one name.
  for (const std::string_view line :
       {" 850|7|Har|6|Eve", "-100|-3|???|FF|a|b", "1500|9|Atr|B|Kell Arno ", "   0|0|Smg|0|",
        "32767|127|Ord|B|Twenty characters..."}) {
    EXPECT_TRUE(IsArchiveLine(line)) << line;
  }
  // Most texts here spoil one thing in a valid line, such as 32768, one past the largest 16-bit
  // score, or rank 100, which is 256 in hexadecimal.
  for (const std::string_view line :
       {"", "hello world", "<script>", "850|7|Har|6|Eve", "0850|7|Har|6|Eve", " 850|07|Har|6|Eve",
        " 850|7|Har|b|Eve", " 850|7|Hrk|6|Eve", " 850|7|Har|6", "32768|1|Atr|0|x",
        " 850|128|Atr|0|x", " 850|7|Har|100|Eve", " 850|7|Har|6|Twenty-one characters",
        " 850|7|Har|6|E\x01ve", " +85|7|Har|6|Eve"}) {
    EXPECT_FALSE(IsArchiveLine(line)) << line;
  }
  // The explicit length keeps the zero byte in the view; without it the text would end at E and be
  // a valid line.
  EXPECT_FALSE(IsArchiveLine(std::string_view(" 850|7|Har|6|E\0e", 16)));
}

}  // namespace varnholt
