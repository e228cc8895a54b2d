#include "core/score_archive.h"

#include <array>
#include <system_error>
#include <vector>

#include "core/game_record.h"
#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

// After a save of the archive: a waiting file whose lines the list took in goes. A file that
// stays is taken in again at the next start, which adds nothing the archive holds.
void RemoveWaitingFile(const std::filesystem::path& folder, ScoreArchive& archive) {
  if (archive.waiting != ArchiveWaiting::kTakenIn) return;
  std::error_code ignored;
  std::filesystem::remove(PathForSaving(folder, kArchiveWaitingName), ignored);
  archive.waiting = ArchiveWaiting::kAbsent;
}

}  // namespace

HouseTally::HouseTally(ArchiveList& lines) : lines_(lines) {
  lines_.AddListener(this);
  AfterReset();
}

const std::array<int, kMarkedHouses>& HouseTally::counts() {
  if (!counted_) {
    counts_ = {};
    games_ = 0;
    counted_ = true;
    Count(0, lines_.Count() - 1, +1);
  }
  return counts_;
}

int HouseTally::games() {
  counts();
  return games_;
}

HouseTally::~HouseTally() {
  lines_.RemoveListener(this);
}

void HouseTally::Count(int first, int last, int sign) {
  if (!counted_) return;
  for (int i = first; i <= last; ++i) {
    if (HoldsNoGame(lines_.Get(i))) continue;
    games_ += sign;
    const MarkedHouseSet houses = FindHouseMarkers(lines_.Get(i), false);
    for (int house = 0; house < kMarkedHouses; ++house) counts_[house] += houses[house] ? sign : 0;
  }
}

void LoadArchive(const std::filesystem::path& folder, ScoreArchive& archive) {
  archive.loaded = true;
  const bool loaded = archive.file.Load(folder, [&](std::string&& text) {
    std::vector<std::string_view> lines = LinesOf(text, kMaxArchiveLineLength);
    archive.lines.AddAll(std::move(text), std::move(lines));
  });
  if (!loaded) archive.lines.Add(std::string(kDefaultArchiveLine));
  TakeInWaitingLines(folder, archive);
}

void TakeInWaitingLines(const std::filesystem::path& folder, ScoreArchive& archive) {
  if (archive.waiting == ArchiveWaiting::kAbsent || archive.waiting == ArchiveWaiting::kTakenIn) {
    return;
  }
  // The program's own file: a link in its place is never followed, and replaced at the save.
  const LoadedText loaded = LoadTextFile(folder, kArchiveWaitingName, FileLinks::kRefuse);
  archive.waiting_linked = archive.waiting_linked || loaded.link;
  if (!loaded.text) {
    const bool absent = loaded.missing || loaded.link;
    archive.waiting = absent ? ArchiveWaiting::kAbsent : ArchiveWaiting::kRefused;
    return;
  }
  const int before = archive.lines.Count();
  archive.lines.AddAllNew(LinesOf(*loaded.text, kMaxArchiveLineLength));
  archive.waiting = ArchiveWaiting::kTakenIn;
  archive.waiting_games = archive.lines.Count() - before;
}

void KeepArchiveWaiting(const std::filesystem::path& folder, ScoreArchive& archive) {
  if (!archive.loaded) return;
  TakeInWaitingLines(folder, archive);
  if (archive.waiting == ArchiveWaiting::kRefused) return;
  FileReplacement file(PathForSaving(folder, kArchiveWaitingName), FileLinks::kRefuse);
  for (int i = 0; i < archive.lines.Count(); ++i) file.WriteLine(archive.lines.Get(i));
  file.Commit();
  archive.waiting = ArchiveWaiting::kTakenIn;
}

void TellArchiveWaiting(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo) {
  const std::string name(kArchiveWaitingName);
  if (archive.waiting_linked) {
    notes.Say(memo, kArchiveWaitingLinkTopic, std::string(kArchiveWaitingLinkNote));
  }
  switch (archive.waiting) {
    case ArchiveWaiting::kTakenIn:
      if (archive.waiting_games == 0) return notes.End(name);
      notes.Say(
          memo, name,
          archive.waiting_games == 1
              ? "1 game that an earlier run could not write to ScoreArc.txt is back, from " + name
              : std::to_string(archive.waiting_games) +
                    " games that an earlier run could not write to ScoreArc.txt are back, "
                    "from " +
                    name);
      break;
    case ArchiveWaiting::kRefused:
      notes.Say(memo, name,
                name +
                    " is there but cannot be read: close the program that holds it, and its "
                    "games join the archive at the next start");
      break;
    case ArchiveWaiting::kUnknown:
    case ArchiveWaiting::kAbsent:
      notes.End(name);
      break;
  }
}

bool SaveArchive(const std::filesystem::path& folder, ScoreArchive& archive, TextBox& memo,
                 StandingNotes& notes) {
  bool ready = false;
  try {
    ready = archive.loaded && archive.file.ReadyToSave(folder, [&](std::string&& text) {
      archive.lines.AddAllNew(LinesOf(text, kMaxArchiveLineLength));
    });
  } catch (const ListError&) {
    // more lines than the list holds: the file is never cut to what fits
  }
  archive.file.Tell(notes, memo);
  if (!ready) {
    if (!archive.file.refused()) memo.Append(kArchiveNotSavedLine);
    return false;
  }
  FileReplacement file(PathForSaving(folder, kArchiveName));
  for (int i = 0; i < archive.lines.Count(); ++i) file.WriteLine(archive.lines.Get(i));
  file.Commit();
  archive.file.Saved(folder);
  RemoveWaitingFile(folder, archive);
  TellArchiveWaiting(archive, notes, memo);
  return true;
}

void RemoveDuplicateLines(ArchiveList& archive) {
  archive.DeleteExactRepeats();
}

std::string SummaryText(const std::array<int, kMarkedHouses>& counts, int total) {
  return "Atr " + std::to_string(counts[0]) + "  Har " + std::to_string(counts[1]) + " Ord " +
         std::to_string(counts[2]) + " Tot " + std::to_string(total);
}

std::string RefreshArchive(ScoreArchive& archive) {
  archive.lines.DeleteCaseRepeats();
  return SummaryText(archive.houses.counts(), archive.houses.games());
}

std::string WidestSummary() {
  constexpr int kMost = ArchiveList::kMaxCount;
  return SummaryText({kMost, kMost, kMost}, kMost);
}

}  // namespace varnholt
