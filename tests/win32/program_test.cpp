// The Windows program itself, started as Explorer starts it: a wrong argument shows a box with
// what was wrong and how to start the program.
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

// The box says what was wrong in its own words, then how to start the program, in lines that
// fit the box; the terminal's usage stays in the terminal.
TEST(Win32Program, AWrongArgumentShowsABoxWithTheReasonAndTheWaysToStart) {
  struct Case {
    const wchar_t* arguments;
    const wchar_t* said;
    DWORD code;
  };
  const Case cases[] = {
      {L"--frobnicate", L"Varnholt does not know the option\n--frobnicate\n", 2},
      {L"C:\\No\\Such\\Folder",
       L"Varnholt cannot open the game folder\nC:\\No\\Such\\Folder\nNo folder of that name "
       L"exists.",
       1},
  };
  for (const Case& wrong : cases) {
    SCOPED_TRACE(testing::Message() << "arguments " << fs::path(wrong.arguments).string());
    const ProgramProcess program(BuiltProgram(), wrong.arguments, fs::temp_directory_path());
    ASSERT_TRUE(program.started());
    const HWND box = program.WaitForWindow(L"#32770", L"Varnholt");
    ASSERT_NE(box, nullptr) << "no box";
    const std::wstring text = TextOf(::GetDlgItem(box, 0xFFFF));  // the box's text
    EXPECT_TRUE(text.starts_with(wrong.said)) << fs::path(text).string();
    EXPECT_NE(text.find(L"Start Varnholt in one of these ways:"), std::wstring::npos);
    EXPECT_EQ(text.find(L"Usage:"), std::wstring::npos);
    EXPECT_EQ(text.find(L"cannot enter"), std::wstring::npos);
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
      end = std::min(text.find(L'\n', start), text.size());
      EXPECT_LE(end - start, 60u) << "a line longer than the box";
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.ExitCode(kLongestWait), wrong.code);
  }
}

}  // namespace
}  // namespace varnholt
