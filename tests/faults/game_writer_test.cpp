// The game rewriting "hs.dat" from another process, in one piece or in pieces with pauses, while
// the program reads it and erases its fifth slot: no torn line is ever archived, and no game of
// slots 1 to 4 is lost.
//
// One tear remains possible where files have no sharing modes: when the game writes the fifth
// slot between the erase's compare and its write (a few microseconds, unless the thread is
// preempted there), the erase clears what the game had just written of it. The game reports each
// fifth slot it finds so cut, and only then is the line of such a slot let pass, and counted.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/auto_erase.h"
#include "event_fixtures.h"
#include "fault_games.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
using testing::ChildProcess;
using testing::CrLfLinesOf;
using testing::ImageBytes;
using testing::Items;
using testing::ProgramEvents;
using testing::WrittenGameLine;
using testing::WrittenGameOf;
using testing::WrittenRound;

constexpr auto kRunTime = 8s;
constexpr int kLongestEraseDelayMs = 600;
constexpr int kFifthSlotOffset = 4 * kSlotSize;
constexpr char kEraseLine[] = "Auto Erase game #5";
constexpr char kSkippedLine[] = "Auto Erase skipped: hs.dat changed since the last read";
constexpr char kErasedSlotLine[] = "   0|0|Smg|0|";
constexpr int kGameFolders = 4;

struct Counts {
  int rounds = 0;     // of the game's rewrites
  int reads = 0;      // completed
  int not_quiet = 0;  // gave up: the game never paused long enough
  int erases = 0;     // wrote the fifth slot
  int skipped = 0;    // found that the game had written the fifth slot since the read
  int fifth_cut = 0;  // fifth slots the game found cut by an erase
  int held_up = 0;    // rounds that the machine held up between two pieces
  int archived = 0;   // games in the archive at the end

  Counts& operator+=(const Counts& other) {
    rounds += other.rounds;
    reads += other.reads;
    not_quiet += other.not_quiet;
    erases += other.erases;
    skipped += other.skipped;
    fifth_cut += other.fifth_cut;
    held_up += other.held_up;
    archived += other.archived;
    return *this;
  }
};

bool IsLineOfAGame(const std::string& line) {
  return WrittenGameOf(line) >= 0 || line == testing::kDefaultArchiveLine ||
         line == kErasedSlotLine;
}

// A line read from a round that the machine held up between two pieces, long enough for the
// file to look quiet: a slot of that round's image or of the one before, or of both.
bool IsLineOfAHeldUpRound(std::string_view line, const std::vector<int>& held_up) {
  const size_t name = line.rfind("|G");
  int id = -1;
  if (name != std::string_view::npos) {
    std::from_chars(line.data() + name + 2, line.data() + line.size(), id);
  }
  const int round = id / kSlotCount;
  return id >= 0 && std::ranges::any_of(
                        held_up, [round](int held) { return round == held || round == held - 1; });
}

// The line of a fifth slot that an erase wrote while the game wrote it: erased up to some byte,
// the game's from there on.
bool IsLineOfACutFifthSlot(const std::string& line, int rounds) {
  for (int round = 1; round <= rounds; ++round) {
    HsImage cut = WrittenRound(round);
    for (int at = kFifthSlotOffset; at < kHsImageSize; ++at) {
      cut[at] = at == kEraseMarkOffset ? kEraseMark : 0;
      if (BuildArchiveLine(DecodeSlot(cut, 4)) == line) return true;
    }
  }
  return false;
}

// A game folder: the game rewriting its "hs.dat" from a process of its own, and the program's
// events reading and erasing it.
class GameFolder {
 public:
  GameFolder(const char* mode, unsigned seed) : mode_(mode), seed_(seed), random_(seed) {}

  // Reads and erases until `end`, then stops the game and checks what the program kept.
  void Run(steady_clock::time_point end) {
    program_.StartAndActivate();
    ChildProcess game(
        {FAULT_PROCESS, "game", program_.folder.path().string(), mode_, std::to_string(seed_)});
    while (steady_clock::now() < end) ReadAndErase();
    game.Signal(SIGTERM);
    const auto status = game.Wait(5s);
    ASSERT_TRUE(status && testing::ExitedCleanly(*status));
    int overwritten = -1;
    std::istringstream told(game.ReadRest(1s));
    ASSERT_TRUE(told >> counts.rounds >> overwritten >> counts.fifth_cut);
    for (int round = 0; told >> round;) held_up_.push_back(round);
    counts.held_up = static_cast<int>(held_up_.size());
    EXPECT_EQ(overwritten, 0) << "the game found its slots 1 to 4 overwritten";
    ReadAndErase();  // once the game has stopped: the file is quiet
    ExpectEveryGameKept();
  }

  Counts counts;

 private:
  // A read request, once the file is quiet; the erase tick after it, a while later, when the read
  // armed it.
  void ReadAndErase() {
    program_.form1.ReadButClick();
    while (program_.quiet_timer.running) {  // the read waits for the file to be quiet
      std::this_thread::sleep_for(std::chrono::milliseconds(program_.quiet_timer.interval));
      program_.form1.QuietTimerTick();
    }
    // A read that gives up leaves the text box and adds its line and the two status lines.
    const bool completed = program_.memo.lines.end()[-3] != "File HS.dat Not Found";
    ++(completed ? counts.reads : counts.not_quiet);
    if (!program_.timer2.running) return;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution(0, kLongestEraseDelayMs)(random_)));
    const std::string fifth = BuildArchiveLine(DecodeSlot(program_.form1.Data().HsBuffer, 4));
    program_.form1.Timer2Timer();
    if (program_.memo.lines.back() == kSkippedLine) ++counts.skipped;
    if (program_.memo.lines.back() != kEraseLine) return;
    ++counts.erases;
    const auto saved = CrLfLinesOf(program_.folder.Read("ScoreArc.txt"));
    EXPECT_TRUE(saved && std::ranges::count(*saved, fifth) == 1)
        << fifth << " erased before it was in ScoreArc.txt";
  }

  // Slots 1 to 4 of "hs.dat" hold the game's last round, the archive holds their games, and
  // every archived line is a game that a whole image held; the close saves them all.
  void ExpectEveryGameKept() {
    const std::string last_written = ImageBytes(WrittenRound(counts.rounds));
    EXPECT_EQ(program_.folder.Read("hs.dat").substr(0, kFifthSlotOffset),
              last_written.substr(0, kFifthSlotOffset));
    const std::vector<std::string> archived = Items(program_.form2.Archive().lines);
    for (int k = 0; k < kSlotCount - 1; ++k) {
      const int id = kSlotCount * counts.rounds + k;
      EXPECT_EQ(std::ranges::count(archived, WrittenGameLine(id)), 1) << id;
    }
    for (const std::string& line : archived) {
      const bool cut = counts.fifth_cut > 0 && IsLineOfACutFifthSlot(line, counts.rounds);
      const bool held_up = IsLineOfAHeldUpRound(line, held_up_);
      EXPECT_TRUE(IsLineOfAGame(line) || cut || held_up) << "torn: " << line;
    }
    EXPECT_TRUE(program_.form1.FormCloseQuery());
    EXPECT_EQ(CrLfLinesOf(program_.folder.Read("ScoreArc.txt")), archived);
    EXPECT_TRUE(program_.box.texts.empty());
    counts.archived = static_cast<int>(archived.size());
  }

  const char* mode_;
  unsigned seed_;
  std::vector<int> held_up_;  // the rounds that the game was held up in
  std::mt19937 random_;
  ProgramEvents program_{{{"hs.dat", ImageBytes(WrittenRound(0))}}};
};

// Both ways of writing at once, in folders of their own.
TEST(GameWriting, NoTornLineIsArchivedAndNoGameLost) {
  const unsigned seed = std::random_device()();
  const char* const modes[] = {"whole", "pieces"};
  std::vector<std::unique_ptr<GameFolder>> folders;
  for (const char* mode : modes) {
    for (int i = 0; i < kGameFolders; ++i) {
      folders.push_back(std::make_unique<GameFolder>(mode, seed + static_cast<unsigned>(i)));
    }
  }
  const auto end = steady_clock::now() + kRunTime;
  std::vector<std::thread> runs;
  for (auto& folder : folders) runs.emplace_back([&folder, end] { folder->Run(end); });
  for (std::thread& run : runs) run.join();
  for (size_t mode = 0; mode < std::size(modes); ++mode) {
    Counts all;
    for (int i = 0; i < kGameFolders; ++i) all += folders[mode * kGameFolders + i]->counts;
    EXPECT_GT(all.reads, 0);
    std::printf(
        "game writing %s in %d folders (seeds from %u): %d rounds; %d reads, %d not quiet; "
        "%d erases, %d skipped, %d fifth slots cut; %d rounds held up; %d games archived\n",
        modes[mode], kGameFolders, seed, all.rounds, all.reads, all.not_quiet, all.erases,
        all.skipped, all.fifth_cut, all.held_up, all.archived);
  }
}

}  // namespace
}  // namespace varnholt
