/*
 * Starts a program with posix_spawn, takes its output through a pipe and polls waitpid until a
 * deadline. A failed start leaves pid_ at -1, so Signal and both waits return without touching any
 * process. A process can be reaped once, so Wait keeps the result in status_, which tells later
 * calls and the destructor that it has ended.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <thread>

extern char** environ;

namespace varnholt::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The pointers lead into `texts`, which must stay unchanged while they are used; the null ends the
// list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits until the pipe can be read or has been closed; false after `timeout`.
bool Readable(int fd, milliseconds timeout) {
  pollfd wanted{fd, POLLIN, 0};
  return ::poll(&wanted, 1, static_cast<int>(timeout.count())) > 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extra_environment,
                           const std::filesystem::path& working_folder, Captured captured) {
  std::array<int, 2> pipe_ends{};
  // O_CLOEXEC keeps both ends from other children, whose copy of the write end would hold back the
  // end of file; the copies made by dup2 lack the flag.
  if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) return;
  std::vector<std::string> argument_texts = arguments;
  std::vector<std::string> environment(extra_environment);
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  if (captured == Captured::kOutputAndErrors) {
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  }
  if (!working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  }
  const int error = ::posix_spawn(&pid_, argument_texts[0].c_str(), &actions, nullptr,
                                  Pointers(argument_texts).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  // With the test's own write end closed, a read meets the end of file once the process closes its
  // output.
  output_ = pipe_ends[0];
  // posix_spawn leaves the pid unspecified when it fails.
  if (error != 0) pid_ = -1;
}

ChildProcess::~ChildProcess() {
  if (started() && !status_) {
    Signal(SIGKILL);
    Wait(milliseconds(10000));
  }
  if (output_ >= 0) ::close(output_);
}

std::optional<char> ChildProcess::ReadByte(milliseconds timeout) {
  char byte = 0;
  // poll also wakes for a closed pipe, where read gives 0, so closed output returns nothing at
  // once rather than after the timeout.
  if (!Readable(output_, timeout) || ::read(output_, &byte, 1) != 1) return std::nullopt;
  return byte;
}

std::string ChildProcess::ReadRest(milliseconds timeout) {
  const auto deadline = steady_clock::now() + timeout;
  std::string text;
  std::array<char, 4096> chunk{};
  for (ssize_t got = 1; got > 0 && steady_clock::now() < deadline;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    if (!Readable(output_, left)) break;
    got = ::read(output_, chunk.data(), chunk.size());
    if (got > 0) text.append(chunk.data(), static_cast<size_t>(got));
  }
  return text;
}

void ChildProcess::Signal(int signal_number) const {
  if (started()) ::kill(pid_, signal_number);
}

std::optional<int> ChildProcess::Wait(milliseconds timeout) {
  const auto deadline = steady_clock::now() + timeout;
  while (started() && !status_) {
    int status = 0;
    // waitpid gives 0 while the process runs; asking before the deadline check lets a zero timeout
    // still ask once.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
    } else if (steady_clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(milliseconds(2));
    }
  }
  return status_;
}

bool ChildProcess::WaitUntilStopped(milliseconds timeout) const {
  const auto deadline = steady_clock::now() + timeout;
  for (int status = 0; started() && steady_clock::now() < deadline;) {
    if (::waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_ && WIFSTOPPED(status)) return true;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

bool ExitedCleanly(int wait_status) {
  // A process killed by a signal has no exit code, so WIFEXITED is asked first.
  return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
}

}  // namespace varnholt::testing
