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

// The archive's waiting file, kArchiveWaitingName, holds one archive line per line until a save
// of the archive holds them.

// What the run knows of the waiting file.
enum class ArchiveWaiting {
  kUnknown,  // not looked at: never written over nor removed
  kAbsent,   // not there
  kTakenIn,  // its lines are in the list
  kRefused,  // there but cannot be read: never written over nor removed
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
  ArchiveWaiting waiting = ArchiveWaiting::kUnknown;
  int waiting_games = 0;        // the lines of the waiting file that the list lacked
  bool waiting_linked = false;  // a link stood at the waiting file's name: never followed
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
// is not there or refused gives the default line alone. Then the lines of the waiting file that
// the list lacks in every letter case join it (TakeInWaitingLines). An error after the open, or a
// file of more lines than the list holds, raises with the file not taken in, and the waiting file
// not looked at.
void LoadArchive(const std::filesystem::path& folder, ScoreArchive& archive);

// Takes the waiting file's lines into the list, each cut at 80 characters, unless the run has
// taken them in or found no file already. A file that cannot be read is refused, and tried again
// at the next call; an error after the open raises, with the file not taken in.
void TakeInWaitingLines(const std::filesystem::path& folder, ScoreArchive& archive);

// At the end of the session, when "ScoreArc.txt" could not be written: the whole list goes to
// the waiting file, after the lines the file held joined it. A waiting file that still cannot be
// read is never written over, and an archive not loaded yet holds none of the run's games: both
// write nothing. A failure of the system raises InOutError and leaves the earlier file whole.
void KeepArchiveWaiting(const std::filesystem::path& folder, ScoreArchive& archive);

// States in the text box (StandingNotes) that games of an earlier run came back from the waiting
// file, or that the file cannot be read; ends that once the archive's save holds them. A link at
// the file's name is told once, in one line.
void TellArchiveWaiting(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo);

// Writes the list to "ScoreArc.txt" of the folder, one line per item, and gives true. Before
// LoadArchive has run nothing is written: the text box gets kArchiveNotSavedLine and the result
// is false. A file that is there is taken in first whenever the list does not hold it as it stands
// (KeptFile): its lines that the list lacks in every letter case join the list. While the file
// cannot be read nothing is written, the notes tell it, and the result is false; so it is when its
// lines do not fit in the list, with kArchiveNotSavedLine in the text box. Every failure of the
// system raises InOutError and leaves the earlier file whole. Once saved, a waiting file whose
// lines were taken in goes.
bool SaveArchive(const std::filesystem::path& folder, ScoreArchive& archive, TextBox& memo,
                 StandingNotes& notes);

// Deletes every item identical to the one before it.
void RemoveDuplicateLines(ArchiveList& archive);

// Deletes every item equal to the one before it but for the case of the letters a to z, and
// returns the summary: the number of games per house marker and of games in all (HouseTally).
std::string RefreshArchive(ScoreArchive& archive);

// The summary of the house counts and the total.
std::string SummaryText(const std::array<int, kMarkedHouses>& counts, int total);

// The longest summary there can be: every count at the most the list holds. A label that has
// room for it shows every summary whole.
std::string WidestSummary();

}  // namespace varnholt
