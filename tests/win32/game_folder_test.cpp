// Finding the game with the Win32 windows, in the test's own process: the chooser worked by the
// keyboard (its list, its default button, Esc, the warning for a folder without hs.dat), the
// switch to another folder through the menu, and what Windows tells of its folders.
#include <gtest/gtest.h>

#include <objbase.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "events/program_start.h"
#include "win32/game_folder_dialog.h"
#include "win32/program_host.h"
#include "win32/registry_memory.h"
#include "win32/take_in_boxes.h"
#include "win32/windows_folders.h"
#include "window_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Runs `step` at every tick of a thread timer, in whatever message loop runs (a dialog's, a
// message box's, the program's), until it returns true. A step only posts what it does, so the
// loops it opens run the later steps.
class Driver {
 public:
  explicit Driver(std::function<bool()> step)
      : step_(std::move(step)), timer_(::SetTimer(nullptr, 0, 20, Tick)) {
    current_ = this;
  }
  ~Driver() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ != nullptr && !current_->done_) current_->done_ = current_->step_();
  }

  static inline Driver* current_ = nullptr;
  std::function<bool()> step_;
  UINT_PTR timer_;
  bool done_ = false;
};

struct Found {
  bool chooser;
  HWND dialog = nullptr;
};

// The thread's visible chooser, or its warning box: both are titled "Game folder".
HWND FindDialog(bool chooser) {
  Found found{chooser};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM wanted) {
        auto& search = *reinterpret_cast<Found*>(wanted);
        std::array<wchar_t, 32> title{};
        ::GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()));
        if (!::IsWindowVisible(hwnd) || std::wstring(title.data()) != kGameFolderDialogTitle ||
            (::GetDlgItem(hwnd, GameFolderDialog::kFolders) != nullptr) != search.chooser) {
          return TRUE;
        }
        search.dialog = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.dialog;
}

std::wstring ItemText(HWND dialog, int id) {
  std::array<wchar_t, 512> text{};
  ::GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}

void PressKey(HWND control, WPARAM key) {
  ::PostMessageW(control, WM_KEYDOWN, key, 0);
  ::PostMessageW(control, WM_KEYUP, key, 0);
}

fs::path Game(const TempFolder& home, const std::string& name, const std::string& player) {
  const fs::path folder = home / ".wine/drive_c" / name;
  fs::create_directories(folder);
  std::ofstream(folder / "hs.dat", std::ios::binary)
      << testing::ImageBytes(testing::MakeImage({{5, 1, 4, 812, player}}));
  return folder;
}

TEST(Win32GameFolder, ChooserIsWorkedByTheKeyboard) {
  const TempFolder home;
  const fs::path a = Game(home, "A", "Ann");
  const fs::path b = Game(home, "B", "Bob");
  const Driver choose_second([] {
    const HWND dialog = FindDialog(true);
    if (dialog == nullptr) return false;
    const HWND list = ::GetDlgItem(dialog, GameFolderDialog::kFolders);
    EXPECT_NE(ItemText(dialog, GameFolderDialog::kSentence).find(L"the folder that holds hs.dat"),
              std::wstring::npos);
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::GetFocus(), list);
    EXPECT_EQ(LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);
    PressKey(list, VK_DOWN);
    PressKey(list, VK_RETURN);
    return true;
  });
  EXPECT_EQ(GameFolderDialog({FoundFolders{{a, b}}}).Run(), b);

  // A search that stopped early says so above its list.
  const Driver cancel([] {
    const HWND dialog = FindDialog(true);
    if (dialog == nullptr) return false;
    EXPECT_NE(ItemText(dialog, GameFolderDialog::kListLabel).find(L"the search stopped"),
              std::wstring::npos);
    PressKey(::GetDlgItem(dialog, GameFolderDialog::kFolders), VK_ESCAPE);
    return true;
  });
  EXPECT_EQ(GameFolderDialog({FoundFolders{{a, b}, true}}).Run(), std::nullopt);
}

// OK on a folder without hs.dat asks first; "No" keeps the dialog open, "Yes" takes the folder.
TEST(Win32GameFolder, AFolderWithoutHsDatIsTakenOnceConfirmed) {
  const TempFolder folder;
  int step = 0;
  const Driver answer([&step] {
    const HWND chooser = FindDialog(true);
    const HWND warning = FindDialog(false);
    if (step % 2 == 0 && chooser != nullptr && warning == nullptr) {
      PressKey(::GetDlgItem(chooser, GameFolderDialog::kFolders), VK_RETURN);
      ++step;
    } else if (step % 2 == 1 && warning != nullptr) {
      EXPECT_NE(ItemText(warning, 0xFFFF).find(L"holds no hs.dat"), std::wstring::npos);
      EXPECT_NE(::GetWindowLongPtrW(::GetDlgItem(warning, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
      ::PostMessageW(warning, WM_COMMAND, step == 1 ? IDNO : IDYES, 0);
      ++step;
    }
    return step == 4;
  });
  EXPECT_EQ(GameFolderDialog({{}, folder.path()}).Run(), folder.path());
  EXPECT_EQ(step, 4);
}

// The main window of the running program, once it shows a read of the player's game.
TForm1* MainWindowShowing(const std::string& player) {
  std::pair<std::string, TForm1*> found{player, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM wanted) {
        auto& [name, form] = *reinterpret_cast<std::pair<std::string, TForm1*>*>(wanted);
        auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        auto* main_window = ::IsWindowVisible(hwnd) ? dynamic_cast<TForm1*>(window) : nullptr;
        if (main_window == nullptr) return TRUE;
        const auto lines = main_window->Memo1.Lines();
        if (lines.size() >= 21 && lines[2].ends_with(name)) form = main_window;
        return form == nullptr ? TRUE : FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// The switch runs the close sequence on the first folder, remembers the second in the registry
// and reads it with windows of its own.
TEST(Win32GameFolder, AnotherFolderStartsTheWindowsAfresh) {
  const TempFolder home;
  const fs::path first = Game(home, "A", "Ann");
  const fs::path second = Game(home, "B", "Bob");
  const std::wstring key = L"Software\\Varnholt tests";  // not the program's own key
  RegistryMemory memory(key);
  EXPECT_EQ(memory.Recall(), std::nullopt);
  DialogGameFolderChooser chooser({});
  const GameFinding finding{[&] { return WinePrefixRoots(home.path(), home / "data"); },
                            {},
                            memory,
                            chooser,
                            std::chrono::minutes(10)};
  int step = 0;
  const Driver switch_folders([&step] {
    if (step == 0 && MainWindowShowing("Ann") != nullptr) {
      TForm1& form = *MainWindowShowing("Ann");
      ::PostMessageW(form.hwnd(), WM_COMMAND,
                     static_cast<WPARAM>(form.PopupMenu1.CommandOf(kGameFolderItem)), 0);
      ++step;
    } else if (step == 1 && FindDialog(true) != nullptr) {
      const HWND list = ::GetDlgItem(FindDialog(true), GameFolderDialog::kFolders);
      EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 0);  // the current folder
      PressKey(list, VK_DOWN);
      PressKey(list, VK_RETURN);
      ++step;
    } else if (step == 2 && MainWindowShowing("Bob") != nullptr) {
      ::PostMessageW(MainWindowShowing("Bob")->hwnd(), WM_CLOSE, 0, 0);
      ++step;
    }
    return step == 3;
  });
  Win32ProgramHost host;
  EXPECT_EQ(RunProgram(host, {first, FolderLock::Take(first)}, testing::FixedTime(), finding), 0);
  EXPECT_EQ(step, 3);
  for (const char* name : {"ScoreArc.txt", "ScoreRanks.txt", "scores.txt"}) {
    EXPECT_TRUE(fs::exists(first / name)) << name;
    EXPECT_TRUE(fs::exists(second / name)) << name;
  }
  EXPECT_EQ(memory.Recall(), second);
  ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

// The registry keeps a folder's name as it is, also one that is not valid UTF-16.
TEST(Win32GameFolder, RegistryRemembersAFolderAsItIs) {
  const std::wstring key = L"Software\\Varnholt tests";
  const fs::path folder = std::wstring(L"C:\\Games\\Dune") + L'\xD800' + L" 2000";
  RegistryMemory(key).Remember(folder);
  EXPECT_EQ(RegistryMemory(key).Recall(), folder);
  ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

// A game under Program Files has its copy in the user's VirtualStore, whatever the letter case
// the folder is spelled in.
TEST(Win32GameFolder, VirtualStoreIsTheUsersAndStandsForProgramFiles) {
  const VirtualStore store = UserVirtualStore();
  ASSERT_FALSE(store.folder.empty());
  EXPECT_EQ(store.folder.filename(), L"VirtualStore");
  EXPECT_EQ(store.CopyOf(L"c:\\PROGRAM FILES (X86)\\Westwood\\Dune2000"),
            store.folder / L"PROGRAM FILES (X86)\\Westwood\\Dune2000");
  EXPECT_EQ(store.CopyOf(L"C:\\Westwood\\Dune2000"), fs::path());
}

// The thread's visible window titled "Take in scores": the folder dialog or the preview.
HWND FindTakeInBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM wanted) {
        std::array<wchar_t, 32> title{};
        ::GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()));
        if (!::IsWindowVisible(hwnd) || std::wstring(title.data()) != L"Take in scores") {
          return TRUE;
        }
        *reinterpret_cast<HWND*>(wanted) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
  return files;
}

// The real boxes but for the folder dialog, which answers with `folder`.
class ChosenFolderBoxes : public Win32TakeInBoxes {
 public:
  explicit ChosenFolderBoxes(fs::path folder) : folder_(std::move(folder)) {}
  std::optional<fs::path> ChooseScores() override { return folder_; }

 private:
  fs::path folder_;
};

// "Take in scores...": the menu's item opens the shell's folder dialog, and Cancel there writes
// nothing; the preview dialog shows what the take-in would do, Cancel writes nothing, "Take in"
// takes the new game in. The windows' boxes are answered here alone: no error box is expected.
TEST(Win32TakeInScores, MenuItemAndPreviewAskFirstAndCancelWritesNothing) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const testing::UserDataFolderOfTheTest data;  // where the take-in's backup goes
  const TempFolder folder;
  folder.Write("ScoreArc.txt", testing::CrLfLines({" 850|3|Har|5|Ann"}));
  ProgramWindows windows(folder.path(), testing::FixedTime());
  windows.Start();
  const TempFolder other;
  other.Write("ScoreArc.txt", testing::CrLfLines({" 850|3|Har|5|Ann", " 912|4|Ord|6|Zoe"}));
  const auto before = Contents(folder);
  const PopupMenu& menu = windows.Form1.PopupMenu1;
  const auto command = static_cast<UINT>(menu.CommandOf(kTakeInScoresItem));
  std::array<wchar_t, 32> caption{};
  ::GetMenuStringW(menu.handle(), command, caption.data(), static_cast<int>(caption.size()),
                   MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(caption.data()), L"Take in scores\u2026");
  bool folder_dialog_shown = false;
  {
    const Driver cancel([&folder_dialog_shown] {
      const HWND dialog = FindTakeInBox();
      if (dialog == nullptr) return false;
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return folder_dialog_shown = true;
    });
    ::SendMessageW(windows.Form1.hwnd(), WM_COMMAND, command, 0);
  }
  EXPECT_TRUE(folder_dialog_shown);
  EXPECT_EQ(Contents(folder), before);

  ChosenFolderBoxes boxes(other.path());
  for (const int button : {IDCANCEL, IDOK}) {
    std::wstring shown;
    const Driver answer([&shown, button] {
      const HWND dialog = FindTakeInBox();
      if (dialog == nullptr) return false;
      shown = ItemText(dialog, Win32TakeInBoxes::kPreviewText);
      ::PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
      return true;
    });
    windows.Form1.Events().TakeInScoresClick(boxes);
    EXPECT_EQ(shown,
              L"From " + other.path().native() + L": 1 game new to this archive, 1 already in it");
    if (button == IDCANCEL) EXPECT_EQ(Contents(folder), before);
  }
  EXPECT_EQ(folder.Read("ScoreArc.txt"),
            testing::CrLfLines({" 850|3|Har|5|Ann", " 912|4|Ord|6|Zoe"}));
  EXPECT_EQ(windows.Form1.Memo1.Lines().back(),
            "Taken in from " + other.path().string() + ": 1 game");
  if (SUCCEEDED(com)) ::CoUninitialize();
}

}  // namespace
}  // namespace varnholt
