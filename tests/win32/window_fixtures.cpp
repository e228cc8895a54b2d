/*
 * Drives the program's windows on the test's own thread. Pump hands on the waiting messages,
 * PumpUntil repeats that until a condition holds, and StartedProgram waits through it after
 * showing a window or typing a key. Meanwhile a thread timer, set by ErrorBoxReader, looks for an
 * open message box, notes it and presses OK. The callbacks reach the reader through one pointer,
 * so only one ErrorBoxReader may live at a time.
 */
#include "window_fixtures.h"

#include <array>

namespace varnholt::testing {
namespace {

constexpr UINT kErrorBoxPollMs = 20;

ErrorBoxReader* reader = nullptr;

std::wstring TextOf(HWND hwnd) {
  std::array<wchar_t, 512> text{};
  return {text.data(), static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), 512))};
}

BOOL CALLBACK NoteStaticText(HWND child, LPARAM text) {
  std::array<wchar_t, 16> window_class{};
  ::GetClassNameW(child, window_class.data(), 16);
  // Static controls without text, such as an icon's, add nothing.
  if (std::wstring_view(window_class.data()) == L"Static" && !TextOf(child).empty()) {
    *reinterpret_cast<std::wstring*>(text) += TextOf(child);
  }
  return TRUE;
}

// Walks down the Z order from `upper`; a null `lower`, as for a box without owner, gives false.
bool IsAbove(HWND upper, HWND lower) {
  for (HWND below = ::GetWindow(upper, GW_HWNDNEXT); below != nullptr;
       below = ::GetWindow(below, GW_HWNDNEXT)) {
    if (below == lower) return true;
  }
  return false;
}

BOOL CALLBACK ReadErrorBox(HWND hwnd, LPARAM) {
  std::array<wchar_t, 16> window_class{};
  ::GetClassNameW(hwnd, window_class.data(), 16);
  // #32770 is the window class of dialogs, message boxes included; TRUE goes on to the thread's
  // next window.
  if (std::wstring_view(window_class.data()) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
  const HWND owner = ::GetWindow(hwnd, GW_OWNER);
  ErrorBoxReader::Box box{TextOf(hwnd), {}, owner, IsAbove(hwnd, owner)};
  ::EnumChildWindows(hwnd, NoteStaticText, reinterpret_cast<LPARAM>(&box.text));
  // Noted before OK is posted, so the test finds the box here once the call that showed it
  // returns. The posted OK is taken before the next timer message, which Windows hands out last,
  // so a box is noted once.
  reader->boxes.push_back(box);
  ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Ticks in the message box's own message loop too.
void CALLBACK LookForErrorBoxes(HWND, UINT, UINT_PTR, DWORD) {
  ::EnumThreadWindows(::GetCurrentThreadId(), ReadErrorBox, 0);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               const MessageTaker& take) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // `done` is tested before the deadline, so a condition met in the last round still counts. The
  // wait below ends after 10 ms even without a message, for conditions that no message announces.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(take);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void Pump(const MessageTaker& take) {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is dropped here, so a test that looks for it must do so before it pumps again.
    if (message.message == WM_QUIT || (take && take(message))) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

ErrorBoxReader::ErrorBoxReader()
    : timer_(::SetTimer(nullptr, 0, kErrorBoxPollMs, LookForErrorBoxes)) {
  reader = this;
}

ErrorBoxReader::~ErrorBoxReader() {
  ::KillTimer(nullptr, timer_);
  reader = nullptr;
}

TimeSource FixedTime() {
  TimeFormat format;
  format.short_date = [](const LocalTime&) { return std::string("12/14/24"); };
  format.twelve_hour = true;
  format.leading_zero = false;
  return {[] { return LocalTime{2024, 12, 14, 17, 35, 2}; }, format};
}

namespace {

std::filesystem::path MadeFolder(const TempFolder& folder, const std::vector<NamedFile>& files) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  return folder.path();
}

}  // namespace

// `folder` and `errors` are declared before `windows`: the files are written and the reader ticks
// before the windows are made, and both outlast them.
StartedProgram::StartedProgram(const std::vector<NamedFile>& files)
    : windows(MadeFolder(folder, files), FixedTime()) {
  windows.Start();
  Form1.MainLoopStarts();  // the tests hand on the messages as the program's main loop does
}

bool StartedProgram::ShowAndWaitForTheFirstRead() {
  windows.Show();
  return PumpUntil([this] { return Form1.Memo1.Lines().size() == 21; });
}

bool StartedProgram::PressUntil(WORD key, const std::function<bool()>& done, WORD held) {
  std::vector<INPUT> keys;
  const auto add = [&keys](WORD code, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = flags;
    keys.push_back(input);
  };
  // With VK_SHIFT held the order is Shift down, key down, key up, Shift up; one SendInput call
  // keeps other input from coming between them.
  if (held != 0) add(held, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (held != 0) add(held, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  return PumpUntil(done, std::chrono::seconds(10),
                   [this](MSG& message) { return windows.TakeDialogKey(message); });
}

std::string OneGameHsFile() {
  return ImageBytes(MakeImage({{5, 1, 4, 812, "Ren\xE9"}}));
}

SIZE OuterSize(HWND control) {
  RECT outer{};
  ::GetWindowRect(control, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void SetClientSize(HWND window, SIZE client) {
  // The rectangle grows outwards from the client area, its left and top going below zero, so the
  // outer size is the difference of its edges.
  RECT outer{0, 0, client.cx, client.cy};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       0);
  ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

bool IsChecked(HMENU menu, int command) {
  return (::GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace varnholt::testing
