// The Windows program itself, started as Explorer starts it: a wrong argument shows a box with
// the reason and the usage.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLongestWait = 20s;

// The program of this build, as Wine's drive Z: reaches the build machine's files.
fs::path BuiltProgram() {
  std::wstring path = L"Z:" + fs::path(VARNHOLT_PROGRAM).wstring();
  std::ranges::replace(path, L'/', L'\\');
  return path;
}

class ProgramProcess {
 public:
  ProgramProcess(const fs::path& program, const std::wstring& arguments, const fs::path& folder) {
    std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder.c_str(), &startup, &process_)) {
      ::CloseHandle(process_.hThread);
      ::WaitForInputIdle(process_.hProcess, 10000);
    }
  }
  ~ProgramProcess() {
    if (process_.hProcess == nullptr) return;
    if (!ExitCode(0ms)) ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool started() const { return process_.hProcess != nullptr; }

  // The top-level window of the process of that class and title, once it shows.
  HWND WaitForWindow(const wchar_t* window_class, const wchar_t* title) const {
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (HWND window = nullptr; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
      while ((window = ::FindWindowExW(nullptr, window, window_class, title)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == process_.dwProcessId && ::IsWindowVisible(window)) return window;
      }
    }
    return nullptr;
  }

  std::optional<DWORD> ExitCode(std::chrono::milliseconds wait) const {
    if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(wait.count())) != 0) {
      return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// The text of a window's child of another process.
std::wstring TextOf(HWND control) {
  std::array<wchar_t, 8192> text{};
  DWORD_PTR length = 0;
  ::SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &length);
  return {text.data(), length};
}

TEST(Win32Program, AWrongArgumentShowsABoxWithTheReasonAndTheUsage) {
  const ProgramProcess program(BuiltProgram(), L"--frobnicate", fs::temp_directory_path());
  ASSERT_TRUE(program.started());
  const HWND box = program.WaitForWindow(L"#32770", L"Varnholt");
  ASSERT_NE(box, nullptr) << "no box";
  const std::wstring text = TextOf(::GetDlgItem(box, 0xFFFF));  // the box's text
  EXPECT_NE(text.find(L"varnholt: unknown option --frobnicate"), std::wstring::npos);
  EXPECT_NE(text.find(L"Usage: varnholt [GAME_FOLDER]"), std::wstring::npos);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(program.ExitCode(kLongestWait), 2u);
}

}  // namespace
}  // namespace varnholt
