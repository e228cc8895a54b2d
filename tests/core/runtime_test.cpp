/*
 * Checks the helpers for text and files: numbers from text, line splitting, whole-file reading,
 * the case-folding order, the sorted list and the lookup of file names. Many inputs stand in
 * tables beside their expected results, with a trace that names the failing input. For the
 * long-text comparison and the list deletions, a plain one-step-at-a-time model in the test gives
 * the expected answer. The list tests rest on the order that the SortsBefore tests pin down, in
 * which case variants stand side by side.
 */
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
#include "runtime/ascii.h"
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

// Decimal text may carry a sign and reaches from -2147483647 to 2147483647; the lowest int32_t
// value is refused in this form. After a dollar sign the digits are the 32 bits themselves, so
// $FFFFFFFF is -1 and $80000000 is kMin. Leading zeros do not count towards the size:
// $0000000000FF is 255, while $100000000 needs a 33rd bit and is refused.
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
  const std::pair<IoFailure, std::string_view> cases[] = {
      {IoFailure::kFileNotFound, "File not found"},
      {IoFailure::kInvalidFilename, "Invalid filename"},
      {IoFailure::kTooManyOpenFiles, "Too many open files"},
      {IoFailure::kAccessDenied, "File access denied"},
      {IoFailure::kReadBeyondEnd, "Read beyond end of file"},
      {IoFailure::kDiskFull, "Disk full"},
      {IoFailure::kInvalidNumericInput, "Invalid numeric input"},
  };
  for (const auto& [failure, text] : cases) EXPECT_EQ(InOutError(failure).what(), text);
}

std::vector<std::string> AllLines(std::string_view text) {
  std::vector<std::string> lines;
  // AtEnd is asked before each line, so empty text gives no line at all and a line end that closes
  // the text gives no empty line after it. Each line is copied, since the text passed in may be a
  // temporary.
  for (LineReader reader(text); !reader.AtEnd();) lines.emplace_back(reader.NextLine());
  return lines;
}

TEST(LineReader, EndsLinesAtCrLfOrCrLf) {
  // A CR directly before an LF forms one line end with it, while an LF before a CR does not: a,
  // LF, CR, LF, b holds two line ends and so an empty line between a and b.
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

// The line end at every place of two blocks of sixteen bytes, after bytes that differ from CR or
// LF by one bit or that have the high bit set.
TEST(LineReader, FindsLineEndsAtEveryPlaceOfALongLine) {
  const std::string near = "\x0c\x0e\x0b\x8d\x8a\xff\x01\x80\x1a ";
  for (size_t length = 0; length < 40; ++length) {
    std::string line;
    for (size_t i = 0; i < length; ++i) line += near[i % near.size()];
    for (const std::string_view end : {"\r", "\n", "\r\n"}) {
      SCOPED_TRACE(::testing::PrintToString(line + std::string(end)));
      // The same line follows once more, to show that the reader resumes at the right byte. It is
      // empty or starts with 0x0C, so a lone CR before it never gains an LF: for length 0, CR
      // followed by CR LF still makes two empty lines.
      EXPECT_EQ(AllLines(line + std::string(end) + line + "\r\n" + near),
                std::vector<std::string>({line, line, near}));
    }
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
  // The values run from 27 to 255 and start over, which leaves out 26, the Ctrl-Z that would end
  // the text early.
  for (int i = 0; bytes.size() < 200000; ++i) bytes += static_cast<char>(27 + i % 229);
  folder.Write("f", bytes);
  EXPECT_EQ(ReadTextFile(folder / "f"), bytes);
}

TEST(ReadTextFile, GivesNothingForAMissingFile) {
  TempFolder folder;
  EXPECT_EQ(ReadTextFile(folder / "f"), std::nullopt);
}

TEST(ReadTextFile, AFolderIsNoFileToRead) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "f");
  // On POSIX systems a folder can be opened for reading and fails only when read, so the count
  // shows whether the descriptor was closed again.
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
  // For "Bea" and "BEN" the folded third letters decide, A before N, although the plain byte E is
  // smaller than e. Asking both directions catches a function that always says true.
  for (const auto& [first, second] : ordered) {
    SCOPED_TRACE(std::string(first) + " < " + std::string(second));
    EXPECT_TRUE(SortsBefore(first, second));
    EXPECT_FALSE(SortsBefore(second, first));
  }
  EXPECT_FALSE(SortsBefore("Ben", "Ben"));
}

// Texts that differ in letter case from their first byte on are compared folded eight bytes at a
// time: every pair of bytes, past the first eight, orders as the two bytes folded one at a time.
TEST(SortsBefore, FoldsEveryByteInLongTextsAsInShortOnes) {
  const auto folded = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  for (int c = 0; c < 256; ++c) {
    for (int d = 0; d < 256; ++d) {
      // The tested byte has index 11, past the first eight bytes and inside the second eight. The
      // first letters differ only in case, so the two texts are never identical.
      const std::string a = "a" + std::string(10, 'q') + static_cast<char>(c) + "mmmmmm";
      const std::string b = "A" + std::string(10, 'Q') + static_cast<char>(d) + "mmmmmm";
      // Equal folded, the plain bytes decide at the first one: 'A' before 'a'.
      const bool a_first = folded(c) != folded(d) && folded(c) < folded(d);
      // Exactly one direction is true. With c = 'k' and d = 'K' the folded texts are equal and b
      // comes first; with c = 'B' and d = 'c', a does.
      ASSERT_EQ(SortsBefore(a, b), a_first) << c << " " << d;
      ASSERT_EQ(SortsBefore(b, a), !a_first) << c << " " << d;
    }
  }
}

// The sorted order of kUnsorted, in which case variants and exact duplicates stand together.
const std::vector<std::string> kUnsorted = {"ben", "Bea", "BEN", "Ben", "cid", "Ann", "Ben"};
const std::vector<std::string> kSorted = {"Ann", "Bea", "BEN", "Ben", "Ben", "ben", "cid"};

TEST(SortedStringList, EveryOrderOfAddingGivesTheSameList) {
  std::vector<std::string> texts = kUnsorted;
  // next_permutation visits every order only when it starts from the lowest one. Seven texts with
  // one pair of equals make 5040 / 2 = 2520 orders.
  std::ranges::sort(texts);
  std::vector<std::string> once = kSorted;
  once.erase(std::ranges::find(once, "Ben"));  // an add leaves an identical item alone
  do {
    SortedStringList list;
    for (const auto& text : texts) list.Add(text);
    ASSERT_EQ(Items(list), once) << ::testing::PrintToString(texts);
  } while (std::ranges::next_permutation(texts).found);
}

TEST(SortedStringList, AddAllMergesAsAddsWouldAndKeepsIdenticalTexts) {
  EXPECT_EQ(Items([] {
              SortedStringList list;
              list.AddAll(kUnsorted);
              return list;
            }()),
            kSorted);
  // No text occurs twice here, because Add drops an identical text and AddAll keeps it. The split
  // runs from 0, where AddAll fills an empty list, to 6, where it gets nothing to merge.
  const std::vector<std::string> distinct = {"ben", "Bea", "BEN", "Ben", "cid", "Ann"};
  for (size_t split = 0; split <= distinct.size(); ++split) {
    SCOPED_TRACE(split);
    SortedStringList list;
    for (size_t i = 0; i < split; ++i) list.Add(distinct[i]);
    list.AddAll(std::vector<std::string>(distinct.begin() + static_cast<std::ptrdiff_t>(split),
                                         distinct.end()));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Ann", "Bea", "BEN", "Ben", "ben", "cid"}));
  }
}

// Texts "n00000", "n00001", ... in descending order.
std::vector<std::string> NumberedTexts(int count) {
  std::vector<std::string> texts;
  for (int i = count - 1; i >= 0; --i) {
    std::string number = std::to_string(i);
    // The zeros bring the number to five digits, so text order is number order. A count above
    // 100000 would make 5 - number.size() wrap round and the string constructor throw.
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
  // Two places are free for three texts. The list ends up with "z" and "a", the first two in the
  // order given, and "m" is lost; had the sorted order decided, "a" and "m" would have stayed. The
  // error is raised although two texts went in.
  EXPECT_THROW(list.AddAll({"z", "a", "m"}), ListError);
  ASSERT_EQ(list.Count(), 32767);
  EXPECT_EQ(list.Get(0), "a");
  EXPECT_EQ(list.Get(32766), "z");
  EXPECT_EQ(list.Get(32765), "n32764");
}

using SamePredicate = std::function<bool(std::string_view, std::string_view)>;

// The deletion loop that the deletions stand for: item i is compared with item i + 1, which is
// deleted when the two are the same; otherwise i moves on.
std::vector<std::string> DeleteRepeatsOneByOne(std::vector<std::string> items,
                                               const SamePredicate& same) {
  // The test is size >= i + 2 because size - 1 would wrap round on an empty list. After a deletion
  // i stays put, so x, x, x shrinks to one x in two steps.
  for (size_t i = 0; items.size() >= i + 2;) {
    if (same(items[i], items[i + 1])) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
  return items;
}

const SamePredicate kIdentical = [](std::string_view a, std::string_view b) { return a == b; };
const SamePredicate kSameLetters = [](std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, UpperAscii, UpperAscii);
};

TEST(SortedStringList, DeletionsWorkLikeTheLoop) {
  const std::vector<std::string> lists[] = {
      {}, {"a"}, {"x", "x", "x"}, kUnsorted, {"cd", "ab", "x", "da", "bc", "AB", "ab"},
  };
  for (const auto& texts : lists) {
    SortedStringList list;
    // AddAll is needed here: Add would drop the identical texts and leave DeleteExactRepeats
    // nothing to find.
    list.AddAll(texts);
    const std::vector<std::string> loaded = Items(list);
    const std::vector<std::string> exact = DeleteRepeatsOneByOne(loaded, kIdentical);
    EXPECT_EQ(list.DeleteExactRepeats(), static_cast<int>(loaded.size() - exact.size()));
    EXPECT_EQ(Items(list), exact) << ::testing::PrintToString(loaded);
    // Starts from the exact result, since the two deletions run one after the other on the same
    // list. For kUnsorted, 7 items become 6 without the second "Ben", then 4, as "BEN" outlives
    // "Ben" and "ben".
    const std::vector<std::string> folded = DeleteRepeatsOneByOne(exact, kSameLetters);
    EXPECT_EQ(list.DeleteCaseRepeats(), static_cast<int>(exact.size() - folded.size()));
    EXPECT_EQ(Items(list), folded) << ::testing::PrintToString(loaded);
  }
}

TEST(SortedStringList, AddLeavesAnIdenticalItemAlone) {
  SortedStringList list;
  EXPECT_TRUE(list.Add("Ben"));
  EXPECT_TRUE(list.Add("BEN"));
  EXPECT_FALSE(list.Add("Ben"));
  EXPECT_FALSE(list.Add("BEN"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"BEN", "Ben"}));

  list.AddAll(NumberedTexts(SortedStringList::kMaxCount - 2));
  EXPECT_FALSE(list.Add("n00007"));  // a full list takes what it has already
  EXPECT_THROW(list.Add("new"), ListError);
}

// After a walk over the whole list, the deletions look only where adds went; they must find
// what a walk over the whole list finds.
TEST(SortedStringList, DeletionsAfterAddsFindWhatAWholeWalkFinds) {
  const std::vector<std::string> added[] = {
      {"ben", "BEN"}, {"Ann", "ann", "ANN", "Cid"}, {"cid", "Cid", "cid"}, {"zed", "Bea"}, {}};
  SortedStringList list;
  list.AddAll(kUnsorted);
  list.DeleteExactRepeats();
  list.DeleteCaseRepeats();
  for (const auto& texts : added) {
    // In the second round "ANN" sorts before the "Ann" that was there, so the older item is the
    // one deleted: a new text must be compared with its neighbours on both sides.
    for (const auto& text : texts) list.Add(text);
    const std::vector<std::string> before = Items(list);
    const auto expected =
        DeleteRepeatsOneByOne(DeleteRepeatsOneByOne(before, kIdentical), kSameLetters);
    EXPECT_EQ(list.DeleteExactRepeats(), 0);
    list.DeleteCaseRepeats();
    EXPECT_EQ(Items(list), expected) << ::testing::PrintToString(before);
  }
}

struct FindFileCase {
  std::string_view what;
  std::vector<std::string> existing;  // created in this order
  std::optional<std::string> found;
};

TEST(FindFile, PrefersTheExactSpellingThenTheFirstInByteOrder) {
  if (!testing::NamesTellCaseApart()) GTEST_SKIP() << "names differing in case name one file";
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
    // With no match, saving uses the spelling asked for; otherwise it goes to the file that
    // loading would find.
    EXPECT_EQ(PathForSaving(folder.path(), "Scores.txt"), folder / c.found.value_or("Scores.txt"));
  }
}

// Two spellings of one name are one file for loading and saving alike: the one written last.
TEST(FindFile, TakesTheMostRecentlyModifiedSpellingAndAFileBeforeAFolder) {
  if (!testing::NamesTellCaseApart()) GTEST_SKIP() << "names differing in case name one file";
  TempFolder folder;
  folder.Write("Scorearc.txt", "older");
  folder.WriteNow("SCOREARC.TXT", "newer");
  folder.Write("ScoreArc.txt", "older");
  // ScoreArc.txt is spelled exactly as asked and was created last, yet the file from WriteNow
  // wins, so the modification time ranks above both spelling and order of creation.
  EXPECT_EQ(FindFile(folder.path(), "ScoreArc.txt"), folder / "SCOREARC.TXT");
  EXPECT_EQ(PathForSaving(folder.path(), "ScoreArc.txt"), folder / "SCOREARC.TXT");

  std::filesystem::remove(folder / "SCOREARC.TXT");
  std::filesystem::create_directory(folder / "scorearc.txt");
  EXPECT_EQ(FindFile(folder.path(), "ScoreArc.txt"), folder / "ScoreArc.txt");
}

TEST(FindFile, DoesNotFoldAccentedLetters) {
  if (!testing::NamesTellCaseApart()) GTEST_SKIP() << "names differing in case name one file";
  TempFolder folder;
  folder.Write("\xC9t\xC9.txt", "");
  EXPECT_EQ(FindFile(folder.path(), "\xE9t\xE9.txt"), std::nullopt);
  // The ASCII letters match in the other case, while the bytes 0xC9 must be equal as they are.
  EXPECT_EQ(FindFile(folder.path(), "\xC9T\xC9.TXT"), folder / "\xC9t\xC9.txt");
}

}  // namespace
}  // namespace varnholt
