// The Windows program started twice on one game folder: the second start brings the running
// copy's main window to the front and ends at once; the running copy goes on, and its close saves
// everything.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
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

}  // namespace
}  // namespace varnholt
