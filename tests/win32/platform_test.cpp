// The Win32 platform layer where it differs from POSIX: the read-only attribute, the sharing
// modes of the opens, the replacement of a file held open by another program, score files held
// by another program at start, the folder's lock, the system's error codes and texts, the file
// times and the user's locale.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/hs_file.h"
#include "core/journal.h"
#include "core/read_cycle.h"
#include "event_fixtures.h"
#include "runtime/file.h"
#include "runtime/folder_lock.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"
#include "second_process.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A handle of another program on a file of the folder.
class ForeignHandle {
 public:
  ForeignHandle(const fs::path& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~ForeignHandle() { Close(); }
  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::string ErrorText(int system_error) {
  return InOutError::FromSystem(system_error).what();
}

TEST(Win32Platform, SystemErrorsShowTheirTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {ERROR_FILE_NOT_FOUND, "File not found"},
      {ERROR_PATH_NOT_FOUND, "Invalid filename"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {ERROR_DISK_FULL, "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {ERROR_SHARING_VIOLATION, "I/O error 32"},
      {ERROR_LOCK_VIOLATION, "I/O error 33"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorText(code), text) << code;
}

// Wine running as root opens a read-only file for writing all the same; the program's own look
// at the attribute is what keeps it from writing.
TEST(Win32Platform, ReadOnlyAttributeKeepsTheProgramFromWriting) {
  TempFolder folder;
  folder.Write("hs.dat", std::string(1100, '\0'));
  folder.Write("ScoreArc.txt", "old\r\n");
  for (const char* name : {"hs.dat", "ScoreArc.txt"}) {
    ::SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(IsReadOnly(folder / name));
  }
  EXPECT_FALSE(OpenHsFile(folder.path()).valid());
  try {
    FileReplacement save(folder / "ScoreArc.txt");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(folder.Read("ScoreArc.txt"), "old\r\n");
  for (const char* name : {"hs.dat", "ScoreArc.txt"}) {
    ::SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  EXPECT_FALSE(IsReadOnly(folder / "hs.dat"));
}

// "hs.dat" opens for reading and writing only while no other handle writes it, and keeps
// others from writing while it is open; the text files open for reading beside any writer.
TEST(Win32Platform, SharingModesOfTheOpens) {
  TempFolder folder;
  folder.Write("hs.dat", std::string(1100, '\0'));
  ForeignHandle game(folder / "hs.dat", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(game.valid());
  const File held = OpenHsFile(folder.path());
  EXPECT_FALSE(held.valid());
  EXPECT_EQ(held.error(), ERROR_SHARING_VIOLATION);
  EXPECT_TRUE(File::Open(folder / "hs.dat", FileAccess::kRead).valid());

  ProgramData data;
  testing::RecordingTextBox memo;
  ScoreArchive archive;
  ScoreJournal journal(folder.path());
  const TimeSource time;
  EXPECT_EQ(ReadHighScores({folder.path(), data, memo, archive, journal, time}),
            ReadResult::kNotFound);
  EXPECT_EQ(memo.lines, std::vector<std::string>({"File HS.dat Not Found"}));

  game.Close();
  const File open = OpenHsFile(folder.path());
  ASSERT_TRUE(open.valid());
  EXPECT_FALSE(
      ForeignHandle(folder / "hs.dat", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).valid());
  EXPECT_TRUE(
      ForeignHandle(folder / "hs.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).valid());
}

TEST(Win32Platform, MissingFolderAndFolderNamedLikeTheFile) {
  TempFolder folder;
  const File missing = File::Open(folder / "gone" / "hs.dat", FileAccess::kRead);
  EXPECT_FALSE(missing.valid());
  EXPECT_EQ(ErrorText(missing.error()), "Invalid filename");
  EXPECT_THROW(FileReplacement(folder / "gone" / "ScoreArc.txt"), InOutError);
  fs::create_directory(folder / "hs.dat");
  EXPECT_FALSE(File::Open(folder / "hs.dat", FileAccess::kRead).valid());
  EXPECT_FALSE(OpenHsFile(folder.path()).valid());
}

// A scanner or the game holding the old file for a moment delays the save, and does not fail it.
TEST(Win32Platform, ReplacementWaitsForAShortSharingViolation) {
  TempFolder folder;
  folder.Write("ScoreArc.txt", "old\r\n");
  auto scanner = std::make_unique<ForeignHandle>(folder / "ScoreArc.txt", GENERIC_READ, 0);
  ASSERT_TRUE(scanner->valid());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    scanner->Close();
  });
  FileReplacement save(folder / "ScoreArc.txt");
  save.WriteLine("new");
  EXPECT_NO_THROW(save.Commit());
  release.join();
  EXPECT_EQ(folder.Read("ScoreArc.txt"), "new\r\n");
}

// Another program holds the score files open without sharing when the program starts, as an
// editor or a spreadsheet may, and lets them go later. They are never written over: the erase
// waits and the close stops; once they are free, they are taken in and saved with the run's games.
TEST(Win32Platform, HeldScoreFilesAreTakenInOnceFree) {
  using Names = std::vector<std::string>;
  const std::string games = testing::ImageBytes(
      testing::MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
  testing::ProgramEvents program(
      {{"hs.dat", games},
       {"Scores.txt", testing::CrLfLines({"0  350 120", "11  1500 875"})},
       {"ScoreArc.txt", testing::CrLfLines({"1000|3|Ord|2|Kim", testing::kDefaultArchiveLine})}});
  testing::SecondProcess holder(L"file_holder.exe",
                                {L"hold", (program.folder / "Scores.txt").wstring(),
                                 (program.folder / "ScoreArc.txt").wstring()});
  ASSERT_EQ(holder.ReadLine(), "held");
  program.StartAndActivate();
  program.form1.ReadButClick();
  program.form1.Timer2Timer();
  EXPECT_FALSE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("hs.dat"), games);
  EXPECT_EQ(program.box.texts, Names{"I/O error 32."});
  EXPECT_EQ(std::ranges::count(program.memo.lines,
                               "ScoreArc.txt is there but cannot be read, so it is not written "
                               "over: close the program that holds it"),
            1);

  holder.WriteLine();
  ASSERT_EQ(holder.Wait(std::chrono::seconds(10)), 0u);
  program.form1.Timer2Timer();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_NE(program.folder.Read("hs.dat"), games);
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"),
            testing::CrLfLines({"   0|0|Atr|0|", " 812|4|Har|5|Paul", " 850|7|Har|6|Eve",
                                "1000|3|Ord|2|Kim", testing::kDefaultArchiveLine}));
  const std::string ranks = program.folder.Read("Scores.txt");
  EXPECT_TRUE(ranks.starts_with("0  350 120\r\n")) << ranks;
  EXPECT_TRUE(ranks.ends_with("11  1500 875\r\n")) << ranks;
}

// The folder's lock goes with its process however it ends.
TEST(Win32Platform, FolderLockIsFreedWhenItsProcessIsKilled) {
  TempFolder folder;
  testing::SecondProcess holder(L"file_holder.exe", {L"lock", folder.path().wstring()});
  ASSERT_EQ(holder.ReadLine(), "held");
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeldElsewhere);
  holder.Kill();
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeld);
}

// The folder's own lock keeps a second copy out whatever stands at the lock file's name.
TEST(Win32Platform, FolderLockHoldsBesideAFolderAtTheLockFilesName) {
  TempFolder folder;
  fs::create_directory(folder / ".varnholt.lock");
  testing::SecondProcess holder(L"file_holder.exe", {L"lock", folder.path().wstring()});
  ASSERT_EQ(holder.ReadLine(), "held");
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeldElsewhere);
  EXPECT_FALSE(IsThisProgramOfThisUser(static_cast<int>(holder.id())));  // another program
  holder.Kill();
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeld);
  EXPECT_TRUE(IsThisProgramOfThisUser(CurrentProcessId()));
}

TEST(Win32Platform, StampsAndProcesses) {
  TempFolder folder;
  folder.WriteNow("hs.dat", std::string(1100, '\0'));
  const File file = File::Open(folder / "hs.dat", FileAccess::kRead);
  const FileStamp stamp = file.Stamp();
  EXPECT_EQ(stamp.size, 1100);
  EXPECT_LT(std::abs(FileTimeNow() - stamp.modified_ns), 60'000'000'000LL);
  const int64_t since_1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
  EXPECT_LT(std::abs(FileTimeNow() - since_1970), 1'000'000'000LL);
  EXPECT_TRUE(ProcessIsRunning(CurrentProcessId()));
  EXPECT_FALSE(ProcessIsRunning(0x7FFFFFF0));
}

// Run under the locales that CMake gives this test program.
TEST(Win32Platform, TimeTextsFollowTheUserLocale) {
  std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
  ::GetUserDefaultLocaleName(name.data(), LOCALE_NAME_MAX_LENGTH);
  const TimeSource time{[] { return LocalTime{2024, 12, 14, 17, 35, 2}; }, UserTimeFormat()};
  const std::wstring locale = name.data();
  if (locale == L"en-US") {
    EXPECT_EQ(time.DateTimeText(), "12/14/2024 5:35:02 PM");
  } else if (locale == L"de-DE") {
    EXPECT_EQ(time.DateTimeText(), "14.12.2024 17:35:02");
  } else {
    GTEST_SKIP() << "no texts known for this locale";
  }
}

}  // namespace
}  // namespace varnholt
