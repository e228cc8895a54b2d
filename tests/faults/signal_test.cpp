// The program itself, started in a game folder and sent SIGTERM, SIGHUP or SIGINT once it has
// read "hs.dat": it runs its close sequence and ends with exit code 0, with its three files on
// the disk and the game archived. The end of the session ends it also while the start's error
// box is up, and while the archive cannot be read: the run's games then wait beside the archive
// for the next run.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "event_fixtures.h"
#include "folder_watch.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::CrLfLinesOf;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr auto kLongestStart = 20s;
constexpr auto kLongestClose = 20s;

class EndSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndSignal, RunsTheCloseSequence) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const testing::FolderWatch closed(folder.path(), IN_CLOSE_WRITE);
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

// SIGTERM after SIGTERM, as fast as they can be sent, from the first read until the program has
// ended: the first runs the close, and the others change nothing, its exit code 0 above all.
TEST(EndSignalStorm, EndsWithExitCodeZero) {
  for (int run = 0; run < 5; ++run) {
    TempFolder folder;
    folder.Write("hs.dat", testing::OneGameHsFile());
    const testing::FolderWatch closed(folder.path(), IN_CLOSE_WRITE);
    ChildProcess program({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of hs.dat";
    std::optional<int> status;
    const auto until = std::chrono::steady_clock::now() + kLongestClose;
    while (!status && std::chrono::steady_clock::now() < until) {
      for (int i = 0; i < 20; ++i) program.Signal(SIGTERM);
      status = program.Wait(0ms);
    }
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(testing::ExitedCleanly(*status)) << "run " << run << ": wait status " << *status;
    EXPECT_EQ(
        std::ranges::count(*CrLfLinesOf(folder.Read("ScoreArc.txt")), testing::kOneGameArchiveLine),
        1);
  }
}

// A bad "Scores.txt" stops the start with its error box; the signal closes the box and ends the
// program once it has started whole.
TEST(EndOfSession, EndsTheProgramWhileTheStartsBoxIsUp) {
  TempFolder folder;
  folder.Write("Scores.txt", "x y z\r\n");
  const testing::FolderWatch read(folder.path(), IN_CLOSE_NOWRITE);
  ChildProcess program({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(read.WaitFor("Scores.txt", kLongestStart)) << "no load of Scores.txt";
  program.Signal(SIGTERM);
  const auto status = program.Wait(kLongestClose);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(testing::ExitedCleanly(*status)) << "wait status " << *status;
  EXPECT_EQ(CrLfLinesOf(folder.Read("ScoreArc.txt")),
            std::vector<std::string>{testing::kDefaultArchiveLine});
}

// The program run as a user who may not read "ScoreArc.txt" (root reads every file).
std::vector<std::string> AsUserWithoutRights(const fs::path& folder) {
  std::vector<std::string> command;
  if (::geteuid() == 0) {
    command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  command.insert(command.end(), {VARNHOLT_PROGRAM, folder.string()});
  return command;
}

// The end of the session while the archive cannot be read ends the program all the same, with
// the run's games in "ScoreArcWaiting.txt"; the next run that can read the archive saves them
// there, though "hs.dat" is gone by then.
TEST(EndOfSession, GamesOfARunThatCannotReadTheArchiveWaitForTheNextRun) {
  TempFolder folder;
  const std::string archive = testing::CrLfLines({"1000|3|Ord|2|Kim"});
  folder.Write("hs.dat", testing::OneGameHsFile());
  folder.Write("ScoreArc.txt", archive);
  fs::permissions(folder.path(), fs::perms(0777));
  fs::permissions(folder / "hs.dat", fs::perms(0666));
  fs::permissions(folder / "ScoreArc.txt", fs::perms(0200));
  {
    const testing::FolderWatch closed(folder.path(), IN_CLOSE_WRITE);
    ChildProcess program(AsUserWithoutRights(folder.path()), {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of hs.dat";
    program.Signal(SIGTERM);
    const auto status = program.Wait(kLongestClose);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(testing::ExitedCleanly(*status)) << "wait status " << *status;
  }
  const auto waiting = CrLfLinesOf(folder.Read("ScoreArcWaiting.txt"));
  ASSERT_TRUE(waiting) << "no ScoreArcWaiting.txt";
  EXPECT_EQ(std::ranges::count(*waiting, testing::kOneGameArchiveLine), 1);
  fs::permissions(folder / "ScoreArc.txt", fs::perms(0644));
  EXPECT_EQ(folder.Read("ScoreArc.txt"), archive);

  fs::remove(folder / "hs.dat");
  const testing::FolderWatch read(folder.path(), IN_CLOSE_NOWRITE);
  ChildProcess next({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_TRUE(next.started());
  ASSERT_TRUE(read.WaitFor("ScoreArcWaiting.txt", kLongestStart)) << "no load of the waiting file";
  next.Signal(SIGTERM);
  const auto status = next.Wait(kLongestClose);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(testing::ExitedCleanly(*status)) << "wait status " << *status;
  const auto saved = CrLfLinesOf(folder.Read("ScoreArc.txt"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::ranges::count(*saved, testing::kOneGameArchiveLine), 1);
  EXPECT_EQ(std::ranges::count(*saved, "1000|3|Ord|2|Kim"), 1);
  EXPECT_FALSE(folder.Exists("ScoreArcWaiting.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace varnholt
