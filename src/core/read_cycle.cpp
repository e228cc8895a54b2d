/*
 * Carries one read of the game's scores from disk into the program's data. FillHsBuffer picks the
 * folder and loads the image; ReadHighScores then decodes it slot by slot and feeds each slot to
 * the rank table, the text box and the archive. Lines new to the archive are gathered on the way
 * and go to the journal after the loop. Loading comes first, so a file that is absent or not yet
 * quiet ends the read before any score is taken in.
 */
#include "core/read_cycle.h"

#include <string>
#include <vector>

#include "core/full_archive.h"
#include "core/hs_file.h"
#include "core/rank_table.h"
#include "core/virtual_store.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

constexpr std::string_view kColumnHeader = "score level house          rank            player";
constexpr std::string_view kVirtualCopyTopic = "hs.dat";
constexpr std::string_view kFilesFolderTopic = "files folder";

// The folder whose "hs.dat" the game writes; the text box says when it is the VirtualStore's.
std::filesystem::path ChooseHsFolder(const ReadContext& context) {
  const std::filesystem::path folder = HsFolder(context.folder, context.virtual_copy);
  if (folder == context.folder) {
    context.data.Notes.End(kVirtualCopyTopic);
  } else {
    context.data.Notes.Say(
        context.memo, kVirtualCopyTopic,
        "Reads and erases the game's hs.dat in the VirtualStore: " + PathText(folder / "hs.dat"));
  }
  if (context.Files() != context.folder) {
    context.data.Notes.Say(context.memo, kFilesFolderTopic,
                           std::string(kFilesInCopyNote) + PathText(context.Files()));
  }
  return folder;
}

// Fills HsBuffer from "hs.dat": kCompleted when it did, else why not.
ReadResult FillHsBuffer(const ReadContext& context) {
  const std::filesystem::path folder = ChooseHsFolder(context);
  File file = OpenHsFile(folder);
  if (!file.valid()) return ReadResult::kNotFound;
  // Dropped before the buffer is overwritten: if the read throws or the file is not quiet, the
  // buffer does not pass for a complete one.
  context.data.HsBufferComplete = false;
  context.data.HsFolder = folder;
  const bool quiet =
      ReadHsImage(file, context.data.HsBuffer, context.data.HsQuiet) <= std::chrono::nanoseconds(0);
  file.Close();
  return quiet ? ReadResult::kCompleted : ReadResult::kNotQuiet;
}

}  // namespace

ReadResult ReadHighScores(const ReadContext& context) {
  ProgramData& data = context.data;
  if (const ReadResult filled = FillHsBuffer(context); filled != ReadResult::kCompleted) {
    if (filled == ReadResult::kNotFound) context.memo.Append(kHsNotFoundLine);
    return filled;
  }
  const LocalTime now = context.time.now();  // the one instant of the read's texts
  // Cleared only now that the image is loaded, so a failed load leaves the text of the last read
  // in place.
  context.memo.Clear();
  context.memo.Append("File Read hs.dat " + context.time.TimeText(now));
  context.memo.Append(kColumnHeader);
  data.ScoresChanged = false;
  std::vector<std::string> added;  // the lines the archive did not hold
  for (int k = 0; k < kSlotCount; ++k) {
    const Slot slot = DecodeSlot(data.HsBuffer, k);
    // ScoresChanged speaks of this read alone and is reset before the loop. RanksUnsaved is only
    // set here, so an earlier unsaved change outlasts a read that changes nothing.
    if (UpdateRankTable(data.Ranks, slot)) data.ScoresChanged = data.RanksUnsaved = true;
    context.memo.Append(BuildDisplayLine(slot));
    std::string line = BuildArchiveLine(slot);
    // A line that found the archive full is collected too, as the journal is then its only keeper.
    if (AddReadLine(context.archive, line) != LineAdded::kHeld) added.push_back(std::move(line));
  }
  context.memo.Append(kColumnHeader);
  if (data.ScoresChanged) {
    data.LastDataUpdate = context.time.DateTimeText(now).substr(0, kMaxLastDataUpdateLength);
  }
  ListRankTable(data.Ranks, context.memo);
  // The Clear above wiped the lines of the lasting conditions, so they are written again.
  data.Notes.Restate(context.memo);
  TellFullArchive(context.archive, data.Notes, context.memo);
  context.journal.Record(added, TimeSource::IsoDateTimeText(now));
  TellJournal(context.journal, data.Notes, context.memo);
  // Set last: an error raised in any step above leaves the buffer marked incomplete.
  data.HsBufferComplete = true;
  return ReadResult::kCompleted;
}

void AppendStatusLines(const ReadContext& context, int32_t timed_reads) {
  context.memo.Append("Last Data Update " + context.data.LastDataUpdate);
  context.memo.Append("Number of timed reads " + std::to_string(timed_reads));
}

}  // namespace varnholt
