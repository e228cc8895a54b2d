// A process that a test starts and ends: a program of the tests or the program itself, its
// standard output a pipe to the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace varnholt::testing {

// What of the process's output comes to the test.
enum class Captured { kOutput, kOutputAndErrors };

class ChildProcess {
 public:
  // Starts `arguments[0]` with the test's environment and the `extra_environment` entries
  // ("NAME=value"), which come first; in `working_folder` when one is given.
  explicit ChildProcess(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extra_environment = {},
                        const std::filesystem::path& working_folder = {},
                        Captured captured = Captured::kOutput);
  // Kills the process with SIGKILL and reaps it, when it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // The next byte the process writes, or nothing when none comes within `timeout`.
  std::optional<char> ReadByte(std::chrono::milliseconds timeout);
  // Everything the process writes until it closes its output, for at most `timeout`.
  std::string ReadRest(std::chrono::milliseconds timeout);
  void Signal(int signal_number) const;
  // The wait status once the process has ended, or nothing when it still runs after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // True once the process has stopped itself (SIGSTOP), within `timeout`.
  bool WaitUntilStopped(std::chrono::milliseconds timeout) const;

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::optional<int> status_;
};

// A test's child that ended with exit code 0.
bool ExitedCleanly(int wait_status);

}  // namespace varnholt::testing
