#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/auto_erase.h"
#include "core/journal.h"
#include "core/mission_report.h"
#include "core/rank_table.h"
#include "core/score_archive.h"
#include "fixtures.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::OpenFileCount;
using testing::RecordingTextBox;
using testing::TempFolder;

using Names = std::vector<std::string>;

void ExpectDiskFull(const std::function<void()>& save) {
  try {
    save();
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
}

TEST(FileReplacement, TargetChangesOnlyAtCommit) {
  TempFolder folder;
  folder.Write("target", "old\r\n");
  FileReplacement file(folder / "target");
  file.WriteLine("one");
  file.WriteLine("");
  file.WriteLine("three");
  EXPECT_EQ(folder.Read("target"), "old\r\n");
  file.Commit();
  EXPECT_EQ(folder.Read("target"), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(folder.Names(), Names{"target"});
}

TEST(FileReplacement, WithoutCommitLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  folder.Write("target", "old\r\n");
  const int open_files = OpenFileCount();
  {
    FileReplacement file(folder / "target");
    file.WriteLine("new");
  }
  EXPECT_EQ(folder.Read("target"), "old\r\n");
  EXPECT_EQ(folder.Names(), Names{"target"});
  EXPECT_EQ(OpenFileCount(), open_files);
}

TEST(FileReplacement, FailedCommitLeavesNoTemporaryFile) {
  TempFolder folder;
  fs::create_directory(folder / "target");  // a file cannot be renamed over a folder
  folder.Write("target/kept", "x");
  const int open_files = OpenFileCount();
  {
    FileReplacement file(folder / "target");
    file.WriteLine("new");
    EXPECT_THROW(file.Commit(), InOutError);
  }
  EXPECT_EQ(folder.Names(), Names{"target"});
  EXPECT_EQ(folder.Read("target/kept"), "x");
  EXPECT_EQ(OpenFileCount(), open_files);
}

TEST(FileReplacement, ReadOnlyTargetIsRefused) {
  TempFolder folder;
  folder.Write("target", "old\r\n");
  fs::permissions(folder / "target", fs::perms::owner_read | fs::perms::owner_exec);
  try {
    FileReplacement file(folder / "target");
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(folder.Read("target"), "old\r\n");
  EXPECT_EQ(folder.Names(), Names{"target"});
}

struct Save {
  const char* what;
  const char* file_name;
  std::function<void(const fs::path& folder)> run;
};

const Save kSaves[] = {
    {"FileReplacement", "target",
     [](const fs::path& folder) {
       FileReplacement file(folder / "target");
       file.WriteLine("new");
       file.Commit();
     }},
    {"SaveRankTable", "scores.txt",
     [](const fs::path& folder) {
       RecordingTextBox memo;
       StandingNotes notes;
       RankTable table;
       EXPECT_TRUE(SaveRankTable(folder, table, memo, notes));
       EXPECT_TRUE(memo.lines.empty());
     }},
    {"SaveArchive", "ScoreArc.txt",
     [](const fs::path& folder) {
       ScoreArchive archive({"new"});
       RecordingTextBox memo;
       StandingNotes notes;
       EXPECT_TRUE(SaveArchive(folder, archive, memo, notes));
     }},
};

TEST(SafeSave, SavedFileKeepsTheModeOfTheFileItReplaced) {
  const fs::perms modes[] = {fs::perms{0600}, fs::perms{0640}, fs::perms{0604}, fs::perms{0664},
                             fs::perms{0755}};
  for (const Save& save : kSaves) {
    for (const fs::perms mode : modes) {
      SCOPED_TRACE(::testing::Message()
                   << save.what << " mode " << std::oct << static_cast<int>(mode));
      TempFolder folder;
      folder.Write(save.file_name, "old\r\n");
      fs::permissions(folder / save.file_name, mode);
      save.run(folder.path());
      EXPECT_NE(folder.Read(save.file_name), "old\r\n");
      EXPECT_EQ(fs::status(folder / save.file_name).permissions(), mode);
    }
  }
}

// A file system of 64 KiB mounted on a fresh folder, unmounted when the test ends however it
// ends. Mounting needs root; `error` tells why there is no mount.
class SmallDisk {
 public:
  SmallDisk() {
    if (::geteuid() != 0) {
      error = "not running as root";
    } else if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
      error = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (error.empty()) ::umount2(folder.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Fills the disk with the file "filler", all but `room` bytes.
  void FillLeaving(off_t room) const {
    const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    off_t size = 0;
    for (ssize_t put; (put = ::write(filler, block.data(), block.size())) > 0;) size += put;
    ASSERT_EQ(errno, ENOSPC);
    ASSERT_EQ(::ftruncate(filler, size - room), 0);
    ::close(filler);
  }

  TempFolder folder;
  std::string error;
};

const std::string kScores =
    CrLfLines({"0  350 120", "1  0 0", "2  0 0", "3  960 390", "4  0 0", "5  0 0", "6  0 0",
               "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 875"});
const std::string kArchive = CrLfLines({" 850|3|Har|5|Ann", "1500|9|Atr|B|Kell Arno "});
const std::string kReport = CrLfLines({"the report of an earlier close"});

// The three saved files on a small disk.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.error.empty()) GTEST_SKIP() << "no small file system to fill: " << disk.error;
    WriteEarlier("scores.txt", kScores);
    WriteEarlier("ScoreArc.txt", kArchive);
    WriteEarlier("ScoreRanks.txt", kReport);
  }

  void WriteEarlier(const std::string& name, const std::string& bytes) {
    disk.folder.Write(name, bytes);
    earlier[name] = bytes;
  }

  // The files are whole, and no temporary file or open file is left behind.
  void ExpectEarlierFiles(int open_files) const {
    Names names = {"filler"};
    for (const auto& [name, bytes] : earlier) {
      EXPECT_EQ(disk.folder.Read(name), bytes) << name;
      names.push_back(name);
    }
    std::ranges::sort(names);
    EXPECT_EQ(disk.folder.Names(), names);
    EXPECT_EQ(OpenFileCount(), open_files);
  }

  SmallDisk disk;
  std::map<std::string, std::string> earlier;
};

// Any failure of the rank table's save is "post fail", and the earlier file stays whole.
TEST_F(FullDisk, FailedRankTableSaveLeavesTheEarlierFile) {
  disk.FillLeaving(0);
  const int open_files = OpenFileCount();
  RankTable table;
  table.RankHigh[4] = 777;
  RecordingTextBox memo;
  StandingNotes notes;
  EXPECT_FALSE(SaveRankTable(disk.folder.path(), table, memo, notes));
  EXPECT_EQ(memo.lines, std::vector<std::string>{"post fail"});
  ExpectEarlierFiles(open_files);
}

TEST_F(FullDisk, FailedArchiveSaveLeavesTheEarlierFile) {
  disk.FillLeaving(8192);
  const int open_files = OpenFileCount();
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) lines.push_back(std::to_string(1000 + i) + "|5|Ord|7|Player");
  ScoreArchive archive(lines);
  RecordingTextBox memo;
  StandingNotes notes;
  ExpectDiskFull([&] { SaveArchive(disk.folder.path(), archive, memo, notes); });
  ExpectEarlierFiles(open_files);

  // The room the failed save took is free again: a small save fits.
  RankTable table;
  table.RankHigh[4] = 777;
  EXPECT_TRUE(SaveRankTable(disk.folder.path(), table, memo, notes));
  EXPECT_TRUE(disk.folder.Read("scores.txt")
                  .ends_with("\r\n4  777 0\r\n5  0 0\r\n6  0 0\r\n7  0 0\r\n8  0 0\r\n9  0 0\r\n10 "
                             " 0 0\r\n11  1500 875\r\n"));
}

TEST_F(FullDisk, FailedReportLeavesTheEarlierReport) {
  disk.FillLeaving(0);
  const int open_files = OpenFileCount();
  ArchiveList archive;
  archive.Add(" 850|3|Har|5|Ann");
  ExpectDiskFull([&] { WriteMissionReport(disk.folder.path(), archive); });
  ExpectEarlierFiles(open_files);
}

// The erase saves the archive and the changed rank table before it writes "hs.dat"; a full disk
// stops it there, with "hs.dat" as the game left it.
class FullDiskBeforeErase : public FullDisk {
 protected:
  // Reads "hs.dat", whose fifth slot holds a game that changes the rank table.
  void ReadTheGames() {
    WriteEarlier("hs.dat", testing::ImageBytes(testing::MakeImage(
                               {{}, {}, {}, {}, {6, 1, 7, 850, std::string(kFifthGame)}})));
    ASSERT_EQ(ReadHighScores(context), ReadResult::kCompleted);
    ASSERT_TRUE(data.RanksUnsaved);
    earlier["ScoreJournal.csv"] = disk.folder.Read("ScoreJournal.csv");  // the read's rows
  }

  static constexpr std::string_view kFifthGame = "Eve";
  TimeSource time;
  ProgramData data = StartingProgramData(time);
  RecordingTextBox memo;
  ScoreArchive archive{std::vector<std::string>{}};
  ScoreJournal journal{disk.folder.path()};
  const ReadContext context{disk.folder.path(), data, memo, archive, journal, time};
};

TEST_F(FullDiskBeforeErase, ArchiveSaveRaisesAndNothingIsErased) {
  ReadTheGames();
  disk.FillLeaving(0);
  const int open_files = OpenFileCount();
  ExpectDiskFull([&] { EraseFifthSlot(context, true); });
  EXPECT_EQ(memo.lines.back(), "Auto Erase game #5");
  ExpectEarlierFiles(open_files);
}

// The archive's first save takes the last page; the rank table's then finds none.
TEST_F(FullDiskBeforeErase, RankTableSaveFailsAndNothingIsErased) {
  fs::remove(disk.folder / "ScoreArc.txt");
  earlier.erase("ScoreArc.txt");
  ReadTheGames();
  disk.FillLeaving(4096);
  const int open_files = OpenFileCount();
  EraseFifthSlot(context, true);
  EXPECT_EQ(memo.lines.back(), "post fail");
  EXPECT_EQ(memo.lines.end()[-2], "Auto Erase game #5");
  EXPECT_NE(disk.folder.Read("ScoreArc.txt").find(" 850|7|Har|6|Eve\r\n"), std::string::npos);
  earlier["ScoreArc.txt"] = disk.folder.Read("ScoreArc.txt");
  ExpectEarlierFiles(open_files);
}

// A disk that fills up in the middle of the journal's rows leaves a torn row behind: once there
// is room again, it is cut off and the rows come whole.
TEST_F(FullDisk, JournalRowsCutShortComeWholeLater) {
  ArchiveList archive;
  archive.Add(" 850|3|Har|5|Ann");
  ScoreJournal journal(disk.folder.path());
  journal.Complete(archive);
  const std::string before = disk.folder.Read("ScoreJournal.csv");
  disk.FillLeaving(0);
  std::vector<std::string> added;
  std::string rows;
  for (int i = 0; i < 200; ++i) {
    added.push_back(std::to_string(1000 + i) + "|5|Ord|7|Player");
    archive.Add(added.back());
    rows += "2024-12-14T17:35:02+01:00," + std::to_string(1000 + i) + ",5,Ordos,7,Player\r\n";
  }
  try {
    journal.Record(archive, added, "2024-12-14T17:35:02+01:00");
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
  const std::string torn = disk.folder.Read("ScoreJournal.csv");
  EXPECT_TRUE(torn.starts_with(before));
  EXPECT_GT(torn.size(), before.size());  // the rows that fitted in the file's last page

  fs::remove(disk.folder / "filler");
  journal.Complete(archive);
  EXPECT_EQ(disk.folder.Read("ScoreJournal.csv"), before + rows);
}

// "hs.dat" as a file with a hole where its bytes would be: it reads as zeros, and the erase's
// write into the hole needs a page the full disk does not have.
TEST(FullDiskErase, RaisesDiskFullAndClosesTheFile) {
  SmallDisk disk;
  if (!disk.error.empty()) GTEST_SKIP() << "no small file system to fill: " << disk.error;
  const fs::path hs_file = disk.folder / "hs.dat";
  disk.folder.WriteNow("hs.dat", "");
  fs::resize_file(hs_file, kHsImageSize);
  fs::last_write_time(hs_file, fs::last_write_time(hs_file) - std::chrono::hours(1));
  TimeSource time;
  ProgramData data = StartingProgramData(time);
  RecordingTextBox memo;
  ScoreArchive archive{std::vector<std::string>{}};
  ScoreJournal journal(disk.folder.path());
  const ReadContext context{disk.folder.path(), data, memo, archive, journal, time};
  ASSERT_EQ(ReadHighScores(context), ReadResult::kCompleted);
  disk.FillLeaving(4096);  // room for the archive, none for the hole
  const int open_files = OpenFileCount();
  ExpectDiskFull([&] { EraseFifthSlot(context, true); });
  EXPECT_TRUE(disk.folder.Exists("ScoreArc.txt"));
  EXPECT_EQ(OpenFileCount(), open_files);
  EXPECT_EQ(data.HsBuffer[kEraseMarkOffset], kEraseMark);
}

}  // namespace
}  // namespace varnholt
