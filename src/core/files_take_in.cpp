#include "core/files_take_in.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/file_set.h"
#include "core/game_set.h"
#include "core/journal.h"
#include "core/journal_text.h"
#include "core/rank_table.h"
#include "core/score_archive.h"
#include "core/stats_page.h"
#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// A file that the take-in leaves out, its text no journal or its save failed: the error names it.
class LeftOut : public ProgramError {
 public:
  LeftOut() : ProgramError("left out") {}
};

// A text box whose lines no one reads: the loads' own lines are not the take-in's.
class UnreadText : public TextBox {
 public:
  void Append(std::string_view) override {}
  void Clear() override {}
};

bool Holds(const fs::path& folder, std::string_view name) {
  return FindFile(folder, name).has_value();
}

void Write(const fs::path& folder, std::string_view name, std::string_view text,
           FileLinks links = FileLinks::kFollow) {
  FileReplacement file(PathForSaving(folder, name), links);
  file.Write(text);
  file.Commit();
}

// The game folder's file into the copy when the copy lacks it; true when the copy lacked it.
bool CopyWhenLacking(const GameFolders& folders, std::string_view name,
                     FileLinks links = FileLinks::kFollow) {
  if (Holds(folders.files, name)) return false;
  if (const auto text = ReadTextIfThere(folders.game, name, links))
    Write(folders.files, name, *text, links);
  return true;
}

// Each rank's best and worst score of both files, as the program's loads take them in.
void TakeInRanks(const GameFolders& folders) {
  if (CopyWhenLacking(folders, kRankTableName) || !Holds(folders.game, kRankTableName)) return;
  UnreadText unread;
  StandingNotes notes;
  RankTable table;
  LoadRankTable(folders.files, table, unread);
  LoadRankTable(folders.game, table, unread);
  if (!SaveRankTable(folders.files, table, unread, notes)) throw LeftOut();
}

// The waiting lines of both files, each once.
void TakeInArchiveWaiting(const GameFolders& folders) {
  constexpr FileLinks kOwn = FileLinks::kRefuse;
  if (CopyWhenLacking(folders, kArchiveWaitingName, kOwn)) return;
  const auto added = ReadTextIfThere(folders.game, kArchiveWaitingName, kOwn);
  if (!added) return;
  const auto held = ReadTextIfThere(folders.files, kArchiveWaitingName, kOwn);
  if (!held) throw LeftOut();  // a link: kept as it is
  std::set<std::string_view> lines;
  std::string text;
  for (const std::string* file : {&*held, &*added}) {
    LineReader reader(*file);
    while (!reader.AtEnd()) {
      const std::string_view line = reader.NextLine();
      if (lines.insert(line).second) (text += line) += kLineEnd;
    }
  }
  Write(folders.files, kArchiveWaitingName, text, kOwn);
}

// The rows of a journal's text of games not in `games`, each once, into `rows`; false for a
// text that is no journal the program reads.
bool TakeInRows(const std::string& text, GameSet& games, std::vector<JournalRow>& rows) {
  return ReadJournalText(text, [&](const JournalRow& row) {
           if (games.Insert(GameHash(row.game))) rows.push_back(row);
         }) == JournalTextKind::kJournal;
}

// The journal when the copy lacks one; else its rows, and the waiting rows, join the copy's
// waiting rows, for the journal to append those of the games it lacks.
void TakeInJournal(const GameFolders& folders) {
  constexpr FileLinks kOwn = FileLinks::kRefuse;
  const bool journal_copied = CopyWhenLacking(folders, kJournalName);
  std::vector<std::string> added;
  if (!journal_copied) {
    if (auto rows = ReadTextIfThere(folders.game, kJournalName)) added.push_back(std::move(*rows));
  }
  if (auto rows = ReadTextIfThere(folders.game, kJournalWaitingName, kOwn))
    added.push_back(std::move(*rows));
  if (added.empty()) return;
  GameSet games;
  std::vector<JournalRow> rows;
  const auto held = ReadTextIfThere(folders.files, kJournalWaitingName, kOwn);
  if (held && !TakeInRows(*held, games, rows)) throw LeftOut();
  const size_t held_rows = rows.size();
  if (const auto journal =
          journal_copied ? std::nullopt : ReadTextIfThere(folders.files, kJournalName)) {
    std::vector<JournalRow> known;  // rows the copy's journal has: none needs to wait
    TakeInRows(*journal, games, known);
  }
  for (const std::string& text : added) {
    if (!TakeInRows(text, games, rows)) throw LeftOut();
  }
  if (rows.size() == held_rows) return;
  std::string text(kJournalStart);
  for (const JournalRow& row : rows) text += FormatJournalRow(row);
  Write(folders.files, kJournalWaitingName, text, kOwn);
}

}  // namespace

void TakeInGameFolderFiles(const GameFolders& folders) {
  if (!folders.FilesInCopy() || Holds(folders.files, kArchiveName)) return;
  const std::vector<std::pair<std::string_view, std::function<void()>>> steps = {
      {kRankTableName, [&] { TakeInRanks(folders); }},
      {kArchiveWaitingName, [&] { TakeInArchiveWaiting(folders); }},
      {kJournalName, [&] { TakeInJournal(folders); }},
      {kMissionReportName, [&] { CopyWhenLacking(folders, kMissionReportName); }},
      {kStatsPageName, [&] { CopyWhenLacking(folders, kStatsPageName); }},
      {kArchiveName, [&] { CopyWhenLacking(folders, kArchiveName); }},
  };
  std::string left_out;
  for (const auto& [name, step] : steps) {
    try {
      step();
    } catch (const ProgramError&) {
      left_out += (left_out.empty() ? "" : ", ") + std::string(name);
    }
  }
  if (!left_out.empty()) throw ProgramError(std::string(kNotTakenIn) + left_out);
}

}  // namespace varnholt
