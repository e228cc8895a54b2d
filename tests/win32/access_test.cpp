// The Win32 windows by keyboard and to screen readers: Tab moves through the main window's
// controls and Enter and Space press its buttons; the list gives each game's text to the
// accessibility layer; the error box and the archive window belong to the program's windows;
// the archive window has room for its summary, the list and the text box scroll where their
// text needs it; the hint covers every control, and a menu opened from the keyboard opens at the
// focused control.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/win32/wide_text.h"
#include "win32/device_context.h"
#include "window_fixtures.h"

namespace varnholt {
namespace {

using testing::PumpUntil;
using testing::StartedProgram;

constexpr char kGameLine[] = " 812|4|Har|5|Ren\xE9";
constexpr wchar_t kGameText[] = L" 812|4|Har|5|Ren\u00E9";

// Makes the main window active with the focus on one of its controls.
bool FocusOn(HWND control) {
  ::SetForegroundWindow(::GetParent(control));
  ::SetFocus(control);
  return PumpUntil([control] { return ::GetFocus() == control; });
}

std::wstring ItemText(HWND list, int index) {
  std::array<wchar_t, 128> text{};
  LVITEMW item{};
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  const auto length = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(&item));
  return {text.data(), static_cast<size_t>(length)};
}

std::wstring SelectedItemText(HWND list) {
  return ItemText(list, ListView_GetNextItem(list, -1, LVNI_SELECTED));
}

bool HasStyle(HWND hwnd, LONG_PTR style) {
  return (::GetWindowLongPtrW(hwnd, GWL_STYLE) & style) != 0;
}

TEST(Win32Keyboard, TabMovesThroughTheControlsInTheirOrderAndWraps) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  const TForm1& form = program.Form1;
  EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == form.Memo1.hwnd; }));
  const auto lines = form.Memo1.Lines();
  const std::array<std::pair<bool, HWND>, 6> steps = {{{false, form.ReadBut.hwnd},
                                                       {false, form.Scores.hwnd},
                                                       {false, form.Memo1.hwnd},
                                                       {true, form.Scores.hwnd},
                                                       {true, form.ReadBut.hwnd},
                                                       {true, form.Memo1.hwnd}}};
  for (const auto& [shift, next] : steps) {
    ASSERT_TRUE(program.PressUntil(
        VK_TAB, [next] { return ::GetFocus() == next; }, shift ? VK_SHIFT : 0));
  }
  EXPECT_EQ(form.Memo1.Lines(), lines);  // no tab typed into the text box
}

// Enter presses the focused button, as Space does; in the text box it starts a new line.
TEST(Win32Keyboard, EnterAndSpacePressTheFocusedButton) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  TForm1& form = program.Form1;
  const HWND archive_window = program.Form2.hwnd();
  for (const WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
    ::ShowWindow(archive_window, SW_HIDE);
    ASSERT_TRUE(FocusOn(form.ReadBut.hwnd));
    form.Memo1.Clear();
    EXPECT_TRUE(program.PressUntil(key, [&] { return form.Memo1.Lines().size() == 23; }));
    ASSERT_TRUE(FocusOn(form.Scores.hwnd));
    EXPECT_TRUE(program.PressUntil(key, [&] { return ::IsWindowVisible(archive_window) != 0; }));
  }
  ASSERT_TRUE(FocusOn(form.Memo1.hwnd));
  form.Memo1.Clear();
  EXPECT_TRUE(program.PressUntil(VK_RETURN, [&] { return form.Memo1.Lines().size() == 2; }));
}

// Alt+R and Alt+S, with the focus anywhere in the window, as the underlined letters say.
TEST(Win32Keyboard, AccessKeysPressTheButtons) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  TForm1& form = program.Form1;
  ASSERT_TRUE(FocusOn(form.Memo1.hwnd));
  form.Memo1.Clear();
  EXPECT_TRUE(program.PressUntil(
      'R', [&] { return form.Memo1.Lines().size() == 23; }, VK_MENU));
  EXPECT_TRUE(program.PressUntil(
      'S', [&] { return ::IsWindowVisible(program.Form2.hwnd()) != 0; }, VK_MENU));
  EXPECT_EQ(WindowText(form.ReadBut.hwnd), "&Read Hs.dat");
  EXPECT_EQ(WindowText(form.Scores.hwnd), "&Scores");
}

// As its close box does: the summary is refreshed, which drops a duplicate that differs in
// letter case, and the window hidden; the program goes on.
TEST(Win32Keyboard, EscHidesTheArchiveWindow) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()},
                          {"Scorearc.txt", testing::CrLfLines({"1200|4|Atr|5|Ben"})}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  TForm2& form = program.Form2;
  ::SendMessageW(program.Form1.Scores.hwnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == form.Find.hwnd; }));  // first, and empty
  const int games = form.Archive().Count();
  form.Archive().Add("1200|4|ATR|5|BEN");
  EXPECT_TRUE(program.PressUntil(VK_ESCAPE, [&] { return !::IsWindowVisible(form.hwnd()); }));
  EXPECT_EQ(form.Archive().Count(), games);
  EXPECT_TRUE(::IsWindowVisible(program.Form1.hwnd()));
}

TEST(Win32ScreenReaders, ListGivesEachGamesText) {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({kGameLine, "1200|4|Atr|5|Ben"})}});
  program.Form2.Show();
  const HWND list = program.Form2.ListBox1->hwnd;
  EXPECT_EQ(ItemText(list, 0), kGameText);
  EXPECT_EQ(ItemText(list, 1), L"1200|4|Atr|5|Ben");
}

// A game that a screen reader's user has selected stays selected while reads add games before it
// and the refresh removes them.
TEST(Win32ScreenReaders, SelectionStaysOnItsGameWhileItemsComeAndGo) {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({kGameLine, "1200|4|Atr|5|Ben"})}});
  program.Form2.Show();
  const HWND list = program.Form2.ListBox1->hwnd;
  program.Form2.Events().FormClick();  // the first refresh after the load walks the whole list
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  program.Form2.Archive().Add(" 100|1|Atr|1|Al");
  EXPECT_EQ(SelectedItemText(list), L"1200|4|Atr|5|Ben");
  program.Form2.Archive().Add(" 100|1|ATR|1|AL");
  EXPECT_EQ(SelectedItemText(list), L"1200|4|Atr|5|Ben");
  program.Form2.Events().FormClick();
  EXPECT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(SelectedItemText(list), L"1200|4|Atr|5|Ben");
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
}

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A text of the control's accessible object, or of its item `child`, through MSAA.
std::wstring AccessibleText(HWND control, long child,
                            HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  IAccessible* object = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_PPV_ARGS(&object)))) {
    return L"(no accessible object)";
  }
  VARIANT which{};
  which.vt = VT_I4;
  which.lVal = child;
  BSTR given = nullptr;
  (object->*get)(which, &given);
  std::wstring text = given != nullptr ? given : L"";
  ::SysFreeString(given);
  object->Release();
  return text;
}

std::wstring AccessibleName(HWND control, long child = CHILDID_SELF) {
  return AccessibleText(control, child, &IAccessible::get_accName);
}

// Through the platform's accessibility proxies of the standard controls, which Wine lacks.
TEST(Win32ScreenReaders, ControlsAndGamesHaveTheirNames) {
  if (UnderWine()) GTEST_SKIP() << "no accessibility proxies of the controls under Wine";
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({kGameLine})}});
  EXPECT_EQ(AccessibleName(program.Form1.ReadBut.hwnd), L"Read Hs.dat");
  EXPECT_EQ(AccessibleName(program.Form1.Scores.hwnd), L"Scores");
  EXPECT_EQ(AccessibleName(program.Form1.Memo1.hwnd), L"Varnholt");
}

// The list's own object, under Wine too: each game in words, its line as the value.
TEST(Win32ScreenReaders, ListNamesEachGameInWords) {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({kGameLine, "1200|4|Atr|B|Ben"})}});
  program.Form2.Show();
  const HWND list = program.Form2.ListBox1->hwnd;
  EXPECT_EQ(AccessibleName(list), L"score archive");
  EXPECT_EQ(AccessibleName(list, 1), L"812 points, mission 4, Harkonnen, Squad Leader, Ren\u00E9");
  EXPECT_EQ(AccessibleText(list, 1, &IAccessible::get_accValue), kGameText);
  EXPECT_EQ(AccessibleName(list, 2), L"1200 points, mission 4, Atreides, Emperor, Ben");
  EXPECT_EQ(AccessibleText(list, 2, &IAccessible::get_accValue), L"1200|4|Atr|B|Ben");
  EXPECT_EQ(ItemText(list, 1), L"1200|4|Atr|B|Ben");
}

TEST(Win32Ownership, ErrorBoxOfTheArchiveWindowBelongsToIt) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ::SendMessageW(program.Form1.Scores.hwnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == program.Form2.hwnd(); }));
  program.folder.Write("hs.dat", std::string(1099, '\0'));
  program.Form1.Events().ReadButClick();  // a timed read, say
  ASSERT_EQ(program.errors.boxes.size(), 1u);
  EXPECT_EQ(program.errors.boxes[0].owner, program.Form2.hwnd());
  EXPECT_TRUE(program.errors.boxes[0].in_front);
}

// One taskbar button: minimised and restored with the main window.
TEST(Win32Ownership, ArchiveWindowBelongsToTheMainWindow) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  const HWND main_window = program.Form1.hwnd();
  const HWND archive_window = program.Form2.hwnd();
  EXPECT_EQ(::GetWindow(archive_window, GW_OWNER), main_window);
  EXPECT_EQ(::GetWindowLongPtrW(archive_window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  ::SendMessageW(program.Form1.Scores.hwnd, BM_CLICK, 0, 0);
  ::SetForegroundWindow(main_window);
  ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == main_window; }));
  ::SendMessageW(main_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(archive_window); }));
  ::SendMessageW(main_window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(archive_window) != 0; }));
}

// Its summary is set only while it is shown: at its activation, or a click.
TEST(Win32Sizes, ArchiveWindowHasRoomForTheLongestSummary) {
  StartedProgram program;
  TForm2& form = program.Form2;
  form.Show();
  form.Label1.SetText(WidestSummary());
  RECT label{};
  ::GetWindowRect(form.Label1.hwnd, &label);
  ::MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&label), 2);
  RECT client{};
  ::GetClientRect(form.hwnd(), &client);
  EXPECT_LE(label.right + form.Scale(8), client.right);
  EXPECT_GE(client.right, form.Scale(kArchiveWindowClient.width));
}

// Shown before any summary is set, the window has measured its font all the same.
TEST(Win32Sizes, ArchiveWindowShownHasRoomForTheLongestSummary) {
  StartedProgram program;
  TForm2& form = program.Form2;
  form.Show();
  RECT client{};
  ::GetClientRect(form.hwnd(), &client);
  EXPECT_GE(client.right,
            form.Scale(16 + form.TextWidth(WideText(WidestSummary()), FontKind::kForm)));
}

// The height of a line of the control's text.
int TextHeight(HWND control) {
  const WindowDc screen(control);
  const HGDIOBJ before = ::SelectObject(screen.get(), FontOf(control));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen.get(), &metrics);
  ::SelectObject(screen.get(), before);
  return metrics.tmHeight;
}

TEST(Win32Sizes, ListRowsHaveTheDesignHeightAndScrollSidewaysForLongLines) {
  StartedProgram program;
  program.Form2.Show();
  const HWND list = program.Form2.ListBox1->hwnd;
  RECT row{};
  row.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  // A list view's row is one pixel higher than its text or its images, whichever is higher: the
  // design's height, unless the system has only a taller fixed-pitch font.
  EXPECT_EQ(row.bottom - row.top, std::max(program.Form2.Scale(15), TextHeight(list) + 1));
  EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
  program.Form2.Archive().Add(std::string(80, 'W'));
  testing::Pump();  // the list is drawn, its scroll bars too, once the message that changed it ends
  EXPECT_TRUE(HasStyle(list, WS_HSCROLL));
}

TEST(Win32Sizes, TextBoxShowsScrollBarsOnlyWhereTheTextNeedsThem) {
  StartedProgram program;
  program.windows.Show();
  const Memo& memo = program.Form1.Memo1;
  const auto bars = [&memo] {
    memo.Lines();  // the box takes the appended lines at its next message
    return std::pair(HasStyle(memo.hwnd, WS_HSCROLL), HasStyle(memo.hwnd, WS_VSCROLL));
  };
  ASSERT_TRUE(PumpUntil([&] { return !memo.Lines().empty(); }));
  EXPECT_EQ(bars(), std::pair(false, false));
  for (int i = 0; i < 100; ++i) program.Form1.Memo1.Append("line");
  EXPECT_EQ(bars(), std::pair(false, true));
  program.Form1.Memo1.Append(std::string(300, 'x'));
  EXPECT_EQ(bars(), std::pair(true, true));
  program.Form1.Memo1.Clear();
  EXPECT_EQ(bars(), std::pair(false, false));
}

// Lines wider than the box, more than it shows: the caret ends at the start of the last line,
// which is in view, and the box shows it from the left, as after line-by-line appends.
TEST(Win32Sizes, TextBoxEndsAtTheLastLineStartAfterLinesWiderThanItself) {
  StartedProgram program;
  program.windows.Show();
  Memo& memo = program.Form1.Memo1;
  ASSERT_TRUE(PumpUntil([&] { return !memo.Lines().empty(); }));
  memo.Clear();
  for (int i = 0; i < 40; ++i) memo.Append(std::string(200, static_cast<char>('a' + i % 26)));
  memo.Append("last");
  testing::Pump();
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(memo.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  const auto last_start = static_cast<DWORD>(::SendMessageW(memo.hwnd, EM_LINEINDEX, 40, 0));
  EXPECT_EQ(std::pair(start, end), std::pair(last_start, last_start));
  EXPECT_EQ(::GetScrollPos(memo.hwnd, SB_HORZ), 0);
  RECT client{};
  ::GetClientRect(memo.hwnd, &client);
  const auto at = static_cast<DWORD>(::SendMessageW(memo.hwnd, EM_POSFROMCHAR, last_start, 0));
  EXPECT_LT(static_cast<short>(HIWORD(at)), client.bottom);
  EXPECT_GT(::SendMessageW(memo.hwnd, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(memo.Lines().size(), 41u);
}

TEST(Win32Hints, HintShowsOverTheWindowAndEveryControl) {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  const TForm1& form = program.Form1;
  ASSERT_TRUE(program.ShowAndWaitForTheFirstRead());
  ASSERT_TRUE(PumpUntil([&] { return form.hint() != nullptr; }));  // once the read is shown
  for (const HWND area :
       {form.hwnd(), form.Memo1.hwnd, form.ReadBut.hwnd, form.Scores.hwnd, form.Label1.hwnd}) {
    TTHITTESTINFOW hit{};
    hit.hwnd = area;
    hit.pt = {2, 2};
    hit.ti.cbSize = sizeof hit.ti;
    ASSERT_TRUE(::SendMessageW(form.hint(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    std::array<wchar_t, 80> text{};
    hit.ti.lpszText = text.data();
    ::SendMessageW(form.hint(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&hit.ti));
    EXPECT_EQ(std::wstring(text.data()), L"Right click for options");
  }
}

RECT opened_menu;

BOOL CALLBACK NoteOpenMenu(HWND hwnd, LPARAM) {
  std::array<wchar_t, 16> window_class{};
  ::GetClassNameW(hwnd, window_class.data(), static_cast<int>(window_class.size()));
  if (std::wstring_view(window_class.data()) != L"#32768" || !::IsWindowVisible(hwnd)) return TRUE;
  ::GetWindowRect(hwnd, &opened_menu);
  ::EndMenu();
  return FALSE;
}

// Ticks in the menu's own message loop.
void CALLBACK CloseOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  ::EnumThreadWindows(::GetCurrentThreadId(), NoteOpenMenu, 0);
}

// Shift+F10 and the menu key; below the focused button, below the text box's caret.
TEST(Win32Menu, KeyboardOpensTheMenuAtTheFocusedControl) {
  StartedProgram program;
  program.windows.Show();
  const TForm1& form = program.Form1;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseOpenMenu);
  const auto press_for_menu = [&](WORD key, bool shift) {
    opened_menu = {};
    return program.PressUntil(
        key, [] { return opened_menu.bottom != 0; }, shift ? VK_SHIFT : 0);
  };

  ASSERT_TRUE(FocusOn(form.ReadBut.hwnd));
  ASSERT_TRUE(press_for_menu(VK_F10, true));
  RECT button{};
  ::GetWindowRect(form.ReadBut.hwnd, &button);
  EXPECT_EQ(opened_menu.left, button.left);
  EXPECT_EQ(opened_menu.top, button.bottom);

  ASSERT_TRUE(FocusOn(form.Memo1.hwnd));
  ASSERT_TRUE(press_for_menu(VK_APPS, false));
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  ::GetGUIThreadInfo(::GetCurrentThreadId(), &thread);
  POINT below_caret{thread.rcCaret.left, thread.rcCaret.bottom};
  ::ClientToScreen(form.Memo1.hwnd, &below_caret);
  EXPECT_EQ(opened_menu.left, below_caret.x);
  EXPECT_EQ(opened_menu.top, below_caret.y);
  ::KillTimer(nullptr, timer);
}

}  // namespace
}  // namespace varnholt
