// The program itself, started in a game folder and sent SIGTERM, SIGHUP or SIGINT once it has
// read "hs.dat": it runs its close sequence and ends with exit code 0, with its three files on
// the disk and the game archived.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "child_process.h"
#include "event_fixtures.h"
#include "folder_watch.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::CrLfLinesOf;
using testing::TempFolder;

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

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace varnholt
