// The score archive: one archive line for every distinct game ever seen, in a sorted list that
// the archive window shows, kept across runs in "ScoreArc.txt".
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_set.h"
#include "core/kept_file.h"
#include "core/slots.h"
#include "core/standing_notes.h"
#include "core/text_box.h"
#include "runtime/sorted_strings.h"

namespace varnholt {

// Items hold at most 80 characters (lines read are cut there, lines a read builds are shorter),
// so the comparisons and the house counts, which look at the first 80, see every item whole.
using ArchiveList = SortedStringList;

// The number of games of a list, and of those that hold each house's marker ("|Atr", "|Har",
// "|Ord"), kept up to date through the list's changes, so that the summary costs nothing to
// count. The default line and the lines of empty or erased slots are no games (HoldsNoGame). A
// list made anew (the load) is counted when the counts are first asked for, which may be never.
class HouseTally : private ArchiveList::Listener {
 public:
  explicit HouseTally(ArchiveList& lines);
  ~HouseTally();
  HouseTally(const HouseTally&) = delete;
  HouseTally& operator=(const HouseTally&) = delete;

  const std::array<int, kMarkedHouses>& counts();
  int games();

 private:
  void Count(int first, int last, int sign);
  void BeforeInsert(int index) override { inserted_ = index; }
  void AfterInsert() override { Count(inserted_, inserted_, +1); }
  void BeforeRemove(int first, int last) override { Count(first, last, -1); }
  void AfterRemove() override {}
  void BeforeReset() override {}
  void AfterReset() override { counted_ = false; }

  ArchiveList& lines_;
  std::array<int, kMarkedHouses> counts_{};
  int games_ = 0;
  bool counted_ = true;  // counts_ is up to date
  int inserted_ = 0;
};

// A waiting file: archive lines that a run could not write to "ScoreArc.txt", until a save of the
// archive holds them. Its lines that are no archive lines as the program writes them are never
// taken in, and a file that holds such lines, or lines that found the list full, is never
// written over nor removed.
struct WaitingFile {
  enum class State {
    kUnknown,  // not looked at: never written over nor removed
    kAbsent,   // not there
    kTakenIn,  // its archive lines are in the list, or found it full
    kRefused,  // there but cannot be read: never written over nor removed
  };
  struct OtherLine {
    int number;  // from 1
    std::string text;
  };

  // Holds lines that the list does not: it stays as it is.
  bool Kept() const { return others > 0 || left_out > 0; }

  std::filesystem::path path;  // empty: there is no such file
  State state = State::kUnknown;
  int games_back = 0;                   // its games that the list lacked
  int others = 0;                       // its lines that are no archive lines
  std::vector<OtherLine> first_others;  // the first of them, to name
  int left_out = 0;                     // its games that found the list full
};

// The waiting files of a game folder: the folder's own, and the one in the user's data folder
// for a run that found no place in the game folder.
struct ArchiveWaiting {
  // The games of both that found the list full.
  int LeftOut() const { return in_folder.left_out + spare.left_out; }

  WaitingFile in_folder;
  WaitingFile spare;
};

struct ScoreArchive {
  ScoreArchive() = default;
  // An archive of the items, as one that LoadArchive has filled.
  explicit ScoreArchive(const std::vector<std::string>& items) : loaded(true) {
    lines.AddAll(items);
  }

  ArchiveList lines;
  KeptFile file{kArchiveLoadName, kArchiveName};  // what the run has taken in of the file
  bool loaded = false;                            // LoadArchive has run; no save comes before it
  HouseTally houses{lines};
  ArchiveWaiting waiting;
  bool waiting_linked = false;  // a link stood at the waiting file's name: never followed
  // The games that the run's reads and the waiting files brought into the list: what
  // "ScoreArc.txt" may lack, and all that a waiting file keeps.
  std::vector<std::string> run_games;
  // The games of the run's reads that found the list full, sorted: the journal alone holds them.
  std::vector<std::string> journal_only;
  bool full_told = false;  // an error box has said that the list is full
};

// The text box's line when a link stands at the waiting file's name.
inline constexpr std::string_view kArchiveWaitingLinkTopic = "archive waiting file link";
inline constexpr std::string_view kArchiveWaitingLinkNote =
    "ScoreArcWaiting.txt is a link: Varnholt left the file it points to as it was and keeps the "
    "games that wait in a file of its own in the link's place";

inline constexpr std::string_view kDefaultArchiveLine = "1500|9|Atr|B|Kell Arno ";
inline constexpr size_t kMaxArchiveLineLength = 80;
inline constexpr std::string_view kArchiveNotSavedLine =
    "ScoreArc.txt not saved: it was not read whole";

// Fills the list from "Scorearc.txt" of the folder, each line cut at 80 characters; a file that
// is not there or refused gives the default line alone. Then the games of the waiting files that
// the list lacks in every letter case join it (TakeInWaitingLines). An error after the open, or a
// file of more lines than the list holds, raises with the file not taken in, and the waiting files
// not looked at; waiting games that find the list full raise ListError once they are counted.
void LoadArchive(const std::filesystem::path& folder, ScoreArchive& archive);

// Writes the list to "ScoreArc.txt" of the folder, one line per item, and gives true. Before
// LoadArchive has run nothing is written: the text box gets kArchiveNotSavedLine and the result
// is false. A file that is there is taken in first whenever the list does not hold it as it stands
// (KeptFile): its lines that the list lacks in every letter case join the list. While the file
// cannot be read nothing is written, the notes tell it, and the result is false; so it is when its
// lines do not fit in the list, with kArchiveNotSavedLine in the text box. Every failure of the
// system raises InOutError and leaves the earlier file whole. Once saved, the waiting files whose
// lines were all taken in go (RemoveWaitingFiles).
bool SaveArchive(const std::filesystem::path& folder, ScoreArchive& archive, TextBox& memo,
                 StandingNotes& notes);

// Deletes every item identical to the one before it.
void RemoveDuplicateLines(ArchiveList& archive);

// Deletes every item equal to the one before it but for the case of the letters a to z, and
// returns the summary: the number of games per house marker and of games in all (HouseTally), the
// games that found the list full (journal_only) counted too.
std::string RefreshArchive(ScoreArchive& archive);

// The archive's games: the list's, and those that found it full (journal_only).
int ArchiveGames(ScoreArchive& archive);
// The summary of the archive's games as it stands: RefreshArchive's without its removal.
std::string ArchiveSummary(ScoreArchive& archive);

// The summary of the house counts and the total.
std::string SummaryText(const std::array<int, kMarkedHouses>& counts, int total);

// The longest summary there can be: every count at the most the list holds. A label that has
// room for it shows every summary whole.
std::string WidestSummary();

}  // namespace varnholt
