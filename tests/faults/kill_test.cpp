// A process killed with SIGKILL at random points of its saves, again and again: every file the
// program saves is always whole, the earlier version or the new one, and the next start leaves
// no temporary file.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/score_archive.h"
#include "events/program.h"
#include "fault_games.h"
#include "fixtures.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::steady_clock;
using testing::ChildProcess;
using testing::CrLfLinesOf;
using testing::TempFolder;
using Names = std::vector<std::string>;

constexpr int kKills = 250;
constexpr auto kStartTimeout = 10s;
constexpr int kCalibrationPasses = 5;
constexpr char kReportTitle[] = "Mission  AllHouses      Atreides      Harkonen       Ordos";
constexpr size_t kReportLines = 25;

// What the files on the disk hold: how many passes each of them has seen.
struct SavedPasses {
  int archive = 0;
  int ranks = 0;
};

// The pass whose archive the file is, or nothing when it is not one whole.
std::optional<int> ArchivePass(const std::string& text) {
  const auto lines = CrLfLinesOf(text);
  if (!lines || lines->empty() || lines->back() != kDefaultArchiveLine) return std::nullopt;
  const int pass = static_cast<int>(lines->size()) - 1;
  for (int i = 0; i < pass; ++i) {
    if ((*lines)[static_cast<size_t>(i)] != testing::SaveLoopGame(i + 1)) return std::nullopt;
  }
  return pass;
}

// The pass whose rank table the file is, or nothing when it is not one whole.
std::optional<int> RankPass(const std::string& text) {
  int pass = -1;
  if (std::sscanf(text.c_str(), "0  %d", &pass) != 1) return std::nullopt;
  std::vector<std::string> expected;
  const RankTable table = testing::SaveLoopRanks(pass);
  for (int rank = 0; rank < kRankCount; ++rank) {
    expected.push_back(std::to_string(rank) + "  " + std::to_string(table.RankHigh[rank]) + " " +
                       std::to_string(table.RankLow[rank]));
  }
  if (CrLfLinesOf(text) != expected) return std::nullopt;
  return pass;
}

// A whole report: its 25 lines, the title first and the totals last.
bool WholeReport(const std::string& text) {
  const auto lines = CrLfLinesOf(text);
  int totals[4] = {};
  return lines && lines->size() == kReportLines && lines->front() == kReportTitle &&
         std::sscanf(lines->back().c_str(), "%d %d %d %d", &totals[0], &totals[1], &totals[2],
                     &totals[3]) == 4;
}

class KilledSaves : public ::testing::Test {
 protected:
  // The process number of the next save loop, once it has loaded the archive and begins to save.
  pid_t NextSaveLoop() {
    save_loops.Signal(SIGCONT);
    while (const auto byte = save_loops.ReadByte(kStartTimeout)) {
      if (*byte != 's') continue;
      std::string digits;
      for (auto digit = save_loops.ReadByte(kStartTimeout); digit && *digit != '\n';
           digit = save_loops.ReadByte(kStartTimeout)) {
        digits += *digit;
      }
      return std::stoi(digits);
    }
    ADD_FAILURE() << "no save loop started";
    return -1;
  }

  // Waits for `passes` passes of the running save loop.
  bool WaitForPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      if (save_loops.ReadByte(kStartTimeout) != 'p') return false;
    }
    return true;
  }

  // Kills the save loop, checks that it died of the kill, and that every file is whole and no
  // older than after the kill before. Gives whether a temporary file was left.
  bool KillAndCheck(pid_t save_loop) {
    ::kill(save_loop, SIGKILL);
    std::optional<char> ended;
    while ((ended = save_loops.ReadByte(kStartTimeout)) == 'p') {
    }
    EXPECT_EQ(ended, 'k') << "the save loop did not end by the kill";
    EXPECT_TRUE(save_loops.WaitUntilStopped(kStartTimeout));  // no next one saves meanwhile
    const auto archive = ArchivePass(folder.Read("ScoreArc.txt"));
    const auto ranks = RankPass(folder.Read("scores.txt"));
    EXPECT_TRUE(archive) << "ScoreArc.txt is not whole";
    EXPECT_TRUE(ranks) << "scores.txt is not whole";
    EXPECT_TRUE(WholeReport(folder.Read("ScoreRanks.txt"))) << "ScoreRanks.txt is not whole";
    if (archive && ranks) {
      // A pass saves the rank table first, then the archive, then the report.
      EXPECT_TRUE(*ranks == *archive || *ranks == *archive + 1) << *ranks << " " << *archive;
      EXPECT_GE(*archive, saved.archive);
      EXPECT_GE(*ranks, saved.ranks);
      saved = {*archive, *ranks};
    }
    const bool left_temporary = folder.Names().size() > kSavedNames.size();
    RemoveStaleReplacements(folder.path(), kSavedFiles);
    EXPECT_EQ(folder.Names(), kSavedNames);
    return left_temporary;
  }

  const Names kSavedNames = {"ScoreArc.txt", "ScoreRanks.txt", "scores.txt"};
  TempFolder folder;
  ChildProcess save_loops{{FAULT_PROCESS, "save-loops", folder.path().string()}};
  SavedPasses saved;
};

TEST_F(KilledSaves, LeaveEveryFileWholeAndNoTemporaryFileAfterTheNextStart) {
  // How long a pass of three saves takes here.
  const pid_t first = NextSaveLoop();
  const auto calibration_start = steady_clock::now();
  ASSERT_TRUE(WaitForPasses(kCalibrationPasses));
  const auto pass_time =
      duration_cast<microseconds>(steady_clock::now() - calibration_start) / kCalibrationPasses;
  KillAndCheck(first);

  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int64_t> delay(0, pass_time.count());
  int kills = 0;
  int mid_save_kills = 0;
  const auto start = steady_clock::now();
  for (; kills < kKills && !HasFailure(); ++kills) {
    const pid_t save_loop = NextSaveLoop();
    std::this_thread::sleep_for(microseconds(delay(random)));
    mid_save_kills += KillAndCheck(save_loop) ? 1 : 0;
  }
  std::printf(
      "%d kills (seed %u, a pass of three saves %lld us, %lld ms in all): %d in the "
      "middle of a save, %d passes saved\n",
      kills, seed, static_cast<long long>(pass_time.count()),
      static_cast<long long>(
          duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count()),
      mid_save_kills, saved.archive);
  // The kills land inside the saves, not only between them.
  EXPECT_GT(mid_save_kills, kills / 4);
}

}  // namespace
}  // namespace varnholt
