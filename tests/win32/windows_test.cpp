// The Win32 windows in the program's own process: the controls' texts after reads, clicks and
// menu choices sent as messages, the archive window, the error box, the timers, the session's
// end and the close with the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "window_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::IsChecked;
using testing::kOneGameArchiveLine;
using testing::OneGameHsFile;
using testing::OuterSize;
using testing::PumpUntil;
using testing::StartedProgram;

constexpr char kDefaultLine[] = "1500|9|Atr|B|Kell Arno ";
constexpr char kEmptySlotLine[] = "   0|0|Atr|0|";

std::wstring MemoText(const TForm1& form1) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(form1.Memo1.hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      ::GetWindowTextW(form1.Memo1.hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

int ListCount(const TForm2& form2) {
  return static_cast<int>(::SendMessageW(form2.ListBox1->hwnd, LVM_GETITEMCOUNT, 0, 0));
}

bool Contains(const ArchiveList& archive, std::string_view line) {
  for (int i = 0; i < archive.Count(); ++i) {
    if (archive.Get(i) == line) return true;
  }
  return false;
}

TEST(Win32Windows, FirstReadShowsTheSlotsInTheCodePageOfTheGame) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  EXPECT_FALSE(::IsWindowVisible(program.Form2.hwnd()));
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  const auto lines = program.Form1.Memo1.Lines();
  EXPECT_EQ(lines[0], "File Read hs.dat 5:35:02 PM");
  EXPECT_EQ(lines[2], " 812 | 4 | Harkonnen |  5 Squad Leader      | Ren\xE9");
  EXPECT_NE(MemoText(program.Form1).find(L"| Ren\u00E9\r\n"), std::wstring::npos);
  EXPECT_TRUE(Contains(program.Form2.Archive(), kOneGameArchiveLine));
  EXPECT_FALSE(program.Form2.ListBox1);  // made when the window is first shown
  EXPECT_TRUE(program.errors.boxes.empty());
}

TEST(Win32Windows, ReadButtonAndMenuWorkThroughTheirMessages) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ::SendMessageW(program.Form1.ReadBut.hwnd, BM_CLICK, 0, 0);
  const auto lines = program.Form1.Memo1.Lines();
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[22], "Number of timed reads 1");

  const PopupMenu& menu = program.Form1.PopupMenu1;
  EXPECT_EQ(program.Form1.Label1.Text(), "Reads  every 5 minutes");
  EXPECT_TRUE(IsChecked(menu.handle(), menu.CommandOf(3)));
  EXPECT_TRUE(IsChecked(menu.handle(), menu.CommandOf(kAutoEraseItem)));
  ::SendMessageW(program.Form1.hwnd(), WM_COMMAND, static_cast<WPARAM>(menu.CommandOf(0)), 0);
  ::SendMessageW(program.Form1.hwnd(), WM_COMMAND,
                 static_cast<WPARAM>(menu.CommandOf(kAutoEraseItem)), 0);
  EXPECT_EQ(program.Form1.Label1.Text(), "Reads every 30 sec");
  EXPECT_EQ(program.Form1.Events().Timer1.Interval(), 30000);
  EXPECT_TRUE(IsChecked(menu.handle(), menu.CommandOf(0)));
  EXPECT_FALSE(IsChecked(menu.handle(), menu.CommandOf(3)));
  EXPECT_FALSE(IsChecked(menu.handle(), menu.CommandOf(kAutoEraseItem)));
  EXPECT_EQ(::GetMenuItemCount(menu.handle()), 12);
  EXPECT_FALSE(IsChecked(menu.handle(), menu.CommandOf(kStatisticsItem)));
  std::array<wchar_t, 32> caption{};
  ::GetMenuStringW(menu.handle(), static_cast<UINT>(menu.CommandOf(kGameFolderItem)),
                   caption.data(), static_cast<int>(caption.size()), MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(caption.data()), L"Game folder\u2026");
}

// "Start at log-in" writes the user's Run value, which starts the program minimised and finding
// the game, only once the player turns it on; its mark is the value as the registry has it.
TEST(Win32Windows, StartAtLogInWritesTheRunValueOnlyWhenTurnedOn) {
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  const PopupMenu& menu = program.Form1.PopupMenu1;
  const auto command = static_cast<WPARAM>(menu.CommandOf(kStartAtLogInItem));
  std::array<wchar_t, 32> caption{};
  ::GetMenuStringW(menu.handle(), static_cast<UINT>(command), caption.data(),
                   static_cast<int>(caption.size()), MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(caption.data()), L"Start at log-in");
  EXPECT_FALSE(IsChecked(menu.handle(), static_cast<int>(command)));

  ::SendMessageW(program.Form1.hwnd(), WM_COMMAND, command, 0);
  EXPECT_TRUE(IsChecked(menu.handle(), static_cast<int>(command)));
  std::array<wchar_t, 1024> value{};
  DWORD size = sizeof value;
  ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr,
                           value.data(), &size),
            ERROR_SUCCESS);
  const std::wstring text(value.data());
  EXPECT_TRUE(text.starts_with(L"\"")) << fs::path(text).string();
  EXPECT_TRUE(text.ends_with(L"\" --find-game --minimized")) << fs::path(text).string();

  ::SendMessageW(program.Form1.hwnd(), WM_COMMAND, command, 0);
  EXPECT_FALSE(IsChecked(menu.handle(), static_cast<int>(command)));
  EXPECT_NE(::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr,
                           nullptr),
            ERROR_SUCCESS);
  EXPECT_TRUE(program.errors.boxes.empty());
}

// A start at log-in does the first read at once and stays minimised.
TEST(Win32Windows, MinimizedStartReadsAtOnceAndStaysMinimized) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  program.windows.Show(true);
  EXPECT_EQ(program.Form1.Memo1.Lines().size(), 21u);
  EXPECT_TRUE(::IsIconic(program.Form1.hwnd()));
  EXPECT_TRUE(PumpUntil([&] { return program.Form1.Events().JournalSettled(); }));
  EXPECT_TRUE(::IsIconic(program.Form1.hwnd()));
}

// The archive window's summary comes with its activation; its close only hides it, and the
// focus going back to the main window reads the game's file again.
TEST(Win32Windows, ArchiveWindowShowsRefreshesAndHides) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  EXPECT_EQ(program.Form2.Label1.Text(), "Label1");
  ::SendMessageW(program.Form1.Scores.hwnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return program.Form2.Label1.Text() != "Label1"; }));
  EXPECT_TRUE(::IsWindowVisible(program.Form2.hwnd()));
  // Paul's game alone: the default line and the empty slots' line are no games.
  EXPECT_EQ(program.Form2.Label1.Text(), "Atr 0  Har 1 Ord 0 Tot 1");

  program.Form1.Memo1.Clear();
  ::SendMessageW(program.Form2.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindowVisible(program.Form2.hwnd()));
  EXPECT_TRUE(PumpUntil([&] { return program.Form1.Memo1.Lines().size() == 21; }));
  EXPECT_EQ(ListCount(program.Form2), program.Form2.Archive().Count());
}

// The list made at the window's first showing holds the games added before.
TEST(Win32Windows, ListFollowsTheArchive) {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({"1200|4|Atr|5|Ben"})}});
  program.Form2.Archive().Add("0900|2|Ord|1|Kim");
  program.Form2.Show();
  EXPECT_EQ(ListCount(program.Form2), 2);
  program.Form2.Archive().Add("1200|4|Atr|5|BEN");
  EXPECT_EQ(ListCount(program.Form2), 3);
  ::SendMessageW(program.Form2.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 300));
  EXPECT_EQ(ListCount(program.Form2), 2);
  EXPECT_EQ(program.Form2.Label1.Text(), "Atr 1  Har 0 Ord 1 Tot 2");
}

// Once the first read is shown, the journal's steps run through the window's messages; the close
// then saves everything.
TEST(Win32Windows, CloseSavesEverythingAndEndsTheProgram) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ASSERT_TRUE(PumpUntil([&] { return program.Form1.Events().JournalSettled(); }));
  ::SendMessageW(program.Form1.hwnd(), WM_CLOSE, 0, 0);
  MSG quit{};
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(::IsWindowVisible(program.Form1.hwnd()));
  EXPECT_EQ(program.folder.Names(),
            std::vector<std::string>({"ScoreArc.txt", "ScoreJournal.csv", "ScoreRanks.txt",
                                      "ScoreStats.html", "hs.dat", "scores.txt"}));
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"),
            testing::CrLfLines({kEmptySlotLine, kOneGameArchiveLine, kDefaultLine}));
}

// A read-only archive file stops the close with the platform's error box; the program goes on.
TEST(Win32Windows, FailedCloseShowsTheErrorBoxAndKeepsTheWindow) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", "\r\n"}});
  ::SetFileAttributesW((program.folder / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ::SendMessageW(program.Form1.hwnd(), WM_CLOSE, 0, 0);
  ASSERT_EQ(program.errors.boxes.size(), 1u);
  EXPECT_EQ(program.errors.boxes[0].text, L"File access denied.");
  EXPECT_EQ(program.errors.boxes[0].title, L"Win32_windows_test");
  EXPECT_EQ(program.errors.boxes[0].owner, program.Form1.hwnd());
  EXPECT_TRUE(program.errors.boxes[0].in_front);
  EXPECT_TRUE(::IsWindowVisible(program.Form1.hwnd()));
  EXPECT_FALSE(program.folder.Exists("ScoreRanks.txt"));
  ::SetFileAttributesW((program.folder / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Asked whether the session may end, the program saves and agrees; the end then ends it.
TEST(Win32Windows, SessionEndRunsTheCloseSequence) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  EXPECT_EQ(::SendMessageW(program.Form1.hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
  ::SendMessageW(program.Form1.hwnd(), WM_ENDSESSION, TRUE, 0);
  MSG quit{};
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Asked while the close is refused (a read-only archive), the program lets the session end all
// the same, shows no box, keeps the run's games beside the archive and ends.
TEST(Win32Windows, SessionEndWhileTheCloseIsRefusedKeepsTheGamesAndEnds) {
  StartedProgram program({{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", "\r\n"}});
  ::SetFileAttributesW((program.folder / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  EXPECT_EQ(::SendMessageW(program.Form1.hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_TRUE(program.errors.boxes.empty());
  EXPECT_TRUE(program.Form1.Ended());
  MSG quit{};
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(::IsWindowVisible(program.Form1.hwnd()));
  EXPECT_EQ(program.folder.Read("ScoreArcWaiting.txt"),
            testing::CrLfLines({kEmptySlotLine, kOneGameArchiveLine}));  // the run's own lines
  ::SetFileAttributesW((program.folder / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The erase timer's tick erases the fifth slot; the window's timers tick until stopped.
TEST(Win32Windows, TimersTickThroughTheWindow) {
  StartedProgram program({{"hs.dat", testing::ImageBytes(testing::MakeImage(
                                         {{}, {}, {}, {}, {5, 1, 4, 812, "Ann"}}))}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ::SendMessageW(program.Form1.hwnd(), WM_TIMER, 2, 0);
  EXPECT_EQ(program.folder.Read("hs.dat")[880 + 208], 3);
  EXPECT_FALSE(program.Form1.Events().Timer2.Enabled());

  int ticks = 0;
  WindowTimer timer(program.Form1, 77, [&] { ++ticks; });
  timer.Start(20);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  timer.Stop();
  const int stopped_at = ticks;
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(ticks, stopped_at);
}

TEST(Win32Windows, ResizingFitsTheTextBoxAndTheList) {
  StartedProgram program;
  program.Form2.Show();
  testing::SetClientSize(program.Form1.hwnd(), {600, 400});
  testing::SetClientSize(program.Form2.hwnd(), {277, 551});
  const SIZE memo = OuterSize(program.Form1.Memo1.hwnd);
  const SIZE list = OuterSize(program.Form2.ListBox1->hwnd);
  EXPECT_EQ(memo.cx, 584);
  EXPECT_EQ(memo.cy, 350);
  EXPECT_EQ(list.cx, 261);
  EXPECT_EQ(list.cy, 491);
}

}  // namespace
}  // namespace varnholt
