// A process killed with SIGKILL at random points of its saves, again and again: every file the
// program saves is always whole, the earlier version or the new one, and the next start leaves
// no temporary file. The same for the journal's appends: no row is lost, torn or written twice.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/file_set.h"
#include "core/journal_text.h"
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
constexpr int kAppendKills = 100;
constexpr auto kStartTimeout = 10s;
constexpr int kCalibrationPasses = 5;
constexpr int kMostKillsAFold = 4;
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

// Loops of the second process, one after the other, each killed at a random moment of a pass.
class KilledLoops : public ::testing::Test {
 protected:
  explicit KilledLoops(const char* mode) : loops{{FAULT_PROCESS, mode, folder.path().string()}} {}

  // The process number of the next loop, once it has loaded what it needs and begins its passes.
  pid_t NextLoop() {
    loops.Signal(SIGCONT);
    while (const auto byte = loops.ReadByte(kStartTimeout)) {
      if (*byte != 's') continue;
      std::string digits;
      for (auto digit = loops.ReadByte(kStartTimeout); digit && *digit != '\n';
           digit = loops.ReadByte(kStartTimeout)) {
        digits += *digit;
      }
      return std::stoi(digits);
    }
    ADD_FAILURE() << "no loop started";
    return -1;
  }

  // Waits for `passes` passes of the running loop.
  bool WaitForPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      if (loops.ReadByte(kStartTimeout) != 'p') return false;
    }
    return true;
  }

  // Kills the loop, checks that it died of the kill, and waits until no next one runs.
  void Kill(pid_t loop) {
    ::kill(loop, SIGKILL);
    std::optional<char> ended;
    while ((ended = loops.ReadByte(kStartTimeout)) == 'p') {
    }
    EXPECT_EQ(ended, 'k') << "the loop did not end by the kill";
    EXPECT_TRUE(loops.WaitUntilStopped(kStartTimeout));
  }

  // Kills `kills` loops, each after a random time of up to a pass, and checks the files after
  // each kill with `check`, which tells whether the kill landed inside a save. Where fewer than
  // `mid_save_wanted` did, as on a slow machine where the saves take a smaller part of a pass, it
  // goes on killing, up to kMostKillsAFold times `kills`. The number of kills inside a save.
  int KillAtRandom(int kills, int mid_save_wanted, const std::function<bool()>& check) {
    const pid_t first = NextLoop();
    const auto calibration_start = steady_clock::now();
    EXPECT_TRUE(WaitForPasses(kCalibrationPasses));
    const auto pass_time =
        duration_cast<microseconds>(steady_clock::now() - calibration_start) / kCalibrationPasses;
    Kill(first);
    check();
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> delay(0, pass_time.count());
    int killed = 0;
    int mid_save = 0;
    const auto start = steady_clock::now();
    const auto more_wanted = [&] {
      return killed < kills || (mid_save < mid_save_wanted && killed < kMostKillsAFold * kills);
    };
    for (; more_wanted() && !HasFailure(); ++killed) {
      const pid_t loop = NextLoop();
      std::this_thread::sleep_for(microseconds(delay(random)));
      Kill(loop);
      mid_save += check() ? 1 : 0;
    }
    std::printf("%d kills (seed %u, a pass %lld us, %lld ms in all): %d in the middle of a save\n",
                killed, seed, static_cast<long long>(pass_time.count()),
                static_cast<long long>(
                    duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count()),
                mid_save);
    return mid_save;
  }

  TempFolder folder;
  ChildProcess loops;
};

class KilledSaves : public KilledLoops {
 protected:
  KilledSaves() : KilledLoops("save-loops") {}

  // Every file is whole and no older than after the kill before; true when a temporary file was
  // left.
  bool CheckFiles() {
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
  SavedPasses saved;
};

TEST_F(KilledSaves, LeaveEveryFileWholeAndNoTemporaryFileAfterTheNextStart) {
  // The kills land inside the saves, not only between them.
  const int mid_save_wanted = kKills / 4;
  EXPECT_GE(KillAtRandom(kKills, mid_save_wanted, [this] { return CheckFiles(); }),
            mid_save_wanted);
}

class KilledAppends : public KilledLoops {
 protected:
  KilledAppends() : KilledLoops("journal-loops") {}

  // The journal's lines are the rows of passes 1 to n in order, each once, and no fewer than
  // after the kill before; a kill may have cut the row of pass n + 1 short, which the next
  // start ends so that it reads as no row, and then writes whole. True when the kill landed in
  // an append: between the waiting file's save, which comes first, and its removal.
  bool CheckJournal() {
    const std::string text = folder.Read("ScoreJournal.csv");
    const size_t ended = text.empty() ? 0 : text.rfind("\r\n") + 2;
    std::vector<std::string> games;
    ReadJournalText(std::string_view(text).substr(0, ended),
                    [&](const JournalRow& row) { games.push_back(GameKey(row.game)); });
    for (size_t i = 0; i < games.size(); ++i) {
      EXPECT_EQ(games[i], GameKey(*ReadGameRecord(testing::SaveLoopGame(static_cast<int>(i) + 1))));
    }
    EXPECT_GE(games.size(), rows);
    rows = games.size();
    const std::string next =
        FormatJournalRow({"2024-12-14T17:35:02+01:00",
                          *ReadGameRecord(testing::SaveLoopGame(static_cast<int>(rows) + 1))});
    const std::string_view unended = std::string_view(text).substr(ended);
    if (!unended.empty()) {
      EXPECT_TRUE(next.starts_with(unended)) << "the text after the last line end: " << unended;
      ++torn;
    }
    return folder.Exists("ScoreJournalWaiting.csv");
  }

  size_t rows = 0;
  int torn = 0;  // rows that kills cut short
};

TEST_F(KilledAppends, LoseTearAndRepeatNoRow) {
  // Many kills land inside the appends, not only between them: about half of them, a tenth to a
  // fifth with the sanitizers.
  const int mid_append_wanted = kAppendKills / 8;
  EXPECT_GE(KillAtRandom(kAppendKills, mid_append_wanted, [this] { return CheckJournal(); }),
            mid_append_wanted);
  std::printf("%d rows cut short, each ended and written whole by the next start\n", torn);
}

}  // namespace
}  // namespace varnholt
