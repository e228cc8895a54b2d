// The program itself, started in a game folder and sent SIGTERM, SIGHUP or SIGINT once it has
// read "hs.dat": it runs its close sequence and ends with exit code 0, with its three files on
// the disk and the game archived.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>

#include "child_process.h"
#include "event_fixtures.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::ChildProcess;
using testing::CrLfLinesOf;
using testing::TempFolder;

constexpr auto kLongestStart = 20s;
constexpr auto kLongestClose = 20s;

// Watches a folder for files closed after being opened for writing.
class ClosedForWriting {
 public:
  explicit ClosedForWriting(const std::filesystem::path& folder)
      : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE);
  }
  ~ClosedForWriting() { ::close(fd_); }
  ClosedForWriting(const ClosedForWriting&) = delete;
  ClosedForWriting& operator=(const ClosedForWriting&) = delete;

  // True once the file `name` has been closed so, within `timeout`.
  bool WaitFor(const std::string& name, milliseconds timeout) const {
    const auto deadline = steady_clock::now() + timeout;
    alignas(inotify_event) std::array<char, 4096> events{};
    for (pollfd wanted{fd_, POLLIN, 0}; steady_clock::now() < deadline;) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
      if (::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) continue;
      const ssize_t got = ::read(fd_, events.data(), events.size());
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        if (event->len > 0 && name == event->name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

 private:
  int fd_;
};

class EndSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndSignal, RunsTheCloseSequence) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const ClosedForWriting closed(folder.path());
  ChildProcess program({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_TRUE(program.started());
  // The first read opens "hs.dat" for reading and writing; the signal comes after it.
  ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of hs.dat";
  program.Signal(GetParam());
  const auto status = program.Wait(kLongestClose);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(testing::ExitedCleanly(*status)) << "wait status " << *status;

  const auto archive = CrLfLinesOf(folder.Read("ScoreArc.txt"));
  ASSERT_TRUE(archive);
  EXPECT_EQ(std::ranges::count(*archive, testing::kOneGameArchiveLine), 1);
  const auto ranks = CrLfLinesOf(folder.Read("scores.txt"));
  ASSERT_TRUE(ranks && ranks->size() == kRankCount);
  EXPECT_EQ((*ranks)[5], "5  812 812");
  const auto report = CrLfLinesOf(folder.Read("ScoreRanks.txt"));
  EXPECT_TRUE(report && report->size() == 25);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace varnholt
