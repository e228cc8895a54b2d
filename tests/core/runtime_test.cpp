#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures.h"
#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/io_error.h"
#include "runtime/sorted_strings.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

using testing::Items;
using testing::OpenFileCount;
using testing::TempFolder;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct IntegerCase {
  std::string_view text;
  std::optional<int32_t> value;
};

const IntegerCase kIntegerCases[] = {
    {"0", 0},
    {"42", 42},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},
    {"2147483647", kMax},
    {"-2147483647", -kMax},
    {"+2147483647", kMax},
    {"2147483648", std::nullopt},
    {"-2147483648", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"$0", 0},
    {"$ff", 255},
    {"$FF", 255},
    {"$aBc", 0xABC},
    {"$7FFFFFFF", kMax},
    {"$80000000", kMin},
    {"$FFFFFFFF", -1},
    {"$0000000000FF", 255},
    {"$100000000", std::nullopt},
    {"-$10", std::nullopt},
    {"+$10", std::nullopt},
    {"$-1", std::nullopt},
    {"$", std::nullopt},
    {"$g", std::nullopt},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"--1", std::nullopt},
    {"12a", std::nullopt},
    {"a12", std::nullopt},
    {" 12", std::nullopt},
    {"12 ", std::nullopt},
    {"1.5", std::nullopt},
    {"0x10", std::nullopt},
    {"ff", std::nullopt},
};

TEST(ParseInteger, ReadsDecimalAndDollarHexadecimal) {
  for (const auto& [text, value] : kIntegerCases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseInteger(text), value);
  }
}

TEST(InOutError, CarriesTheRuntimeText) {
  const std::pair<int, std::string_view> cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {42, "I/O error 42"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(InOutErrorText(code), text);
    const InOutError error(code);
    EXPECT_EQ(error.what(), text);
    EXPECT_EQ(error.code(), code);
  }
}

std::vector<std::string> AllLines(std::string_view text) {
  std::vector<std::string> lines;
  for (LineReader reader(text); !reader.AtEnd();) lines.emplace_back(reader.NextLine());
  return lines;
}

TEST(LineReader, EndsLinesAtCrLfOrCrLf) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\r\n\r\n", {"a", ""}},
      {" a \t\r\n", {" a \t"}},
  };
  for (const auto& [text, lines] : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    EXPECT_EQ(AllLines(text), lines);
  }
}

TEST(ReadTextFile, StopsAtTheFirstCtrlZ) {
  TempFolder folder;
  folder.Write("f", "ab\r\ncd\x1agh\x1a\r\n");
  EXPECT_EQ(ReadTextFile(folder / "f"), "ab\r\ncd");
}

TEST(ReadTextFile, ReadsEveryByteOfALargeFile) {
  TempFolder folder;
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i) bytes += static_cast<char>(27 + i % 229);
  folder.Write("f", bytes);
  EXPECT_EQ(ReadTextFile(folder / "f"), bytes);
}

TEST(ReadTextFile, GivesNothingForAMissingFile) {
  TempFolder folder;
  EXPECT_EQ(ReadTextFile(folder / "f"), std::nullopt);
}

TEST(ReadTextFile, ClosesTheFileWhenTheReadFails) {
  const int open_files = OpenFileCount();
  // Opens, but its first page is not mapped: the read fails with an input/output error.
  EXPECT_THROW(ReadTextFile("/proc/self/mem"), InOutError);
  EXPECT_EQ(OpenFileCount(), open_files);
}

TEST(ReadTextFile, AFolderIsNoFileToRead) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "f");
  const int open_files = OpenFileCount();
  EXPECT_EQ(ReadTextFile(folder / "f"), std::nullopt);
  EXPECT_EQ(OpenFileCount(), open_files);
}

TEST(SortsBefore, FoldsAsciiCaseAndBreaksTiesByBytes) {
  const std::pair<std::string_view, std::string_view> ordered[] = {
      {"a", "B"},          // letters compare folded
      {"Bea", "BEN"},      // ... over the whole text
      {"BEN", "Ben"},      // equal folded: plain bytes decide
      {"Ben", "ben"},      //
      {"ben", "Bent"},     // a prefix first
      {"z", "\xE9"},       // bytes compare unsigned
      {"\xC9z", "\xE9y"},  // accented letters are not folded
  };
  for (const auto& [first, second] : ordered) {
    SCOPED_TRACE(std::string(first) + " < " + std::string(second));
    EXPECT_TRUE(SortsBefore(first, second));
    EXPECT_FALSE(SortsBefore(second, first));
  }
  EXPECT_FALSE(SortsBefore("Ben", "Ben"));
}

// The sorted order of kUnsorted, in which case variants and exact duplicates stand together.
const std::vector<std::string> kUnsorted = {"ben", "Bea", "BEN", "Ben", "cid", "Ann", "Ben"};
const std::vector<std::string> kSorted = {"Ann", "Bea", "BEN", "Ben", "Ben", "ben", "cid"};

TEST(SortedStringList, EveryOrderOfAddingGivesTheSameList) {
  std::vector<std::string> texts = kUnsorted;
  std::ranges::sort(texts);
  do {
    SortedStringList list;
    for (const auto& text : texts) list.Add(text);
    ASSERT_EQ(Items(list), kSorted) << ::testing::PrintToString(texts);
  } while (std::ranges::next_permutation(texts).found);
}

TEST(SortedStringList, AddAllEqualsRepeatedAdd) {
  for (size_t split = 0; split <= kUnsorted.size(); ++split) {
    SCOPED_TRACE(split);
    SortedStringList list;
    for (size_t i = 0; i < split; ++i) list.Add(kUnsorted[i]);
    list.AddAll(std::vector<std::string>(kUnsorted.begin() + static_cast<std::ptrdiff_t>(split),
                                         kUnsorted.end()));
    EXPECT_EQ(Items(list), kSorted);
  }
}

// Texts "n00000", "n00001", ... in descending order.
std::vector<std::string> NumberedTexts(int count) {
  std::vector<std::string> texts;
  for (int i = count - 1; i >= 0; --i) {
    std::string number = std::to_string(i);
    texts.push_back("n" + std::string(5 - number.size(), '0') + number);
  }
  return texts;
}

TEST(SortedStringList, HoldsAtMost32767Items) {
  SortedStringList list;
  list.AddAll(NumberedTexts(SortedStringList::kMaxCount));
  ASSERT_EQ(list.Count(), 32767);
  try {
    list.Add("a");
    ADD_FAILURE() << "no error";
  } catch (const ListError& error) {
    EXPECT_STREQ(error.what(), "Unable to insert a line");
  }
  EXPECT_EQ(list.Count(), 32767);
  EXPECT_EQ(list.Get(0), "n00000");
}

TEST(SortedStringList, AddAllKeepsTheTextsThatFit) {
  SortedStringList list;
  list.AddAll(NumberedTexts(SortedStringList::kMaxCount - 2));
  EXPECT_THROW(list.AddAll({"z", "a", "m"}), ListError);
  ASSERT_EQ(list.Count(), 32767);
  EXPECT_EQ(list.Get(0), "a");
  EXPECT_EQ(list.Get(32766), "z");
  EXPECT_EQ(list.Get(32765), "n32764");
}

using SamePredicate = std::function<bool(std::string_view, std::string_view)>;

// The deletion loop that DeleteRepeats stands for: item i is compared with item i + 1, which
// is deleted when the two are the same; otherwise i moves on.
std::vector<std::string> DeleteRepeatsOneByOne(std::vector<std::string> items,
                                               const SamePredicate& same) {
  for (size_t i = 0; items.size() >= i + 2;) {
    if (same(items[i], items[i + 1])) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
  return items;
}

TEST(SortedStringList, DeleteRepeatsWorksLikeTheLoop) {
  const SamePredicate identical = [](std::string_view a, std::string_view b) { return a == b; };
  const SamePredicate same_letters = [](std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, UpperAscii, UpperAscii);
  };
  // Neither symmetric nor transitive: the item starts with the last letter of the item kept.
  const SamePredicate chained = [](std::string_view kept, std::string_view item) {
    return !kept.empty() && item.starts_with(kept.back());
  };
  const std::vector<std::string> lists[] = {
      {}, {"a"}, {"x", "x", "x"}, kUnsorted, {"cd", "ab", "x", "da", "bc"},
  };
  for (const auto& texts : lists) {
    for (const auto& same : {identical, same_letters, chained}) {
      SortedStringList list;
      list.AddAll(texts);
      const std::vector<std::string> before = Items(list);
      const std::vector<std::string> expected = DeleteRepeatsOneByOne(before, same);
      EXPECT_EQ(list.DeleteRepeats(same), static_cast<int>(before.size() - expected.size()));
      EXPECT_EQ(Items(list), expected) << ::testing::PrintToString(before);
    }
  }
}

struct FindFileCase {
  std::string_view what;
  std::vector<std::string> existing;  // created in this order
  std::optional<std::string> found;
};

TEST(FindFile, PrefersTheExactSpellingThenTheFirstInByteOrder) {
  const FindFileCase cases[] = {
      {"none", {}, std::nullopt},
      {"exact", {"scores.txt", "SCORES.TXT", "Scores.txt"}, "Scores.txt"},
      {"case variants", {"sCORES.txt", "Scores.TXT", "SCORES.TXT", "scores.TXT"}, "SCORES.TXT"},
      {"longer names", {"Scores.txt.bak", "xScores.txt", "Scores.tx"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    for (const auto& name : c.existing) folder.Write(name, name);
    const auto found = FindFile(folder.path(), "Scores.txt");
    EXPECT_EQ(found, c.found ? std::optional(folder / *c.found) : std::nullopt);
    EXPECT_EQ(PathForSaving(folder.path(), "Scores.txt"), folder / c.found.value_or("Scores.txt"));
  }
}

TEST(FindFile, DoesNotFoldAccentedLetters) {
  TempFolder folder;
  folder.Write("\xC9t\xC9.txt", "");
  EXPECT_EQ(FindFile(folder.path(), "\xE9t\xE9.txt"), std::nullopt);
  EXPECT_EQ(FindFile(folder.path(), "\xC9T\xC9.TXT"), folder / "\xC9t\xC9.txt");
}

}  // namespace
}  // namespace varnholt
