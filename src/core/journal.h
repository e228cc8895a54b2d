// The game journal "ScoreJournal.csv": every game the archive has held, once, with the date and
// time the program first saw it. The scores never depend on it: a game is safe once it is in
// "ScoreArc.txt", and nothing the journal meets stops a read, the erase or the close.
//
// The program only ever appends to the journal; it never shortens or rewrites it. It knows
// which games the journal holds only once it has read it whole, which it does in steps of at
// most kJournalStepBytes between other events. Until then, and while the journal cannot be
// written, new rows wait: in memory, and before an append, an erase or the close in the waiting
// file too, until a later step, read, the close or a later run can append them, each with its
// own first_seen. No game gets two rows, and a row that a kill or a full disk cut short stays,
// ended so that it reads as no row. A waiting file that cannot be read is kept as it is, and
// the archive's games wait for it: it may hold their dates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_set.h"
#include "core/game_dates.h"
#include "core/game_set.h"
#include "core/journal_text.h"
#include "core/score_archive.h"
#include "core/standing_notes.h"
#include "core/stats_figures.h"
#include "runtime/file.h"
#include "runtime/io_error.h"

namespace varnholt {

// Rows wait while the journal cannot take them in kJournalWaitingName: a journal of the
// program's own dialect.
inline constexpr size_t kJournalStepBytes = 512 * 1024;
// The archive's games that a step looks up in the journal at most, about 6 ms of work: the first
// start on a full archive makes its rows in steps, as the journal's reading is.
inline constexpr int kJournalStepGames = 4096;
// The memory a step takes from the system at most for the table of the journal's games.
inline constexpr size_t kJournalStepMemory = 4 * 1024 * 1024;
// A larger journal is not read: it would hold more rows than a player makes in a lifetime.
inline constexpr int64_t kLargestJournal = int64_t{256} << 20;
inline constexpr std::string_view kJournalTopic = "journal";
inline constexpr std::string_view kWaitingTopic = "journal waiting";
// The text box's line when a link stands at the waiting file's name.
inline constexpr std::string_view kWaitingLinkTopic = "waiting file link";
inline constexpr std::string_view kWaitingLinkNote =
    "ScoreJournalWaiting.csv is a link: Varnholt left the file it points to as it was and keeps "
    "the rows that wait in a file of its own in the link's place";

// What keeps rows from the journal.
struct JournalProblem {
  enum class Kind {
    kRefused,      // it does not open: in use, read-only, no access
    kNotAFile,     // a folder, a pipe or a device in its place
    kNotUtf8,      // UTF-16, or another code page
    kNoHeader,     // its first line names no journal's columns
    kTooLarge,     // larger than kLargestJournal
    kOutOfMemory,  // its games do not fit in the memory
    kFailed,       // a read or a write failed once it was open
  };
  Kind kind;
  std::string detail;  // the system's text of a failure
  // For a verdict on the file's text: the file as it was then. It is read again once it changed.
  std::optional<FileStamp> stamp;
  std::optional<IoFailure> failure;  // the runtime's name of the failure in `detail`, if any
};

class ScoreJournal {
 public:
  explicit ScoreJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ScoreJournal(const ScoreJournal&) = delete;
  ScoreJournal& operator=(const ScoreJournal&) = delete;

  // A read's games: the lines it added to the archive, stamped `first_seen`. They wait with the
  // other rows, which are appended at once if the journal was read whole and can be written. A
  // journal that could not be read or written is tried again.
  void Record(const std::vector<std::string>& added, const std::string& first_seen);
  // The same for rows of their own dates: games taken in from another folder.
  void Record(std::vector<JournalRow> rows);

  // One step of the work that is due: a piece of the journal read; once it is read whole, a row
  // with an empty first_seen for each of the archive's games it lacks; then the rows that wait
  // appended, a piece at a time. True while more work is due.
  bool Step(const ArchiveList& archive);
  bool HasWork() const;
  // The journal is being read, or is due to be, by the steps.
  bool Reading() const { return !problem_ && phase_ != Phase::kRead; }
  // Reads what is left of the journal at once when that is a step's piece at most, as the
  // statistics page needs it read whole; a longer rest is left to the steps.
  void ReadShortRest();
  // The figures of the statistics page that the journal's rows give, gathered as they were read
  // or written: what a reading of the whole file would gather now. Nothing until the journal is
  // read whole, and while the file is not as the program last read or wrote it.
  std::optional<JournalFigures> Figures() const;

  // Before an erase: the rows that wait are appended if the journal can take them, and those
  // that still wait are kept in the waiting file, which goes once none waits.
  void Keep();
  // At the close: the same, once the journal is read whole if it was not and can be read now,
  // so that a journal freed during the run takes the rows that wait in this run.
  void Close();

  // The text box's line while something keeps rows from the journal: what, how many games
  // wait, and what to do.
  std::optional<std::string> Note() const;
  // The text box's line while the waiting file is there but cannot be read: what, and what to
  // do. It is kept as it is.
  std::optional<std::string> WaitingNote() const;
  size_t Waiting() const { return waiting_.size(); }
  // The days the games of the rows read, recorded and waiting were first seen.
  const GameDates& Dates() const { return dates_; }
  // The journal on the disk holds a row of the game of the archive line, as far as the run knows
  // it: read whole, or written by the run.
  bool Holds(std::string_view line) const;
  // A link stood at the waiting file's name: the file it points to was neither read nor written.
  bool WaitingFileLinked() const { return waiting_file_linked_; }

 private:
  enum class Phase { kUnread, kReading, kRead };
  enum class WaitingFile { kUnknown, kAbsent, kPresent, kRefused };

  template <typename Work>
  void Guarded(Work work);
  void Retry();
  void ReadStep();
  void ReadWhole();
  void StartReading();
  void ReadPiece(const File& file);
  bool Unchanged(const File& file, int64_t size) const;
  void Complete(const ArchiveList& archive);
  void Append(size_t most_bytes);
  std::string LeadIn(int64_t size);
  bool TornByUs();
  bool WriteRows(const std::filesystem::path& path, File& file, int64_t size,
                 const std::string& text);
  void Take(std::string_view bytes);
  void TakeReached(const File& file, int64_t start);
  void Queue(JournalRow row);
  void DropKnown();
  void LoadWaitingFile();
  void SaveWaitingFile();
  void Fail(JournalProblem problem);
  void Forget();

  std::filesystem::path folder_;
  Phase phase_ = Phase::kUnread;
  std::optional<JournalProblem> problem_;
  std::optional<JournalReader> reader_;
  GameSet keys_;              // the games of the journal's rows
  GameDates dates_;
  JournalFigures figures_;    // the statistics page's figures of the journal's rows
  int64_t reading_size_ = 0;  // the journal's size when its reading started
  int64_t read_to_ = 0;       // the bytes of the journal read or written, from its start
  std::string tail_;          // its last bytes, to tell the file unchanged since
  bool completed_ = false;    // the archive's games were looked up once it was read
  // While they are looked up, a step's share at a time: the last game looked up, by which the
  // next step finds its place in the list however the list changed meanwhile.
  std::optional<std::string> completed_through_;
  std::vector<JournalRow> waiting_;
  GameSet waiting_keys_;  // the games of the waiting rows, or rows the journal took since
  WaitingFile waiting_file_ = WaitingFile::kUnknown;
  std::optional<JournalProblem> waiting_problem_;  // why the waiting file is refused
  bool waiting_file_current_ = true;  // it was saved, or tried, since a row last joined
  bool waiting_file_linked_ = false;
};

// States the journal's notes in the text box while they hold, and ends each once it is over;
// and says that a link stood at the waiting file's name.
void TellJournal(const ScoreJournal& journal, StandingNotes& notes, TextBox& memo);

}  // namespace varnholt
