// The journal on Windows: held open by another program as a spreadsheet holds it, it keeps back
// no read, no erase and no close, and gets its rows once it is let go; a name in the folder that
// is not valid UTF-16 is passed over.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "event_fixtures.h"
#include "runtime/file_names.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::ImageBytes;
using testing::MakeImage;
using testing::ProgramEvents;

// hold_file.exe, beside the test's own program, holding a file until Release.
class HoldingProgram {
 public:
  explicit HoldingProgram(const fs::path& file) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE output_write = nullptr;
    HANDLE input_read = nullptr;
    ::CreatePipe(&output_, &output_write, &inherited, 0);
    ::CreatePipe(&input_read, &input_, &inherited, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = output_write;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + Holder().wstring() + L"\" \"" + file.wstring() + L"\"";
    started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process_) != 0;
    ::CloseHandle(output_write);
    ::CloseHandle(input_read);
    char said[5] = {};
    DWORD got = 0;
    held_ = started_ && ::ReadFile(output_, said, sizeof said, &got, nullptr) && got == 5;
  }
  ~HoldingProgram() {
    Release();
    ::CloseHandle(output_);
  }

  bool held() const { return held_; }

  // Ends its input: it closes the file and ends.
  void Release() {
    if (input_ == nullptr) return;
    ::CloseHandle(std::exchange(input_, nullptr));
    if (!started_) return;
    ::WaitForSingleObject(process_.hProcess, 10000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
  }

 private:
  static fs::path Holder() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path() / "hold_file.exe";
  }

  HANDLE output_ = nullptr;
  HANDLE input_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool held_ = false;
};

const std::string kStart =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n";
const std::string kAnnRow = "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r\n";
const std::string kNewRows =
    "2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul\r\n"
    "2024-12-14T17:35:02+01:00,850,7,Harkonnen,6,Eve\r\n";

TEST(Win32Journal, HeldByASpreadsheetKeepsNothingBack) {
  const std::string games =
      ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
  ProgramEvents program({{"hs.dat", games},
                         {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"},
                         {"ScoreJournal.csv", kStart + kAnnRow}});
  HoldingProgram spreadsheet(program.folder / "ScoreJournal.csv");
  ASSERT_TRUE(spreadsheet.held());
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.Timer2Timer();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_TRUE(program.box.texts.empty());
  EXPECT_EQ(program.folder.Read("hs.dat")[4 * kSlotSize + kHouseOffset], 3);
  EXPECT_EQ(std::ranges::count(program.memo.lines,
                               "ScoreJournal.csv in use or read-only (I/O error 32): 2 rows "
                               "wait; close it elsewhere"),
            1);
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kNewRows);

  spreadsheet.Release();
  program.form1.ReadButClick();
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), kStart + kAnnRow + kNewRows);
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
}

// A name that is not valid UTF-16 does not convert to the program's names: it is none of them,
// and the files beside it are found.
TEST(Win32Journal, NamesThatDoNotConvertArePassedOver) {
  testing::TempFolder folder;
  const std::wstring odd = (folder.path() / L"x").wstring() + L"\xD800.txt";
  const HANDLE file = ::CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no such name here";
  ::CloseHandle(file);
  folder.Write("ScoreArc.txt", "");
  EXPECT_EQ(FindFile(folder.path(), "scorearc.txt"), folder / "ScoreArc.txt");
  EXPECT_FALSE(FindFile(folder.path(), "x.txt"));
}

}  // namespace
}  // namespace varnholt
