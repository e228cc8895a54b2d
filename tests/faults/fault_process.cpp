// The second process of the fault tests.
//   fault_process save-loops FOLDER
//     starts, one after the other, processes that save the program's three files in FOLDER over
//     and over, as the program saves them, each pass with one game more. Such a process loads
//     the archive, writes "s", its process number and a line end once it begins to save, and "p"
//     after each pass, until it is killed. This process then writes "k" when it was killed with
//     SIGKILL, "x" when it ended otherwise, stops itself (SIGSTOP) so that nothing saves while
//     the files are looked at, and starts the next once it is continued. A process started by
//     fork begins to save sooner than one started anew, above all with AddressSanitizer.
//   fault_process journal-loops FOLDER
//     the same with processes that read the journal of FOLDER whole and then append a row to it
//     a pass, as the program appends the games of its reads.
//   fault_process game FOLDER whole|pieces SEED
//     stands in for Dune 2000: rewrites FOLDER/hs.dat round after round, in one piece or in
//     pieces with pauses of up to 250 ms, each round with five new games. Before each round and
//     at its end it checks that slots 1 to 4 still hold what it wrote last, and that the fifth
//     holds it too or is erased. On SIGTERM it ends after its round and writes the number of its
//     last round, how often slots 1 to 4 had been overwritten, and how often the fifth slot was
//     neither its own nor erased: cut by an erase that wrote it while the game did; then the
//     rounds in which the machine held it up between two pieces (kHeldUp), whose half-written
//     image a reader may have found quiet.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/journal.h"
#include "core/mission_report.h"
#include "core/score_archive.h"
#include "fault_games.h"
#include "fixtures.h"
#include "runtime/text_file.h"

namespace varnholt::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kFifthSlotOffset = 4 * kSlotSize;
constexpr int kLongestPieceGap = 250;  // ms between two pieces of one round
// A pause between two pieces this much longer than the longest that the game makes: the machine
// held the game up, and a reader may have found its half-written round quiet.
constexpr milliseconds kHeldUp{kLongestPieceGap + 50};
constexpr int kLongestRoundGap = 900;  // ms between two rounds
constexpr int kMostCutsOfARound = 3;

void Tell(std::string_view text) {
  [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, text.data(), text.size());
}

int SaveLoop(const fs::path& folder) {
  RecordingTextBox memo;
  StandingNotes notes;
  ScoreArchive archive;
  LoadArchive(folder, archive);
  int pass = archive.lines.Count() - 1;  // the default line, and one game per pass saved
  Tell("s" + std::to_string(::getpid()) + "\n");
  for (;;) {
    ++pass;
    RankTable ranks = SaveLoopRanks(pass);
    SaveRankTable(folder, ranks, memo, notes);
    archive.lines.Add(SaveLoopGame(pass));
    SaveArchive(folder, archive, memo, notes);
    WriteMissionReport(folder, archive.lines);
    Tell("p");
  }
}

int JournalLoop(const fs::path& folder) {
  ScoreJournal journal(folder);
  const ArchiveList none;
  while (journal.Step(none)) {
  }
  int pass = 0;
  if (const auto text = ReadTextFile(folder / kJournalName)) {
    ReadJournalText(*text, [&pass](const JournalRow&) { ++pass; });
  }
  Tell("s" + std::to_string(::getpid()) + "\n");
  for (;;) {
    journal.Record({SaveLoopGame(++pass)}, "2024-12-14T17:35:02+01:00");
    if (journal.Note()) return 3;
    Tell("p");
  }
}

// Starts the loops one after the other.
int Loops(const std::function<int()>& loop) {
  const pid_t self = ::getpid();
  for (;;) {
    const pid_t saver = ::fork();
    if (saver < 0) return 1;
    if (saver == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // it ends with this process
      if (::getppid() != self) ::_exit(0);
      ::_exit(loop());
    }
    int status = 0;
    ::waitpid(saver, &status, 0);
    Tell(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "k" : "x");
    ::raise(SIGSTOP);
  }
}

volatile sig_atomic_t end_requested = 0;

void RequestEnd(int) {
  end_requested = 1;
}

// Where a round cuts its image into pieces: nowhere when it is written in one piece, else at one
// to three random places.
std::vector<int> Cuts(bool in_pieces, std::mt19937& random) {
  std::vector<int> cuts = {0, kHsImageSize};
  if (!in_pieces) return cuts;
  const int count = std::uniform_int_distribution(1, kMostCutsOfARound)(random);
  for (int i = 0; i < count; ++i) {
    cuts.push_back(std::uniform_int_distribution(1, kHsImageSize - 1)(random));
  }
  std::ranges::sort(cuts);
  return cuts;
}

// A pause of up to `longest` ms; the longest one now and then.
milliseconds Pause(int longest, std::mt19937& random) {
  const int drawn = std::uniform_int_distribution(0, longest + longest / 10)(random);
  return milliseconds(std::min(drawn, longest));
}

// What the game found changed in what it wrote.
struct Changes {
  int overwritten = 0;  // slots 1 to 4
  int fifth_cut = 0;    // the fifth slot, neither the game's nor erased
};

// Compares the file with the image of the game's last round.
bool Check(int fd, const HsImage& last, Changes& changes) {
  HsImage now{};
  if (::pread(fd, now.data(), now.size(), 0) != static_cast<ssize_t>(now.size())) return false;
  if (!std::equal(now.begin(), now.begin() + kFifthSlotOffset, last.begin())) {
    ++changes.overwritten;
  }
  HsImage erased = last;
  std::fill(erased.begin() + kFifthSlotOffset, erased.end(), 0);
  erased[kFifthSlotOffset + kHouseOffset] = 3;
  if (!std::equal(now.begin() + kFifthSlotOffset, now.end(), last.begin() + kFifthSlotOffset) &&
      !std::equal(now.begin() + kFifthSlotOffset, now.end(), erased.begin() + kFifthSlotOffset)) {
    ++changes.fifth_cut;
  }
  return true;
}

int PlayGame(const fs::path& folder, bool in_pieces, unsigned seed) {
  ::signal(SIGTERM, RequestEnd);
  const int fd = ::open((folder / "hs.dat").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 2;
  std::mt19937 random(seed);
  int round = 0;
  Changes changes;
  std::vector<int> held_up;  // rounds
  while (end_requested == 0) {
    if (!Check(fd, WrittenRound(round), changes)) return 3;
    const HsImage image = WrittenRound(++round);
    const std::vector<int> cuts = Cuts(in_pieces, random);
    for (size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
      if (piece > 0) {
        const auto before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(Pause(kLongestPieceGap, random));
        if (std::chrono::steady_clock::now() - before > kHeldUp) held_up.push_back(round);
      }
      const auto length = static_cast<size_t>(cuts[piece + 1] - cuts[piece]);
      if (::pwrite(fd, image.data() + cuts[piece], length, cuts[piece]) !=
          static_cast<ssize_t>(length)) {
        return 4;
      }
    }
    std::this_thread::sleep_for(Pause(kLongestRoundGap, random));
  }
  if (!Check(fd, WrittenRound(round), changes)) return 3;
  std::printf("%d %d %d", round, changes.overwritten, changes.fifth_cut);
  for (const int held_up_round : held_up) std::printf(" %d", held_up_round);
  std::printf("\n");
  return 0;
}

}  // namespace
}  // namespace varnholt::testing

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "save-loops") {
    return varnholt::testing::Loops([&] { return varnholt::testing::SaveLoop(arguments[1]); });
  }
  if (arguments.size() == 2 && arguments[0] == "journal-loops") {
    return varnholt::testing::Loops([&] { return varnholt::testing::JournalLoop(arguments[1]); });
  }
  if (arguments.size() == 4 && arguments[0] == "game") {
    return varnholt::testing::PlayGame(arguments[1], arguments[2] == "pieces",
                                       static_cast<unsigned>(std::stoul(arguments[3])));
  }
  std::fputs(
      "usage: fault_process save-loops FOLDER | journal-loops FOLDER | game FOLDER whole|pieces "
      "SEED\n",
      stderr);
  return 2;
}
