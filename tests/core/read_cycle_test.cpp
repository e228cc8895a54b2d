/*
 * Runs reads of hs.dat in a temporary folder and checks what they leave behind in the text box,
 * the archive list, the program data, the journal and the folder. One fixture owns these objects
 * and ties them into a single context, so a test steers a read by writing the file, setting the
 * clock variable or filling the archive, then calls ReadHighScores and inspects the fixture's
 * members. The expected listing comes from one image of five games. The last suite spoils a file
 * that was readable a moment before and expects the same outcome for each kind of damage.
 */
#include "core/read_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/hs_file.h"
#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::ImageBytes;
using testing::Items;
using testing::Joined;
using testing::MakeImage;
using testing::OpenFileCount;
using testing::RecordingTextBox;
using testing::TempFolder;

constexpr LocalTime kStartTime{2024, 12, 14, 17, 30, 11};
// Later than kStartTime, so a stamp set by a read can be told from the one made when the data was
// set up.
constexpr LocalTime kReadTime{2024, 12, 14, 17, 35, 2};

// Five games: one slot of rank 0 with score 0 changes nothing in the rank table.
const HsImage kGames = MakeImage({{3, 1, 4, 990, "Ann"},
                                  {0, 0, 0, 0, ""},
                                  {1, 0, 1, 75, "Bob"},
                                  {0, 2, 2, 100, "Cy"},
                                  {11, 3, 9, 980, "Dee"}});

// The 21 lines of a read of kGames at kReadTime into the rank table's start values.
const std::vector<std::string> kReadLines = {
    "File Read hs.dat 5:35:02 PM",
    "score level house          rank            player",
    " 990 | 4 | Harkonnen |  3 Sand Warrior      | Ann",
    "   0 | 0 | Atreides  |  0 Sand Flea         | ",
    "  75 | 1 | Atreides  |  1 Sand Snake        | Bob",
    " 100 | 2 |  Ordos    |  0 Sand Flea         | Cy",
    " 980 | 9 | Smuggler  | 11 Emperor           | Dee",
    "score level house          rank            player",
    "  rank                  hi    low",
    " 0 Sand Flea            100    100",
    " 1 Sand Snake           75    75",
    " 2 Dessert Mongoose     0    0",
    " 3 Sand Warrior         990    990",
    " 4 Dune Trooper         0    0",
    " 5 Squad Leader         0    0",
    " 6 Outpost Commander    0    0",
    " 7 Base Commander       0    0",
    " 8 Warlord              0    0",
    " 9 Chief Warlord        0    0",
    "10 Ruler of Arrakis     0    0",
    "11 Emperor              1500    980",
};

// The archive lines of kGames in the list's order.
const std::vector<std::string> kArchiveLines = {
    "   0|0|Atr|0|", "  75|1|Atr|1|Bob", " 100|2|Ord|0|Cy", " 980|9|Smg|B|Dee", " 990|4|Har|3|Ann",
};

const std::string kSavedScores =
    CrLfLines({"0  100 100", "1  75 75", "2  0 0", "3  990 990", "4  0 0", "5  0 0", "6  0 0",
               "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 980"});

void ExpectSameData(const ProgramData& actual, const ProgramData& expected) {
  EXPECT_EQ(actual.HsBuffer, expected.HsBuffer);
  EXPECT_EQ(actual.HsBufferComplete, expected.HsBufferComplete);
  EXPECT_EQ(actual.Ranks, expected.Ranks);
  EXPECT_EQ(actual.ScoresChanged, expected.ScoresChanged);
  EXPECT_EQ(actual.LastDataUpdate, expected.LastDataUpdate);
}

// The members are built in the order of their declaration, and later ones need earlier ones: data
// takes its first stamp from time, journal needs the folder's path, and context ties them
// together. Reordering them would use objects before they exist. The context refers to the
// members, so a change made to them after construction counts in the next read.
class ReadCycle : public ::testing::Test {
 protected:
  void WriteHsFile(const HsImage& image, std::string_view name = "hs.dat") const {
    folder.Write(name, ImageBytes(image));
  }

  TempFolder folder;
  LocalTime now = kStartTime;
  // The lambda looks at now on each call, so assigning now moves the clock with no need to rebuild
  // time or the context.
  TimeSource time{[this] { return now; }, testing::TwelveHourUs()};
  ProgramData data = StartingProgramData(time);
  RecordingTextBox memo;
  ScoreArchive archive;
  ScoreJournal journal{folder.path()};
  ReadContext context{folder.path(), data, memo, archive, journal, time};
};

TEST_F(ReadCycle, StartsWithNotYetAndTheStartTime) {
  EXPECT_EQ(data.LastDataUpdate, " Not Yet 12/14/24 5:30:11 PM");
  EXPECT_FALSE(data.ScoresChanged);
  EXPECT_FALSE(data.HsBufferComplete);
}

TEST_F(ReadCycle, ReadHighScoresWritesItsTwentyOneLines) {
  WriteHsFile(kGames);
  // This line must be gone afterwards, because a completed read replaces what the text box held.
  memo.lines = {"an older line"};
  now = kReadTime;
  EXPECT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines, kReadLines);
  EXPECT_EQ(Items(archive.lines), kArchiveLines);
  EXPECT_EQ(data.HsBuffer, kGames);
  EXPECT_TRUE(data.HsBufferComplete);
  EXPECT_TRUE(data.ScoresChanged);
  EXPECT_EQ(data.LastDataUpdate, "12/14/24 5:35:02 PM");
  // The games wait for the journal, which has not been read yet; nothing is written.
  EXPECT_GT(journal.Waiting(), 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"hs.dat"});
}

// A lasting condition is said once, not at every attempt, and again below each read's listing
// for as long as it holds; a new wording is said at once.
TEST_F(ReadCycle, StandingNotesAreSaidOnceAndAfterEachRead) {
  WriteHsFile(kGames);
  data.Notes.Say(memo, "rows", "The journal is in use: 1 game waits");
  // Same key and same words, so this call adds no line: three calls give two lines.
  data.Notes.Say(memo, "rows", "The journal is in use: 1 game waits");
  data.Notes.Say(memo, "archive", "ScoreArc.txt cannot be read");
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"The journal is in use: 1 game waits",
                                                  "ScoreArc.txt cannot be read"}));
  now = kReadTime;
  // The read replaces the lines and then repeats both notes below its 21 lines, in the order in
  // which they were first said.
  ReadHighScores(context);
  EXPECT_EQ(memo.lines, Joined(kReadLines, {"The journal is in use: 1 game waits",
                                            "ScoreArc.txt cannot be read"}));
  data.Notes.End("archive");
  // The key decides which note is meant, so this wording takes the place of the earlier one under
  // "rows" instead of standing beside it. With "archive" ended, the next read writes 21 lines and
  // one note.
  data.Notes.Say(memo, "rows", "The journal is in use: 2 games wait");
  ReadHighScores(context);
  EXPECT_EQ(memo.lines.back(), "The journal is in use: 2 games wait");
  EXPECT_EQ(memo.lines.size(), kReadLines.size() + 1);
  EXPECT_FALSE(data.Notes.Holds("archive"));
}

TEST_F(ReadCycle, LastDataUpdateIsCutAtSixtyCharacters) {
  time.format.short_date = [](const LocalTime&) { return std::string(70, 'x'); };
  // The prefix takes 9 of the 60 characters, which leaves room for 51 of the date's 70; the time
  // after it is lost altogether.
  EXPECT_EQ(StartingProgramData(time).LastDataUpdate, " Not Yet " + std::string(51, 'x'));
  WriteHsFile(kGames);
  ReadHighScores(context);
  EXPECT_EQ(data.LastDataUpdate, std::string(60, 'x'));
}

// A read reads the clock once: a clock that moves on at each reading still gives the read's
// line, LastDataUpdate and the journal rows' first_seen the same second.
TEST_F(ReadCycle, ReadsItsTimeOnce) {
  WriteHsFile(kGames);
  now = kReadTime;
  // The exchange hands out the present value and stores one a second later, so the first reading
  // gives 17:35:02 and a second one would give 17:35:03.
  time.now = [this] { return std::exchange(now, {2024, 12, 14, 17, 35, now.second + 1}); };
  ReadHighScores(context);
  EXPECT_EQ(memo.lines.front(), "File Read hs.dat 5:35:02 PM");
  EXPECT_EQ(data.LastDataUpdate, "12/14/24 5:35:02 PM");
  // Step is called until it returns false; only after that does the test look for the rows in the
  // file.
  while (journal.Step(archive.lines)) {
  }
  const std::string rows = folder.Read("ScoreJournal.csv");
  EXPECT_NE(rows.find("\r\n2024-12-14T17:35:02+00:00,990,4,Harkonnen,3,Ann\r\n"),
            std::string::npos);
  EXPECT_EQ(rows.find("17:35:03"), std::string::npos);
}

// A line the archive holds already, byte for byte, is not added again; a line that differs
// only in letter case is.
TEST_F(ReadCycle, ReadAddsOnlyLinesTheArchiveDoesNotHold) {
  WriteHsFile(kGames);
  // Differs from Ann's game in letter case alone, so both lines end up in the list, this one first
  // because its bytes are smaller.
  archive.lines.Add(" 990|4|HAR|3|ANN");
  archive.lines.Add(" 100|2|Ord|0|Cy");
  ReadHighScores(context);
  EXPECT_EQ(Items(archive.lines),
            (std::vector<std::string>{"   0|0|Atr|0|", "  75|1|Atr|1|Bob", " 100|2|Ord|0|Cy",
                                      " 980|9|Smg|B|Dee", " 990|4|HAR|3|ANN", " 990|4|Har|3|Ann"}));
  ReadHighScores(context);
  // Two lines were there and four of the five games were new, which makes 6; the second read finds
  // them all and adds none.
  EXPECT_EQ(archive.lines.Count(), 6);
}

// A full archive keeps reading the games it has already; a new game finds it full, and the read
// goes on with it kept for the journal alone.
TEST_F(ReadCycle, FullArchiveReadsTheGamesItHolds) {
  WriteHsFile(kGames);
  std::vector<std::string> lines = kArchiveLines;
  for (int i = 0; std::ssize(lines) < ArchiveList::kMaxCount; ++i) {
    lines.push_back("9" + std::to_string(100000 + i) + "|1|Atr|0|Filler");
  }
  archive.lines.AddAll(lines);
  EXPECT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines.size(), 21u);

  WriteHsFile(MakeImage({{3, 1, 4, 1234, "New"}}));
  EXPECT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_TRUE(data.HsBufferComplete);
  EXPECT_EQ(archive.journal_only, std::vector<std::string>{"1234|4|Har|3|New"});
  EXPECT_EQ(archive.lines.Count(), ArchiveList::kMaxCount);
}

TEST_F(ReadCycle, LongerFileReadsAsItsFirst1100BytesAndStaysWhole) {
  const std::string bytes = ImageBytes(kGames) + "bytes after the slots";
  folder.Write("hs.dat", bytes);
  now = kReadTime;
  EXPECT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines, kReadLines);
  EXPECT_EQ(data.HsBuffer, kGames);
  EXPECT_EQ(folder.Read("hs.dat"), bytes);
}

TEST_F(ReadCycle, FindsTheFileWhateverTheCaseOfItsName) {
  WriteHsFile(kGames, "HS.DAT");
  EXPECT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(data.HsBuffer, kGames);
}

TEST_F(ReadCycle, ReadHsImageTakesTheBytesOfAStableFile) {
  WriteHsFile(kGames);
  const File file = File::Open(folder / "hs.dat", FileAccess::kRead);
  HsImage image{};
  QuietJudge judge;
  EXPECT_EQ(ReadHsImage(file, image, judge), std::chrono::nanoseconds(0));
  EXPECT_EQ(image, kGames);
}

TEST_F(ReadCycle, ShortFileRaisesAndLeavesEverythingButTheBytesReadAsItWas) {
  HsImage earlier = kGames;
  // Marks the last byte of the buffer, so that a byte left over from this read can be recognised
  // after the short one.
  earlier.back() = 0x55;
  WriteHsFile(earlier);
  ReadHighScores(context);
  const HsImage later = MakeImage({{5, 0, 1, 1200, "Eve"}});
  // One byte short of a full image: everything but the last byte arrives before the end of the
  // file is met.
  folder.Write("hs.dat", ImageBytes(later).substr(0, kHsImageSize - 1));
  const ProgramData before = data;
  const std::vector<std::string> lines = memo.lines;
  const int open_files = OpenFileCount();

  try {
    ReadHighScores(context);
    ADD_FAILURE() << "no error raised";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Read beyond end of file");
  }
  HsImage expected_buffer = later;
  expected_buffer.back() = 0x55;
  EXPECT_EQ(data.HsBuffer, expected_buffer);
  // The buffer is now a mixture of two files, and the cleared flag is what tells that it must not
  // be taken for one image.
  EXPECT_FALSE(data.HsBufferComplete);
  EXPECT_EQ(data.Ranks, before.Ranks);
  EXPECT_EQ(data.ScoresChanged, before.ScoresChanged);
  EXPECT_EQ(data.LastDataUpdate, before.LastDataUpdate);
  EXPECT_EQ(memo.lines, lines);
  EXPECT_EQ(Items(archive.lines), kArchiveLines);
  EXPECT_FALSE(folder.Exists("scores.txt"));
  EXPECT_EQ(OpenFileCount(), open_files);
}

struct UnreadableCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  std::function<void(const TempFolder&)> spoil;  // turns a readable "hs.dat" into one that is not
};

class UnreadableFile : public ReadCycle, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, ReadsAsNotFoundAndChangesNothing) {
  WriteHsFile(kGames);
  // A good read comes first, so that data, lines and archive hold something that the failed read
  // could damage.
  ReadHighScores(context);
  GetParam().spoil(folder);
  const ProgramData before = data;
  const std::vector<std::string> lines = memo.lines;
  const int open_files = OpenFileCount();
  // Moves the clock on, so an unwanted new stamp in LastDataUpdate would differ from the earlier
  // one.
  now = kReadTime;

  EXPECT_EQ(ReadHighScores(context), ReadResult::kNotFound);
  // The message goes below the lines of the earlier read, which stay, unlike in a completed read.
  EXPECT_EQ(memo.lines, Joined(lines, {"File HS.dat Not Found"}));
  ExpectSameData(data, before);
  EXPECT_EQ(Items(archive.lines), kArchiveLines);
  EXPECT_EQ(OpenFileCount(), open_files);
}

void SetMode(const TempFolder& folder, fs::perms mode) {
  fs::permissions(folder / "hs.dat", mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(UnreadableCase{"Missing",
                                     [](const TempFolder& f) { fs::remove(f / "hs.dat"); }},
                      UnreadableCase{"ReadOnly",
                                     [](const TempFolder& f) {
                                       // Everyone may still read the file, yet it counts as not
                                       // found: the read requires permission to write as well.
                                       SetMode(f, fs::perms::owner_read | fs::perms::group_read |
                                                      fs::perms::others_read);
                                     }},
                      UnreadableCase{"WritableButNotByItsOwner",
                                     [](const TempFolder& f) {
                                       // Only the owner's write bit is missing. That bit decides
                                       // here, though group and others may do everything.
                                       SetMode(f, fs::perms::owner_read | fs::perms::group_all |
                                                      fs::perms::others_all);
                                     }},
                      UnreadableCase{"AFolder",
                                     [](const TempFolder& f) {
                                       fs::remove(f / "hs.dat");
                                       fs::create_directory(f / "hs.dat");
                                     }}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace varnholt
