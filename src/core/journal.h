// The game journal "ScoreJournal.csv": every game the archive has held, once, with the date and
// time the program first saw it. Rows are only ever appended; a game that leaves the archive
// keeps its row. The journal is read when it is first needed, not at start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/game_record.h"
#include "core/score_archive.h"

namespace varnholt {

class ScoreJournal {
 public:
  explicit ScoreJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // A read's part: rows stamped `first_seen` for the games among `added`, the lines that the
  // read added to the archive, that the journal lacks. A read that added no game writes
  // nothing but the rows that a failed write left waiting. Otherwise as Complete.
  void Record(const ArchiveList& archive, const std::vector<std::string>& added,
              const std::string& first_seen);

  // Rows with an empty first_seen for the games of the archive that the journal lacks, which
  // only the first call can find: the journal is read then, and from then on every read adds
  // its games. All rows go to the end of the file in one write, flushed to the disk. A failure
  // raises InOutError; the rows that were not written wait for the next call.
  void Complete(const ArchiveList& archive) { Write(archive, {}, {}); }

 private:
  void Write(const ArchiveList& archive, const std::vector<GameRecord>& games,
             const std::string& first_seen);
  void Load();
  // Adds the game's row to `rows` unless the journal knows the game; the game is then known.
  void Queue(const GameRecord& game, const std::string& first_seen, std::string& rows);
  void Flush();

  std::filesystem::path folder_;
  bool loaded_ = false;  // the file was read, and the archive's games queued
  // The hash of the GameKey of every row, written or waiting: a number a game rather than its
  // text; two of a full archive's and journal's games share one about once in 10^10 cases.
  std::unordered_set<uint64_t> keys_;
  std::string waiting_;  // rows not yet written
  // Where this program's last write ended: rows of a failed write after it may look whole.
  std::optional<int64_t> written_end_;
};

}  // namespace varnholt
