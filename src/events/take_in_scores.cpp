/*
 * Brings the games of another folder's archive into this session. The click asks for a folder,
 * turns away the session's own folders, plans the take-in against the current lines and changes
 * nothing until the player confirms the preview. TakeIn then backs up, extends and saves the
 * archive, and lets ranks and journal follow. The same preview text serves as the question and,
 * when there is no new game, as the refusal.
 */
#include "events/take_in_scores.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "core/backups.h"
#include "core/file_set.h"
#include "events/error_guard.h"
#include "runtime/file_names.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr size_t kDayLength = 10;  // of an ISO 8601 date: "2026-12-18"

// "1 game", "2 games".
std::string Count(int count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// The game folder of the session, its copy in the VirtualStore or the folder of its files.
bool IsThisFolder(const fs::path& folder, const GameFolders& folders) {
  for (const fs::path* own : {&folders.game, &folders.copy, &folders.files}) {
    std::error_code error;
    // Compares what the paths lead to, not their spelling, so a link to an own folder is
    // recognised. The error_code form yields false instead of throwing when a path does not exist.
    if (!own->empty() && fs::equivalent(folder, *own, error)) return true;
  }
  return false;
}

// Why nothing is taken in from `folder`; nothing when the take-in may be asked for.
std::optional<std::string> Refusal(const fs::path& folder, const ScoresTakeIn& take_in) {
  const std::string shown = PathText(folder);
  if (!take_in.archive_found) {
    return shown + " holds no ScoreArc.txt: there are no scores to take in";
  }
  // One game too many refuses the whole take-in; a part of the games is not taken.
  if (take_in.beyond > 0) {
    return "Nothing taken in from " + shown + ": " + Count(take_in.beyond, "game", "games") +
           " would not fit in the archive, which holds " + std::to_string(ArchiveList::kMaxCount) +
           " lines at most";
  }
  if (take_in.new_games.empty()) return TakeInPreviewText(folder, take_in);
  return std::nullopt;
}

// The day's backup of this folder's files; one that cannot be made costs a line in the text box.
void KeepBackupBefore(const Session& session, TextBox& memo) {
  const fs::path backups = BackupsFolder();
  // The backup is a precaution, not a condition: its failure is reported and the take-in goes on.
  try {
    KeepBackup(session.folders.files, session.folders.game, backups,
               session.time.IsoDateTimeText().substr(0, kDayLength));
  } catch (const std::exception& error) {
    memo.Append("No backup kept in " + PathText(backups) + ": " + ErrorText(error));
  }
}

// The take-in itself, in the order that never loses a game: the archive first, saved at once.
void TakeIn(Session& session, TextBox& memo, const fs::path& folder, const ScoresTakeIn& take_in) {
  KeepBackupBefore(session, memo);
  // Added before the save below, which writes this list.
  session.archive.lines.AddAllNew({take_in.new_games.begin(), take_in.new_games.end()});
  const fs::path& files = session.folders.files;
  SaveArchive(files, session.archive, memo, session.data.Notes);
  if (RankGames(take_in.new_games, session.data.Ranks)) {
    // Set before the save, so that a save that throws leaves the ranks marked as unsaved.
    session.data.RanksUnsaved = true;
    SaveRanks(files, session.data, memo);
  }
  session.journal.Record(JournalRowsOf(take_in));
  // Keeps the new rows in their waiting file at once; the journal step requested by the window's
  // handler carries on from there.
  session.journal.Keep();
  std::string line = "Taken in from " + PathText(folder) + ": " +
                     Count(static_cast<int>(take_in.new_games.size()), "game", "games");
  if (take_in.dated > 0) line += ", " + std::to_string(take_in.dated) + " with their dates";
  memo.Append(line);
}

}  // namespace

fs::path FolderOfScores(const fs::path& chosen) {
  std::error_code error;
  // Picking the archive file means its folder. The directory test comes first, so a folder that
  // happens to bear the archive's name is taken as the folder itself.
  if (!fs::is_directory(chosen, error) && SameNameIgnoringCase(chosen.filename(), kArchiveName)) {
    return chosen.parent_path();
  }
  return chosen;
}

std::string TakeInPreviewText(const fs::path& folder, const ScoresTakeIn& take_in) {
  // With 3 new games, 12 known and 1 other line the text reads "3 games new to this archive, 12
  // already in it, 1 line that is not a game, left out"; counts of zero for other lines and dates
  // are not mentioned.
  std::string text = "From " + PathText(folder) + ": " +
                     Count(static_cast<int>(take_in.new_games.size()), "game", "games") +
                     " new to this archive, " + std::to_string(take_in.known) + " already in it";
  if (take_in.not_games > 0) {
    text += ", " + Count(take_in.not_games, "line that is not a game", "lines that are not games") +
            ", left out";
  }
  if (take_in.dated > 0) {
    text += ", " + std::to_string(take_in.dated) +
            " of the new games with the date they were first seen";
  }
  return text;
}

void TakeInScoresClick(Session& session, TextBox& memo, TakeInBoxes& boxes) {
  const auto chosen = boxes.ChooseScores();
  if (!chosen) return;
  const fs::path folder = FolderOfScores(*chosen);
  // Tested before planning, as the session's own games would merely all count as known and the
  // player would get a less clear answer.
  if (IsThisFolder(folder, session.folders)) {
    return boxes.TellNotTakenIn(PathText(folder) +
                                " is this game folder: its scores are in the archive already");
  }
  const ScoresTakeIn take_in = PlanScoresTakeIn(folder, session.archive.lines);
  if (const auto refusal = Refusal(folder, take_in)) return boxes.TellNotTakenIn(*refusal);
  if (boxes.ConfirmTakeIn(TakeInPreviewText(folder, take_in))) {
    TakeIn(session, memo, folder, take_in);
  }
}

}  // namespace varnholt
