#include "win32/varnholt.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <string_view>
#include <utility>

#include "runtime/win32/wide_text.h"
#include "win32/program_file.h"

namespace varnholt {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kTimer2 = 2;
constexpr UINT_PTR kJournalStepTimer = 3;
constexpr UINT_PTR kQuietTimer = 4;
constexpr UINT kFirstReadShown = WM_APP + 1;
constexpr UINT kJournalStep = WM_APP + 2;
constexpr UINT kHsChanged = WM_APP + 3;
constexpr UINT kWatchLost = WM_APP + 4;

// The window's hint, shown while the mouse rests anywhere on it, its controls included.
HWND MakeHint(HWND window, std::string_view text) {
  const HWND tip =
      ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                        0, window, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  std::wstring wide = WideText(text);
  const auto add_tool = [&](HWND area) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(area);
    tool.lpszText = wide.data();
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  };
  add_tool(window);
  for (HWND control = ::GetWindow(window, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    add_tool(control);
  }
  return tip;
}

BOOL CALLBACK EndBox(HWND window, LPARAM) {
  std::array<wchar_t, 8> window_class{};
  ::GetClassNameW(window, window_class.data(), static_cast<int>(window_class.size()));
  if (::IsWindowVisible(window) && std::wstring_view(window_class.data()) == L"#32770") {
    ::EndDialog(window, IDCANCEL);
  }
  return TRUE;
}

// Ends every box of the thread that is up, as its Cancel does: each one's own message loop ends,
// and the code that opened it goes on.
void EndBoxes() {
  ::EnumThreadWindows(::GetCurrentThreadId(), EndBox, 0);
}

}  // namespace

TForm1::TForm1(Session& session, TForm2& form2, ErrorGuard& guard, ActivationRule& activation)
    : Window({kMainWindowTitle, kMainWindowRect, kMainWindowClient}),
      Memo1({.parent = *this, .place = kMemo1Rect, .name = kMainWindowTitle}),
      ReadBut(
          {.parent = *this, .place = kReadButRect, .text = "&Read Hs.dat", .starts_group = true},
          [this] { events_.ReadButClick(); }),
      Scores({*this, kScoresRect, "&Scores"}, [this] { form2_.Show(); }),
      Label1({*this, kMainLabelRect, kIntervalAtStart}),
      Timer1(*this, kTimer1, [this] { events_.Timer1Timer(); }),
      Timer2(*this, kTimer2, [this] { events_.Timer2Timer(); }),
      JournalSteps(*this, kJournalStep, kJournalStepTimer, [this] { events_.JournalStep(); }),
      QuietTimer(*this, kQuietTimer, [this] { events_.QuietTimerTick(); }),
      HsFolderWatch(hwnd(), kHsChanged, kWatchLost),
      events_(session,
              {Memo1, Label1, Timer1, Timer2, Browser1, JournalSteps, QuietTimer, HsFolderWatch},
              guard),
      log_in_entry_(ProgramFile().value_or(std::filesystem::path())),
      PopupMenu1(*this, MainMenu(events_, log_in_entry_, guard, take_in_boxes_,
                                 [this] { GameFolderClick(); })),
      form2_(form2),
      activation_(activation),
      session_end_(events_, guard) {
  SetFiller(Memo1.hwnd);
  activation_.Register(this, [this] { FormActivate(); });
}

// The first read, once painted, is followed by what its showing does not need: the window's hint
// and the start of the journal's work. Posted messages come before paints, so the window is
// painted first.
void TForm1::FormActivate() {
  events_.FormActivate();
  if (std::exchange(first_read_shown_posted_, true)) return;
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::PostMessageW(hwnd(), kFirstReadShown, 0, 0);
}

void TForm1::ShowMinimizedWithFirstRead() {
  ::ShowWindow(hwnd(), SW_SHOWMINNOACTIVE);
  FormActivate();
}

TForm1::~TForm1() {
  activation_.Unregister(this);
  ::DestroyWindow(hint_);
}

void TForm1::GameFolderClick() {
  if (!game_folder_click_ || !game_folder_click_()) return;
  ::ShowWindow(form2_.hwnd(), SW_HIDE);
  ::ShowWindow(hwnd(), SW_HIDE);
  ::PostQuitMessage(0);
}

void TForm1::MainLoopStarts() {
  if (session_end_.LoopStarts()) EndProgram();
}

void TForm1::SessionEnds() {
  const bool now = session_end_.Request();
  EndBoxes();
  if (now) EndProgram();
}

// The main loop stops at its next turn: a box's loop may take the quit request.
void TForm1::EndProgram() {
  session_end_.Save();
  ::ShowWindow(form2_.hwnd(), SW_HIDE);
  ::ShowWindow(hwnd(), SW_HIDE);
  ended_ = true;
  ::PostQuitMessage(0);
}

// Under Wine a window manager never learns that the program made the archive window active:
// Wine 8 asks the manager for no activation, and a manager that prevents focus stealing (openbox)
// gives none to a window that the program shows. The manager's close key (Alt+F4) thus asks the
// main window to close: Wine then asks the main window whether a click on its close box activates
// it. That key comes with Alt held down; a close request of the main window from elsewhere (a
// taskbar's "Close", wmctrl -c) comes without, and a click on the main window's close box
// activates the main window first.
bool TForm1::IsCloseKeyOfTheArchiveWindow(LPARAM activation) const {
  constexpr SHORT kDown = static_cast<SHORT>(0x8000);
  return HIWORD(activation) == WM_NCLBUTTONDOWN && LOWORD(activation) == HTCLOSE &&
         ::GetActiveWindow() == form2_.hwnd() && (::GetAsyncKeyState(VK_MENU) & kDown) != 0;
}

// A menu opened from the keyboard comes without a point.
void TForm1::OpenMenu(LPARAM where) const {
  const POINT point{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  PopupMenu1.Open(point.x == -1 && point.y == -1 ? KeyboardMenuPoint(hwnd()) : point);
}

std::optional<LRESULT> TForm1::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) activation_.ActiveWindowChanged(this);
      return std::nullopt;
    case WM_CONTEXTMENU:
      OpenMenu(lparam);
      return 0;
    case WM_MOUSEACTIVATE:
      if (!IsCloseKeyOfTheArchiveWindow(lparam)) return std::nullopt;
      ::PostMessageW(form2_.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
      return MA_NOACTIVATEANDEAT;
    case WM_CLOSE:
      if (events_.FormCloseQuery()) {
        ::ShowWindow(hwnd(), SW_HIDE);
        ::PostQuitMessage(0);
      }
      return 0;
    case WM_QUERYENDSESSION:  // the program ends with the question, and lets the session end
      SessionEnds();
      return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE) SessionEnds();
      return 0;
    case kFirstReadShown:
      hint_ = MakeHint(hwnd(), kMainWindowHint);
      events_.CompleteJournal();
      return 0;
    case kJournalStep:
      events_.JournalStep();
      return 0;
    case kHsChanged:
      events_.HsChanged();
      return 0;
    case kWatchLost:
      events_.WatchLost(HsFolderWatch.WhyLost(static_cast<DWORD>(wparam)));
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace varnholt
