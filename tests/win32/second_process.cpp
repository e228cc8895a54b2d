/*
 * Runs a program beside the test and talks with it over two pipes. The constructor makes the pipes
 * and gives the process one end of each; ReadLine and WriteLine use the ends that stay here. A
 * zeroed process_ means that nothing runs: a failed start and Kill both leave it so, and Wait and
 * Kill check for it first.
 */
#include "second_process.h"

#include <filesystem>

namespace varnholt::testing {
namespace {

std::filesystem::path TestProgramFolder() {
  std::wstring file(MAX_PATH, L'\0');
  file.resize(::GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  return std::filesystem::path(file).parent_path();
}

std::wstring Quoted(const std::wstring& text) {
  return L"\"" + text + L"\"";
}

}  // namespace

SecondProcess::SecondProcess(const std::wstring& name, const std::vector<std::wstring>& arguments) {
  // Makes both ends of each pipe inheritable; the test's ends lose that below, or the process
  // would hold a writer of its own input and never see it end.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE child_input = nullptr;
  HANDLE child_output = nullptr;
  ::CreatePipe(&child_input, &input_, &inherited, 0);
  ::CreatePipe(&output_, &child_output, &inherited, 0);
  ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  // "..\varnholt.exe" from C:\t\tests gives C:\t\varnholt.exe.
  const std::filesystem::path program = (TestProgramFolder() / name).lexically_normal();
  std::wstring command = Quoted(program.wstring());
  for (const std::wstring& argument : arguments) command += L" " + Quoted(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = child_output;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process_)) {
    process_ = {};
  }
  ::CloseHandle(child_input);
  ::CloseHandle(child_output);
}

SecondProcess::~SecondProcess() {
  Kill();
  ::CloseHandle(input_);
  ::CloseHandle(output_);
}

std::string SecondProcess::ReadLine() {
  std::string line;
  char c = 0;
  DWORD got = 0;
  // ReadFile fails once no process holds the write end, so the constructor must close its copy; an
  // empty result is an empty line or the end.
  while (::ReadFile(output_, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
    if (c != '\r') line += c;
  }
  return line;
}

void SecondProcess::WriteLine() {
  DWORD put = 0;
  ::WriteFile(input_, "\n", 1, &put, nullptr);
}

std::optional<DWORD> SecondProcess::Wait(std::chrono::milliseconds timeout) {
  if (!started() || ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) !=
                        WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

// TerminateProcess may return before the process is gone, hence the wait.
void SecondProcess::Kill() {
  if (!started()) return;
  ::TerminateProcess(process_.hProcess, 1);
  ::WaitForSingleObject(process_.hProcess, INFINITE);
  ::CloseHandle(process_.hProcess);
  ::CloseHandle(process_.hThread);
  process_ = {};
}

}  // namespace varnholt::testing
