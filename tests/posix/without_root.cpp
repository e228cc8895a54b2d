/*
 * Forks a child that gives up root's rights, runs the work there and sends the returned text back
 * through a pipe, so the calling process keeps its own rights. The exit status tells the outcome:
 * 71 when the rights could not be dropped, 0 when the text was written whole, and other endings
 * fail the test.
 */
#include "without_root.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>

namespace varnholt::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 71;

bool DropRoot() {
  // The uid goes last: once it has changed, the process may no longer set its groups or gid.
  return ::geteuid() != 0 ||
         (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
          ::setresuid(kNobody, kNobody, kNobody) == 0);
}

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  for (ssize_t got; (got = ::read(fd, chunk.data(), chunk.size())) > 0;) {
    text.append(chunk.data(), static_cast<size_t>(got));
  }
  return text;
}

}  // namespace

std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& work) {
  std::array<int, 2> pipe_ends{};
  EXPECT_EQ(::pipe(pipe_ends.data()), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (!DropRoot()) ::_exit(kCannotDrop);
    const std::string text = work();
    const bool written =
        ::write(pipe_ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  // Reading to the end comes before waiting, since a child whose text overfills the pipe would
  // block in its write and never exit.
  const std::string text = ReadAll(pipe_ends[0]);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's status " << status;
  return text;
}

}  // namespace varnholt::testing
