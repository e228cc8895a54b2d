// The Windows program itself, started as Explorer starts it: a wrong argument shows a box with
// what was wrong and how to start the program; the session's end ends it whatever box is up.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "window_fixtures.h"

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
    for (; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
      if (const HWND window = FindWindow(window_class, title, true)) return window;
    }
    return nullptr;
  }

  // The top-level window of the process of that class and title, shown or, unless `shown`, not.
  HWND FindWindow(const wchar_t* window_class, const wchar_t* title, bool shown) const {
    for (HWND window = nullptr;
         (window = ::FindWindowExW(nullptr, window, window_class, title)) != nullptr;) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == process_.dwProcessId && (!shown || ::IsWindowVisible(window))) return window;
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
    SCOPED_TRACE(::testing::Message() << "arguments " << fs::path(wrong.arguments).string());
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

// Windows' log-off, as it asks the program's main window and then tells it.
void EndSession(HWND window) {
  DWORD_PTR answer = FALSE;
  ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
}

// The main window of the process, shown or not yet.
HWND MainWindowOf(const ProgramProcess& program) {
  return program.FindWindow(L"VarnholtWindow", L"Varnholt", false);
}

// A bad "Scores.txt" stops the start with its error box; the session's end closes the box, and
// the program ends once it has started whole, its close sequence done.
TEST(Win32Program, SessionEndWhileTheStartsBoxIsUpEndsTheProgram) {
  const testing::TempFolder folder;
  folder.Write("Scores.txt", "x y z\r\n");
  const ProgramProcess program(BuiltProgram(), L"\"" + folder.path().wstring() + L"\"",
                               folder.path());
  ASSERT_TRUE(program.started());
  ASSERT_NE(program.WaitForWindow(L"#32770", L"Varnholt"), nullptr) << "no box";
  EndSession(MainWindowOf(program));
  EXPECT_EQ(program.ExitCode(kLongestWait), 0u);
  EXPECT_EQ(folder.Read("ScoreArc.txt"), "1500|9|Atr|B|Kell Arno \r\n");
}

// A read-only archive refuses the close, whose box stays up; the session's end ends the program
// all the same, with the run's games beside the archive.
TEST(Win32Program, SessionEndWhileTheRefusedClosesBoxIsUpKeepsTheGamesAndEnds) {
  const testing::TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  folder.Write("ScoreArc.txt", "\r\n");
  ::SetFileAttributesW((folder.path() / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  const ProgramProcess program(BuiltProgram(), L"\"" + folder.path().wstring() + L"\"",
                               folder.path());
  ASSERT_TRUE(program.started());
  const HWND main_window = program.WaitForWindow(L"VarnholtWindow", L"Varnholt");
  ASSERT_NE(main_window, nullptr) << "no main window";
  ::PostMessageW(main_window, WM_CLOSE, 0, 0);
  ASSERT_NE(program.WaitForWindow(L"#32770", L"Varnholt"), nullptr) << "no box";
  EndSession(main_window);
  EXPECT_EQ(program.ExitCode(kLongestWait), 0u);
  EXPECT_NE(
      folder.Read("ScoreArcWaiting.txt").find(std::string(testing::kOneGameArchiveLine) + "\r\n"),
      std::string::npos);
  ::SetFileAttributesW((folder.path() / "ScoreArc.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace varnholt
