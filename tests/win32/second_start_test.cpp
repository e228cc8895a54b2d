// The Windows program started twice on one game folder: the second start brings the running
// copy's main window to the front and ends at once; the running copy goes on, and its close saves
// everything. A window that another program publishes in the folder's lock is never brought to
// the front: the start says in a box that the folder is held.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "second_process.h"
#include "window_fixtures.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr auto kLongestStart = 20s;
constexpr wchar_t kProgram[] = L"..\\varnholt.exe";

// The main window that the program running in `folder` published in the folder's lock, once it
// has; nothing when it does not within `timeout`.
HWND PublishedWindow(const testing::TempFolder& folder, milliseconds timeout) {
  const HANDLE changes = ::FindFirstChangeNotificationW(
      folder.path().c_str(), FALSE, FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
  const auto deadline = steady_clock::now() + timeout;
  unsigned long process = 0;
  unsigned long long window = 0;
  while (std::sscanf(folder.Read(".varnholt.lock").c_str(), "window %lu %llu", &process, &window) !=
             2 &&
         steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    ::WaitForSingleObject(changes, static_cast<DWORD>(left.count()));
    ::FindNextChangeNotification(changes);
  }
  ::FindCloseChangeNotification(changes);
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

TEST(SecondStart, BringsTheRunningCopyToTheFrontAndEnds) {
  testing::TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  testing::SecondProcess first(kProgram, {folder.path().wstring()});
  ASSERT_TRUE(first.started());
  const HWND window = PublishedWindow(folder, kLongestStart);
  ASSERT_TRUE(::IsWindow(window));
  ::ShowWindow(window, SW_MINIMIZE);

  testing::SecondProcess second(kProgram, {folder.path().wstring()});
  EXPECT_EQ(second.Wait(kLongestStart), 0u);
  EXPECT_EQ(::GetForegroundWindow(), window);
  EXPECT_FALSE(::IsIconic(window));

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.Wait(kLongestStart), 0u);
  EXPECT_NE(folder.Read("ScoreArc.txt").find(testing::kOneGameArchiveLine), std::string::npos);
}

// The box of the process `process`, once it shows; nothing when it does not within `timeout`.
HWND BoxOf(DWORD process, milliseconds timeout) {
  for (const auto deadline = steady_clock::now() + timeout; steady_clock::now() < deadline;
       ::Sleep(20)) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    for (HWND box = nullptr; (box = ::FindWindowExW(nullptr, box, L"#32770", L"Varnholt"));) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(box, &owner);
      if (owner == process && ::IsWindowVisible(box)) return box;
    }
  }
  return nullptr;
}

std::wstring TextOf(HWND control) {
  std::array<wchar_t, 4096> text{};
  DWORD_PTR length = 0;
  ::SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &length);
  return {text.data(), length};
}

// Another program holds the folder and publishes a window of its own (here one of this test's).
TEST(SecondStart, BringsNoWindowOfAnotherProgramToTheFront) {
  testing::TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const HWND other = ::CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ::ShowWindow(other, SW_MINIMIZE);
  const std::wstring contact = L"window " + std::to_wstring(::GetCurrentProcessId()) + L" " +
                               std::to_wstring(reinterpret_cast<uintptr_t>(other));
  testing::SecondProcess holder(L"file_holder.exe", {L"lock", folder.path().wstring(), contact});
  ASSERT_EQ(holder.ReadLine(), "held");

  testing::SecondProcess second(kProgram, {folder.path().wstring()});
  const HWND box = BoxOf(second.id(), kLongestStart);
  ASSERT_NE(box, nullptr) << "no box";
  EXPECT_NE(TextOf(::GetDlgItem(box, 0xFFFF)).find(folder.path().wstring()), std::wstring::npos);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(second.Wait(kLongestStart), 1u);
  EXPECT_TRUE(::IsIconic(other));
  ::DestroyWindow(other);
}

}  // namespace
}  // namespace varnholt
