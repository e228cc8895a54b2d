#include "core/auto_erase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/full_archive.h"
#include "core/hs_file.h"
#include "core/journal_rows.h"
#include "core/program_data.h"
#include "core/stats_figures.h"
#include "fixtures.h"
#include "runtime/io_error.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::CrLfLines;
using testing::CrLfLinesOf;
using testing::ImageBytes;
using testing::Items;
using testing::Joined;
using testing::MakeImage;
using testing::OpenFileCount;
using testing::RecordingTextBox;
using testing::TempFolder;

constexpr int kFifthSlotOffset = 4 * kSlotSize;  // 880
constexpr LocalTime kReadTime{2024, 12, 14, 17, 35, 2};
const std::string kEraseLine = "Auto Erase game #5";
const std::string kFailedLine = "Auto Erase FAILED";
const std::string kSkippedLine = "Auto Erase skipped: hs.dat changed since the last read";
const std::string kTail = "bytes after the slots";
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read;

// Five games, the fifth of the given house. Every slot also holds bytes in the fields the
// program does not interpret (before the rank, in the name field after the name's end, after
// the score): an erase clears them in the fifth slot and leaves them in the others.
HsImage Games(uint8_t fifth_house) {
  HsImage image = MakeImage({{3, 1, 4, 990, "Ann"},
                             {1, 0, 1, 75, "Bob"},
                             {0, 2, 2, 100, "Cy"},
                             {5, 0, 3, 420, "Dee"},
                             {6, fifth_house, 7, 850, "Eve"}});
  for (int k = 0; k < kSlotCount; ++k) {
    image[kSlotSize * k] = static_cast<uint8_t>(0xA0 + k);
    image[kSlotSize * k + 100] = 0x5A;
    image[kSlotSize * k + 218] = 0xC3;
  }
  return image;
}

// A read of a file that the erase has just written, which waits until it is quiet as the quiet
// timer of the window's events makes it wait.
ReadResult ReadOnceQuiet(const ReadContext& context) {
  ReadResult result = ReadResult::kNotQuiet;
  while ((result = ReadHighScores(context)) == ReadResult::kNotQuiet) {
    std::this_thread::sleep_for(kQuietPeriod / 4);
  }
  return result;
}

// The archive lines of Games(1), in the list's order.
const std::vector<std::string> kArchiveLines = {
    "  75|1|Atr|1|Bob", " 100|2|Ord|0|Cy",  " 420|3|Atr|5|Dee",
    " 850|7|Har|6|Eve", " 990|4|Har|3|Ann",
};

void ExpectInOutError(const std::function<void()>& action, std::string_view text) {
  try {
    action();
    ADD_FAILURE() << "no error raised";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.what(), text);
  }
}

class AutoErase : public ::testing::Test {
 public:
  // What a tick that must not erase leaves as it was.
  struct Snapshot {
    std::vector<std::string> lines;
    std::string hs_bytes;
    HsImage buffer;
    int open_files;
  };

  void WriteAndRead(const std::string& hs_bytes) {
    folder.Write("hs.dat", hs_bytes);
    ASSERT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  }
  void Tick(bool auto_erase = true) { EraseFifthSlot(context, auto_erase); }

  Snapshot Take() const {
    return {memo.lines, folder.Read("hs.dat"), data.HsBuffer, OpenFileCount()};
  }
  // Every file closed, "hs.dat" and HsBuffer as before; the text box got `added`.
  void ExpectUntouched(const Snapshot& before, const std::vector<std::string>& added = {}) {
    EXPECT_EQ(memo.lines, Joined(before.lines, added));
    EXPECT_EQ(folder.Read("hs.dat"), before.hs_bytes);
    EXPECT_EQ(data.HsBuffer, before.buffer);
    EXPECT_EQ(OpenFileCount(), before.open_files);
  }
  // No line, nothing saved: the archive is not saved either.
  void ExpectNothingDone(const Snapshot& before) {
    ExpectUntouched(before);
    EXPECT_FALSE(folder.Exists("ScoreArc.txt"));
    EXPECT_FALSE(folder.Exists("scores.txt"));
  }

  TempFolder folder;
  TimeSource time{[] { return kReadTime; }, TimeFormat{}};
  ProgramData data = StartingProgramData(time);
  RecordingTextBox memo;
  ScoreArchive archive{std::vector<std::string>{}};
  ScoreJournal journal{folder.path()};
  ReadContext context{folder.path(), data, memo, archive, journal, time};
};

class EraseOfAGame : public AutoErase, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(EraseOfAGame, ClearsAndMarksTheFifthSlotInPlaceAndKeepsTheRest) {
  const std::string games = ImageBytes(Games(GetParam()));
  WriteAndRead(games + kTail);
  const std::vector<std::string> read_lines = memo.lines;
  // A second name of the same file: a new file in the place of "hs.dat" would leave it as it was.
  fs::create_hard_link(folder / "hs.dat", folder / "held");
  const int open_files = OpenFileCount();

  Tick();
  EXPECT_EQ(memo.lines, Joined(read_lines, {kEraseLine}));
  const std::string file = folder.Read("hs.dat");
  ASSERT_EQ(file.size(), kHsImageSize + kTail.size());
  EXPECT_EQ(file.substr(0, kFifthSlotOffset), games.substr(0, kFifthSlotOffset));
  std::string erased_slot(kSlotSize, '\0');
  erased_slot[kHouseOffset] = 3;
  EXPECT_EQ(file.substr(kFifthSlotOffset, kSlotSize), erased_slot);
  EXPECT_EQ(file.substr(kHsImageSize), kTail);
  EXPECT_EQ(folder.Read("held"), file);
  EXPECT_EQ(OpenFileCount(), open_files);
  EXPECT_EQ(ImageBytes(data.HsBuffer), file.substr(0, kHsImageSize));

  ASSERT_EQ(ReadOnceQuiet(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines.at(6), "   0 | 0 | Smuggler  |  0 Sand Flea         | ");
  const std::vector<std::string> items = Items(archive.lines);
  EXPECT_NE(std::ranges::find(items, "   0|0|Smg|0|"), items.end());
}

// A game of house 3 (a damaged file, a changed game) is a game: only an erased slot, all zero but
// the mark, counts as erased.
INSTANTIATE_TEST_SUITE_P(Houses, EraseOfAGame, ::testing::Values(0, 1, 2, 3));

// A game under Program Files, run without administrator rights, writes its hs.dat into its
// folder's copy in the VirtualStore: the newer of the two files is read and erased, and the text
// box says which.
TEST_F(AutoErase, ReadsAndErasesTheNewerFileOfTheVirtualStore) {
  const HsImage own = MakeImage({{3, 1, 4, 990, "Own"}});
  folder.Write("hs.dat", ImageBytes(own));
  fs::create_directory(folder / "copy");
  folder.Write("copy/hs.dat", ImageBytes(Games(1)));
  fs::last_write_time(folder / "copy/hs.dat", fs::last_write_time(folder / "hs.dat") + 1h);
  context.virtual_copy = folder / "copy";
  const std::string note = "Reads and erases the game's hs.dat in the VirtualStore: " +
                           PathText(folder / "copy" / "hs.dat");

  ASSERT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines.back(), note);
  EXPECT_EQ(Items(archive.lines), kArchiveLines);
  Tick();
  EXPECT_EQ(folder.Read("copy/hs.dat")[kEraseMarkOffset], kEraseMark);
  EXPECT_EQ(folder.Read("hs.dat"), ImageBytes(own));

  fs::last_write_time(folder / "hs.dat", fs::last_write_time(folder / "copy/hs.dat") + 1h);
  ASSERT_EQ(ReadOnceQuiet(context), ReadResult::kCompleted);
  EXPECT_EQ(std::ranges::count(memo.lines, note), 0);
  EXPECT_EQ(data.HsBuffer, own);
}

// Where the game folder cannot be written the program keeps its files in the copy: the rank table
// and the archive are saved there before the erase, and the text box says where, below the read.
TEST_F(AutoErase, KeepsItsFilesInTheCopy) {
  folder.Write("hs.dat", ImageBytes(MakeImage({{3, 1, 4, 990, "Own"}})));
  fs::create_directory(folder / "copy");
  folder.Write("copy/hs.dat", ImageBytes(Games(1)));
  fs::last_write_time(folder / "copy/hs.dat", fs::last_write_time(folder / "hs.dat") + 1h);
  context.virtual_copy = context.files_folder = folder / "copy";

  ASSERT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  EXPECT_EQ(memo.lines.back(), std::string(kFilesInCopyNote) + PathText(folder / "copy"));
  Tick();
  EXPECT_EQ(folder.Read("copy/hs.dat")[kEraseMarkOffset], kEraseMark);
  EXPECT_EQ(folder.Read("copy/ScoreArc.txt"), CrLfLines(kArchiveLines));
  EXPECT_TRUE(folder.Exists("copy/scores.txt"));
  EXPECT_FALSE(folder.Exists("ScoreArc.txt"));
  EXPECT_FALSE(folder.Exists("scores.txt"));
}

TEST_F(AutoErase, SecondTickAfterAnEraseDoesNothing) {
  WriteAndRead(ImageBytes(Games(1)));
  Tick();
  folder.Write("hs.dat", ImageBytes(Games(2)));  // the game's next game, not read yet
  const Snapshot before = Take();
  Tick();
  ExpectUntouched(before);
}

// The game's fifth slot goes only once the game is in the archive file, duplicates removed.
TEST_F(AutoErase, SavesTheArchiveWithTheFifthGame) {
  folder.Write("hs.dat", ImageBytes(Games(1)));
  ReadHighScores(context);
  ReadHighScores(context);  // a second read adds the same five lines again
  Tick();
  EXPECT_EQ(Items(archive.lines), kArchiveLines);
  EXPECT_EQ(folder.Read("ScoreArc.txt"), CrLfLines(kArchiveLines));
  EXPECT_EQ(folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
}

TEST_F(AutoErase, FailedArchiveSaveRaisesAndLeavesTheGamesFileAlone) {
  WriteAndRead(ImageBytes(Games(1)));
  folder.Write("ScoreArc.txt", "an older archive\r\n");
  fs::permissions(folder / "ScoreArc.txt", kReadOnly | fs::perms::others_read);
  const Snapshot before = Take();

  ExpectInOutError([&] { Tick(); }, "File access denied");
  ExpectUntouched(before, {kEraseLine});
  EXPECT_EQ(folder.Read("ScoreArc.txt"), "an older archive\r\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ScoreArc.txt", "hs.dat"}));
}

TEST_F(AutoErase, NothingBeforeTheFirstCompletedRead) {
  folder.Write("hs.dat", ImageBytes(Games(1)));
  const Snapshot before = Take();
  Tick();
  ExpectNothingDone(before);
}

// HsBuffer then holds the short file's bytes over those of the read before.
TEST_F(AutoErase, NothingAfterAReadThatStoppedWithAnError) {
  WriteAndRead(ImageBytes(Games(1)));
  folder.Write("hs.dat", ImageBytes(Games(2)).substr(0, kHsImageSize - 1));
  ExpectInOutError([&] { ReadHighScores(context); }, "Read beyond end of file");
  const Snapshot before = Take();
  Tick();
  ExpectNothingDone(before);
}

struct IdleCase {
  const char* what;
  bool auto_erase;
  bool fifth_erased;  // all zero but the mark, as an erase leaves it
};

class IdleTick : public AutoErase, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTick, AddsNoLineAndChangesNothing) {
  HsImage image = Games(1);
  if (GetParam().fifth_erased) {
    std::fill(image.begin() + kFifthSlotOffset, image.end(), 0);
    image[kEraseMarkOffset] = kEraseMark;
  }
  WriteAndRead(ImageBytes(image));
  const Snapshot before = Take();
  Tick(GetParam().auto_erase);
  ExpectNothingDone(before);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleTick,
                         ::testing::Values(IdleCase{"AutoEraseOff", false, false},
                                           IdleCase{"FifthSlotErased", true, true}),
                         [](const auto& test) { return std::string(test.param.what); });

struct GameWriteCase {
  const char* what;
  std::function<void(std::string&)> write;  // what the game does to the file after the read
};

class GameWroteTheFifthSlot : public AutoErase,
                              public ::testing::WithParamInterface<GameWriteCase> {};

TEST_P(GameWroteTheFifthSlot, EraseIsSkipped) {
  WriteAndRead(ImageBytes(Games(1)));
  std::string written = ImageBytes(Games(1));
  GetParam().write(written);
  folder.Write("hs.dat", written);
  const Snapshot before = Take();
  Tick();
  ExpectUntouched(before, {kEraseLine, kSkippedLine});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameWroteTheFifthSlot,
    ::testing::Values(GameWriteCase{"NewGame",
                                    [](std::string& bytes) { bytes = ImageBytes(Games(2)); }},
                      GameWriteCase{"CutShort", [](std::string& bytes) { bytes.pop_back(); }}),
    [](const auto& test) { return std::string(test.param.what); });

// The erase writes the fifth slot alone: what the game wrote into the other slots since the read
// stays.
TEST_F(AutoErase, KeepsWhatTheGameWroteIntoTheOtherSlots) {
  WriteAndRead(ImageBytes(Games(1)));
  std::string written = ImageBytes(Games(1));
  written.replace(0, kSlotSize, ImageBytes(MakeImage({{9, 0, 8, 2000, "New"}})), 0, kSlotSize);
  folder.Write("hs.dat", written);
  Tick();
  const std::string file = folder.Read("hs.dat");
  EXPECT_EQ(file.substr(0, kFifthSlotOffset), written.substr(0, kFifthSlotOffset));
  EXPECT_EQ(file[kEraseMarkOffset], kEraseMark);
}

// Before the game's file loses a game, everything the program made of it is on the disk: a rank
// record that only an activation read has seen would otherwise be lost with the game.
TEST_F(AutoErase, SavesTheChangedRankTableFirst) {
  WriteAndRead(ImageBytes(Games(1)));
  ASSERT_TRUE(data.RanksUnsaved);
  Tick();
  EXPECT_TRUE(folder.Read("scores.txt").starts_with("0  100 100\r\n1  75 75\r\n"));
  EXPECT_FALSE(data.RanksUnsaved);
  EXPECT_EQ(folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
}

// The erase never waits for the journal: the game is safe in the archive file. Rows that the
// journal cannot take yet, as it was not read whole or cannot be written, go to the waiting file
// first, with their first_seen, and to the journal once it takes them.
TEST_F(AutoErase, NeverWaitsForTheJournal) {
  folder.Write("ScoreJournal.csv", std::string(kJournalStart));
  fs::permissions(folder / "ScoreJournal.csv", kReadOnly);
  WriteAndRead(ImageBytes(Games(1)));
  Tick();
  EXPECT_EQ(folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
  EXPECT_EQ(folder.Read("ScoreJournal.csv"), kJournalStart);
  const std::string eve = "\r\n" + time.IsoDateTimeText() + ",850,7,Harkonnen,6,Eve\r\n";
  EXPECT_NE(folder.Read("ScoreJournalWaiting.csv").find(eve), std::string::npos);

  while (journal.Step(archive.lines)) {
  }
  EXPECT_TRUE(journal.Note());
  fs::permissions(folder / "ScoreJournal.csv", fs::perms::owner_all);
  WriteAndRead(ImageBytes(Games(1)));
  EXPECT_NE(folder.Read("ScoreJournal.csv").find(eve), std::string::npos);
  EXPECT_FALSE(folder.Exists("ScoreJournalWaiting.csv"));
  EXPECT_FALSE(journal.Note());
}

// A full archive loses no game: the read goes on with every slot, the games that do not fit
// get their journal rows with the read's date, and the fifth slot is erased once the journal holds
// its game on the disk. "ScoreArc.txt" stays at the list's most lines; the summary, the
// statistics page and the journal count the games that only the journal holds.
TEST_F(AutoErase, FullArchiveKeepsTheGamesInTheJournal) {
  std::vector<std::string> full;
  for (int i = 0; i < ArchiveList::kMaxCount; ++i)
    full.push_back("1000|1|Smg|0|P" + std::to_string(i));
  archive.lines.AddAll(full);
  WriteAndRead(ImageBytes(Games(1)));
  EXPECT_EQ(memo.lines.size(), 22u);  // the read's 21 lines and the note
  EXPECT_EQ(memo.lines.back(),
            "ScoreArc.txt is full (32767 lines): 5 games of this run only in ScoreJournal.csv. To "
            "archive new games again, close Varnholt and move ScoreArc.txt out of the game folder: "
            "the next start begins a new archive, and the journal keeps every game");
  EXPECT_TRUE(FullBoxDue(archive));
  EXPECT_FALSE(FullBoxDue(archive));

  Tick();  // the journal is not read yet: its rows wait
  EXPECT_EQ(memo.lines.back(), kEraseWaitsForJournalLine);
  EXPECT_EQ(folder.Read("hs.dat"), ImageBytes(Games(1)));
  while (journal.Step(archive.lines)) {
  }
  Tick();
  EXPECT_EQ(folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
  const std::string eve = "\r\n" + time.IsoDateTimeText() + ",850,7,Harkonnen,6,Eve\r\n";
  EXPECT_NE(folder.Read("ScoreJournal.csv").find(eve), std::string::npos);
  EXPECT_EQ(CrLfLinesOf(folder.Read("ScoreArc.txt"))->size(), size_t{ArchiveList::kMaxCount});

  ASSERT_EQ(ReadOnceQuiet(context), ReadResult::kCompleted);  // the erased slot is no game
  EXPECT_EQ(archive.journal_only.size(), 5u);
  EXPECT_EQ(RefreshArchive(archive), "Atr 2  Har 2 Ord 1 Tot 32772");
  EXPECT_EQ(GatherStatsFigures(archive.lines, archive.journal_only).games, 32772);
  const std::string journal_text = folder.Read("ScoreJournal.csv");
  size_t dated = 0;  // the archive's games have rows too, undated
  for (size_t at = 0; (at = journal_text.find(time.IsoDateTimeText(), at)) != std::string::npos;
       ++at) {
    ++dated;
  }
  EXPECT_EQ(dated, 5u);
}

struct UnsavedCase {
  const char* what;
  std::function<void(AutoErase&)> spoil;
  std::vector<std::string> lines;  // after the erase line
};

class WithoutItsSaves : public AutoErase, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(WithoutItsSaves, NoGameIsErased) {
  WriteAndRead(ImageBytes(Games(1)));
  GetParam().spoil(*this);
  const Snapshot before = Take();
  Tick();
  ExpectUntouched(before, Joined({kEraseLine}, GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutItsSaves,
    ::testing::Values(UnsavedCase{"RankTableCannotBeSaved",
                                  [](AutoErase& test) {
                                    fs::create_directory(test.folder / "scores.txt");
                                  },
                                  {"post fail"}},
                      UnsavedCase{"ArchiveNotLoaded",
                                  [](AutoErase& test) { test.archive.loaded = false; },
                                  {"ScoreArc.txt not saved: it was not read whole"}}),
    [](const auto& test) { return std::string(test.param.what); });

struct UnwritableCase {
  const char* what;
  std::function<void(const TempFolder&)> spoil;  // makes "hs.dat" unopenable for writing
};

class UnwritableFile : public AutoErase, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFile, EraseFailsWithTwoLinesAndCreatesNothing) {
  WriteAndRead(ImageBytes(Games(1)));
  GetParam().spoil(folder);
  const std::string hs_bytes = folder.Read("hs.dat");
  const std::vector<std::string> names = folder.Names();
  const std::vector<std::string> lines = Joined(memo.lines, {kEraseLine, kFailedLine});
  const int open_files = OpenFileCount();

  Tick();
  EXPECT_EQ(memo.lines, lines);
  EXPECT_EQ(folder.Names(), names);
  EXPECT_EQ(folder.Read("hs.dat"), hs_bytes);
  EXPECT_EQ(OpenFileCount(), open_files);
  Tick();  // the copy holds the mark until the next completed read
  EXPECT_EQ(memo.lines, lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableFile,
    ::testing::Values(
        UnwritableCase{"Missing", [](const TempFolder& f) { fs::remove(f / "hs.dat"); }},
        UnwritableCase{"ReadOnly",
                       [](const TempFolder& f) { fs::permissions(f / "hs.dat", kReadOnly); }}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace varnholt
