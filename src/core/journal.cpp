#include "core/journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/journal_rows.h"
#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

constexpr int64_t kTailChunk = 4096;

// The length of the file up to the end of its last line: what follows it is a torn row.
int64_t EndOfLastLine(const File& file, int64_t size) {
  std::array<char, kTailChunk> chunk{};
  for (int64_t end = size; end > 0;) {
    const int64_t start = std::max<int64_t>(0, end - kTailChunk);
    const size_t got =
        file.ReadAt(std::as_writable_bytes(std::span(chunk).first(end - start)), start);
    const std::string_view text(chunk.data(), got);
    if (const size_t line_end = text.rfind('\n'); line_end != std::string_view::npos) {
      return start + static_cast<int64_t>(line_end) + 1;
    }
    end = start;
  }
  return 0;
}

// Writes `rows` after the journal's last whole line, or at `known_end`, where this program's
// last write ended, and flushes the file; returns the new length. What lies after that place,
// a torn row or part of a write that failed, is cut off first. A journal without a whole line
// gets its header first.
int64_t AppendRows(File& file, const std::string& rows, std::optional<int64_t> known_end) {
  const int64_t size = file.Stamp().size;
  const int64_t end = known_end && *known_end <= size ? *known_end : EndOfLastLine(file, size);
  if (end != size) file.Truncate(end);
  const std::string text = end == 0 ? std::string(kJournalStart) + rows : rows;
  file.WriteAt(std::as_bytes(std::span(text)), end);
  file.Sync();
  file.Close();
  return end + static_cast<int64_t>(text.size());
}

// Returns the journal's length.
int64_t CreateJournal(const std::filesystem::path& path, const std::string& rows) {
  FileReplacement file(path);
  file.Write(kJournalStart);
  file.Write(rows);
  file.Commit();
  return static_cast<int64_t>(kJournalStart.size() + rows.size());
}

uint64_t KeyHash(const GameRecord& game) {
  return std::hash<std::string>()(GameKey(game));
}

}  // namespace

void ScoreJournal::Record(const ArchiveList& archive, const std::vector<std::string>& added,
                          const std::string& first_seen) {
  std::vector<GameRecord> games;
  for (const std::string& line : added) {
    if (auto game = ReadGameRecord(line)) games.push_back(std::move(*game));
  }
  if (!games.empty() || !waiting_.empty()) Write(archive, games, first_seen);
}

void ScoreJournal::Write(const ArchiveList& archive, const std::vector<GameRecord>& games,
                         const std::string& first_seen) {
  const bool completing = !loaded_;
  Load();
  std::string fresh;  // queued first, so that the completion finds these games known
  for (const GameRecord& game : games) Queue(game, first_seen, fresh);
  for (int i = 0; completing && i < archive.Count(); ++i) {
    if (auto game = ReadGameRecord(archive.Get(i))) Queue(*game, {}, waiting_);
  }
  waiting_ += fresh;
  Flush();
}

void ScoreJournal::Load() {
  if (loaded_) return;
  const auto text = LoadTextFile(folder_, kJournalName).text;
  if (text) {
    keys_.reserve(static_cast<size_t>(std::ranges::count(*text, '\n')));
    ForEachJournalRow(*text, [this](JournalRow row) { keys_.insert(KeyHash(row.game)); });
  }
  loaded_ = true;
}

void ScoreJournal::Queue(const GameRecord& game, const std::string& first_seen, std::string& rows) {
  if (keys_.insert(KeyHash(game)).second) rows += FormatJournalRow({first_seen, game});
}

void ScoreJournal::Flush() {
  if (waiting_.empty()) return;
  const std::filesystem::path path = PathForSaving(folder_, kJournalName);
  if (IsReadOnly(path)) throw InOutError(IoFailure::kAccessDenied);
  File file = File::Open(path, FileAccess::kReadWrite);
  if (file.valid()) {
    written_end_ = AppendRows(file, waiting_, written_end_);
  } else if (FailureOfSystemError(file.error()) == IoFailure::kFileNotFound) {
    written_end_ = CreateJournal(path, waiting_);
  } else {
    throw InOutError::FromSystem(file.error());
  }
  waiting_.clear();
}

}  // namespace varnholt
