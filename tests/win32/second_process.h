// A second process that a test of the Windows program starts beside it: a program of the tests
// or the program itself, found beside the test program, with its standard input and output
// pipes to the test.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace varnholt::testing {

class SecondProcess {
 public:
  // Starts the program `name`, given by its path from the test program's folder.
  SecondProcess(const std::wstring& name, const std::vector<std::wstring>& arguments);
  // Ends the process, when it still runs.
  ~SecondProcess();
  SecondProcess(const SecondProcess&) = delete;
  SecondProcess& operator=(const SecondProcess&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  DWORD id() const { return process_.dwProcessId; }
  // The next line the process writes, without its line end.
  std::string ReadLine();
  // Writes a line to its input.
  void WriteLine();
  // Its exit code once it has ended, or nothing when it still runs after `timeout`.
  std::optional<DWORD> Wait(std::chrono::milliseconds timeout);
  void Kill();

 private:
  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
};

}  // namespace varnholt::testing
