#include "core/journal.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using Kind = JournalProblem::Kind;

constexpr size_t kTailBytes = 64;
constexpr int64_t kShortestRow = 32;  // of the rows the program writes, with or without a date

JournalProblem ProblemOf(Kind kind, const InOutError& error) {
  return {kind, error.what(), std::nullopt, error.failure()};
}

JournalProblem ProblemOf(const InOutError& error) {
  return ProblemOf(error.failure() == IoFailure::kAccessDenied ? Kind::kRefused : Kind::kFailed,
                   error);
}

JournalProblem ProblemOfSystem(Kind kind, int system_error) {
  return ProblemOf(kind, InOutError::FromSystem(system_error));
}

// Why the journal did not open; nothing when no file is there.
std::optional<JournalProblem> ProblemOfOpen(const File& file, const fs::path& path) {
  std::error_code error;
  if (!file.missing()) return ProblemOfSystem(Kind::kRefused, file.error());
  if (fs::exists(path, error)) return JournalProblem{Kind::kNotAFile};
  return std::nullopt;
}

std::optional<FileStamp> StampOf(const fs::path& path) {
  const File file = File::Open(path, FileAccess::kRead);
  return file.valid() ? std::optional(file.Stamp()) : std::nullopt;
}

std::string BytesAt(const File& file, int64_t offset, size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(file.ReadAt(std::as_writable_bytes(std::span(bytes)), offset));
  return bytes;
}

// What keeps a text of the kind from being read as a journal, if anything.
std::optional<JournalProblem> ProblemOfText(JournalTextKind kind, std::optional<FileStamp> stamp) {
  switch (kind) {
    case JournalTextKind::kJournal:
      break;
    case JournalTextKind::kUtf16:
      return JournalProblem{Kind::kNotUtf8, " (it is UTF-16)", stamp};
    case JournalTextKind::kNotUtf8:
      return JournalProblem{Kind::kNotUtf8, {}, stamp};
    case JournalTextKind::kNoHeader:
      return JournalProblem{Kind::kNoHeader, {}, stamp};
  }
  return std::nullopt;
}

// A problem in the text box's words: what the file is, and what to do.
struct ProblemWords {
  std::string what;
  std::string todo;
};

ProblemWords WordsOf(const JournalProblem& problem) {
  switch (problem.kind) {
    case Kind::kRefused:
      return {"in use or read-only (" + problem.detail + ")", "close it elsewhere"};
    case Kind::kNotAFile:
      return {"is not a file", "move that away"};
    case Kind::kNotUtf8:
      return {"is not UTF-8" + problem.detail, "save it as CSV UTF-8"};
    case Kind::kNoHeader:
      return {"lacks its header line", "put the header back"};
    case Kind::kTooLarge:
      return {"is over " + std::to_string(kLargestJournal >> 20) + " MB",
              "rename it to start anew"};
    case Kind::kOutOfMemory:
      return {"too large for the memory", "rename it to start anew"};
    case Kind::kFailed:
      return {"cannot be read or written (" + problem.detail + ")",
              problem.failure == IoFailure::kDiskFull ? "make room on the disk" : "check the disk"};
  }
  return {};
}

std::string RowsWait(size_t count) {
  if (count == 0) return "no row waits";
  if (count == 1) return "1 row waits";
  return std::to_string(count) + " rows wait";
}

}  // namespace

void ScoreJournal::Record(const std::vector<std::string>& added, const std::string& first_seen) {
  std::vector<JournalRow> rows;
  for (const std::string& line : added) {
    if (auto game = ReadGameRecord(line)) rows.push_back({first_seen, std::move(*game)});
  }
  Record(std::move(rows));
}

void ScoreJournal::Record(std::vector<JournalRow> rows) {
  Guarded([&] {
    for (JournalRow& row : rows) Queue(std::move(row));
    Retry();
    if (phase_ == Phase::kRead) Append(SIZE_MAX);
  });
}

bool ScoreJournal::Step(const ArchiveList& archive) {
  Guarded([&] {
    if (phase_ != Phase::kRead) {
      ReadStep();
    } else if (!completed_) {
      Complete(archive);
    } else if (!waiting_file_current_) {
      SaveWaitingFile();  // a step of its own: each step syncs the disk once at most
    } else {
      Append(kJournalStepBytes);
    }
  });
  return HasWork();
}

bool ScoreJournal::HasWork() const {
  if (problem_) return false;
  return phase_ != Phase::kRead || !completed_ || !waiting_.empty();
}

void ScoreJournal::ReadShortRest() {
  Guarded([&] {
    if (phase_ == Phase::kUnread && !problem_) StartReading();
    if (reading_size_ - read_to_ > int64_t{kJournalStepBytes}) return;
    while (!problem_ && phase_ == Phase::kReading) ReadStep();
  });
}

std::optional<JournalFigures> ScoreJournal::Figures() const {
  if (phase_ != Phase::kRead || !reader_) return std::nullopt;
  try {
    const File file = File::Open(PathForSaving(folder_, kJournalName), FileAccess::kRead);
    const bool as_known = file.valid() ? file.Stamp().size == read_to_ && Unchanged(file, read_to_)
                                       : file.missing() && read_to_ == 0;
    if (!as_known) return std::nullopt;
  } catch (const InOutError&) {
    return std::nullopt;
  }
  JournalFigures figures = figures_;
  if (auto row = reader_->UnendedRow()) figures.Add(*row);  // a torn row, as a reading takes it
  return figures;
}

bool ScoreJournal::Holds(std::string_view line) const {
  const auto game = ReadGameRecord(line);
  return game && phase_ == Phase::kRead && keys_.Contains(GameHash(*game));
}

void ScoreJournal::Keep() {
  Guarded([&] {
    LoadWaitingFile();
    Retry();
    if (phase_ == Phase::kRead) Append(SIZE_MAX);
  });
  SaveWaitingFile();
}

void ScoreJournal::Close() {
  Guarded([&] {
    LoadWaitingFile();
    Retry();
    ReadWhole();
  });
  Keep();
}

std::optional<std::string> ScoreJournal::Note() const {
  if (!problem_) return std::nullopt;
  const ProblemWords words = WordsOf(*problem_);
  return std::string(kJournalName) + " " + words.what + ": " + RowsWait(waiting_.size()) + "; " +
         words.todo;
}

std::optional<std::string> ScoreJournal::WaitingNote() const {
  if (!waiting_problem_) return std::nullopt;
  const ProblemWords words = WordsOf(*waiting_problem_);
  return std::string(kJournalWaitingName) + " " + words.what + ": kept as it is; " + words.todo;
}

// Every failure becomes the journal's problem: the rows wait, and the program goes on.
template <typename Work>
void ScoreJournal::Guarded(Work work) {
  try {
    work();
  } catch (const InOutError& error) {
    Fail(ProblemOf(error));
  } catch (const std::bad_alloc&) {
    Fail({Kind::kOutOfMemory});
  }
}

// A journal that failed is tried again: at once after a failure of the system, and after a
// verdict on its text once the file changed.
void ScoreJournal::Retry() {
  if (!problem_) return;
  if (problem_->stamp && StampOf(PathForSaving(folder_, kJournalName)) == problem_->stamp) return;
  problem_.reset();
}

// A step of the journal's reading: its start, the memory for its games, or its next piece.
void ScoreJournal::ReadStep() {
  if (phase_ == Phase::kUnread) {
    StartReading();
  } else if (!keys_.TakePages(kJournalStepMemory)) {
    ReadPiece(File::Open(PathForSaving(folder_, kJournalName), FileAccess::kRead));
  }
}

// The journal's reading in one go, until it is read or fails. A journal that others keep
// replacing meanwhile is left unread after a few starts.
void ScoreJournal::ReadWhole() {
  constexpr int kMostStarts = 3;
  int starts = 0;
  while (!problem_ && phase_ != Phase::kRead) {
    if (phase_ == Phase::kUnread && ++starts > kMostStarts) return;
    ReadStep();
  }
}

void ScoreJournal::StartReading() {
  LoadWaitingFile();
  reader_.emplace([this](const JournalRow& row) {
    keys_.Insert(GameHash(row.game));
    dates_.Add(GameHash(row.game), row.first_seen);
    figures_.Add(row);
  });
  keys_.Clear();
  figures_ = JournalFigures();
  waiting_keys_.Clear();
  for (const JournalRow& row : waiting_) waiting_keys_.Insert(GameHash(row.game));
  read_to_ = 0;
  reading_size_ = 0;
  tail_.clear();
  completed_ = false;
  completed_through_.reset();
  const fs::path path = PathForSaving(folder_, kJournalName);
  const File file = File::Open(path, FileAccess::kRead);
  if (!file.valid()) {
    if (auto problem = ProblemOfOpen(file, path)) return Fail(*problem);
    phase_ = Phase::kRead;  // no journal yet: the first rows start one
    return;
  }
  const FileStamp stamp = file.Stamp();
  if (stamp.size > kLargestJournal) return Fail({Kind::kTooLarge, {}, stamp});
  reading_size_ = stamp.size;
  keys_.Reserve(static_cast<size_t>(stamp.size / kShortestRow));
  phase_ = Phase::kReading;  // the next steps read it, a piece each
}

// Reads the journal's next piece, from where the reading stands; at its end the journal is read.
void ScoreJournal::ReadPiece(const File& file) {
  if (!file.valid()) {
    return Fail(ProblemOfOpen(file, PathForSaving(folder_, kJournalName))
                    .value_or(ProblemOfSystem(Kind::kFailed, file.error())));
  }
  if (!Unchanged(file, file.Stamp().size)) {
    phase_ = Phase::kUnread;  // replaced meanwhile: read again from its start
    return;
  }
  const std::string piece = BytesAt(file, read_to_, kJournalStepBytes);
  Take(piece);
  if (piece.size() < kJournalStepBytes) reader_->Finish(TornByUs());
  if (auto problem = ProblemOfText(reader_->kind(), file.Stamp())) return Fail(*problem);
  if (piece.size() < kJournalStepBytes) {
    phase_ = Phase::kRead;
    DropKnown();
  }
}

// The file is as the program last read or wrote it, or longer.
bool ScoreJournal::Unchanged(const File& file, int64_t size) const {
  return size >= read_to_ &&
         BytesAt(file, read_to_ - static_cast<int64_t>(tail_.size()), tail_.size()) == tail_;
}

// The archive's games that the journal lacks wait, without a date; not while a waiting file
// that may hold their dates cannot be read.
// Looks up the archive's games in the journal, kJournalStepGames of them a step, in the list's
// order; a game the journal lacks waits as a row with an empty first_seen.
void ScoreJournal::Complete(const ArchiveList& archive) {
  if (waiting_problem_) {
    completed_ = true;
    return;
  }
  const int first = completed_through_ ? archive.FirstAfter(*completed_through_) : 0;
  const int end = std::min(archive.Count(), first + kJournalStepGames);
  for (int i = first; i < end; ++i) {
    if (auto game = ReadGameRecord(archive.Get(i))) Queue({{}, std::move(*game)});
  }
  completed_ = end == archive.Count();
  completed_through_.reset();
  if (!completed_) completed_through_ = std::string(archive.Get(end - 1));
}

// Appends the rows that wait, up to about `most_bytes` of them, once the file is known whole:
// what another program added since it was last read is read first. A file that is not there is
// made, in one step.
void ScoreJournal::Append(size_t most_bytes) {
  if (waiting_.empty()) return;
  const fs::path path = PathForSaving(folder_, kJournalName);
  std::error_code error;
  const bool there = fs::exists(path, error);  // a link to nothing is saved through, as a file
  if (there && IsReadOnly(path)) {
    return Fail(ProblemOf(Kind::kRefused, InOutError(IoFailure::kAccessDenied)));
  }
  File file = there ? File::Open(path, FileAccess::kReadWrite) : File();
  if (there && !file.valid()) return Fail(ProblemOfOpen(file, path).value());
  const int64_t size = there ? file.Stamp().size : 0;
  if (size != read_to_) {
    if (!Unchanged(file, size)) phase_ = Phase::kUnread;
    if (phase_ == Phase::kRead) phase_ = Phase::kReading;  // read what was added first
    if (phase_ == Phase::kReading && size - read_to_ <= int64_t{kJournalStepBytes}) ReadPiece(file);
    if (phase_ != Phase::kRead || problem_ || waiting_.empty()) return;
  }
  // First: a write that a kill cuts short is known for one at the next start.
  if (!waiting_file_current_) SaveWaitingFile();
  std::string text = LeadIn(size);
  size_t rows = 0;
  for (; rows < waiting_.size() && text.size() < most_bytes; ++rows) {
    text += FormatJournalRow(waiting_[rows], reader_->dialect());
  }
  if (!WriteRows(path, file, size, text)) return;
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(rows));
  problem_.reset();
  if (waiting_.empty()) SaveWaitingFile();
}

// What goes before the rows: the byte-order mark and the header in a journal without lines;
// after a last line without its line end, what ends it so that no torn row reads as a row.
std::string ScoreJournal::LeadIn(int64_t size) {
  if (reader_->blank()) {
    return std::string(kJournalStart.substr(size == 0 ? 0 : kByteOrderMark.size()));
  }
  return reader_->EndLine();
}

// The text after the journal's last line end is the start of a waiting row: a write of the
// program was cut short there, by a kill or a crash, before the row's line end.
bool ScoreJournal::TornByUs() {
  const std::string_view unended = reader_->unended_line();
  if (unended.empty()) return false;
  return std::ranges::any_of(waiting_, [&](const JournalRow& row) {
    const std::string line = FormatJournalRow(row, reader_->dialect());
    return line.size() - reader_->dialect().line_end.size() > unended.size() &&
           line.starts_with(unended);
  });
}

// Writes the text at the journal's end, flushed to the disk, or makes the journal of it when
// `file` is not open; false when the write failed.
bool ScoreJournal::WriteRows(const fs::path& path, File& file, int64_t size,
                             const std::string& text) {
  if (!file.valid()) {
    FileReplacement made(path);
    made.Write(text);
    made.Commit();
  } else {
    try {
      file.WriteAt(std::as_bytes(std::span(text)), size);
      file.Sync();
    } catch (const InOutError& error) {
      problem_ = ProblemOf(error);
      TakeReached(file, size);
      return false;
    }
    file.Close();
  }
  Take(text);
  return true;
}

// Bytes that the journal holds from where the reading stands: their rows are the journal's.
void ScoreJournal::Take(std::string_view bytes) {
  reader_->Feed(bytes);
  read_to_ += static_cast<int64_t>(bytes.size());
  tail_ += bytes;
  if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
}

// After a write that failed: the rows that reached the file whole count as written; a row cut
// short stays unended, to be cut off at the next append.
void ScoreJournal::TakeReached(const File& file, int64_t start) {
  try {
    const int64_t size = file.Stamp().size;
    if (size <= start) return;
    Take(BytesAt(file, start, static_cast<size_t>(size - start)));
    DropKnown();
  } catch (const InOutError&) {
    Forget();  // what the file holds is not known: it is read again first
  }
}

// A row waits unless the journal or the rows that wait hold its game already.
void ScoreJournal::Queue(JournalRow row) {
  const uint64_t key = GameHash(row.game);
  dates_.Add(key, row.first_seen);
  if (keys_.Contains(key) || !waiting_keys_.Insert(key)) return;
  waiting_.push_back(std::move(row));
  waiting_file_current_ = false;
}

// The rows whose games the journal turned out to hold wait no more.
void ScoreJournal::DropKnown() {
  std::erase_if(waiting_,
                [this](const JournalRow& row) { return keys_.Contains(GameHash(row.game)); });
  if (waiting_.empty()) SaveWaitingFile();
}

void ScoreJournal::LoadWaitingFile() {
  if (waiting_file_ != WaitingFile::kUnknown) return;
  waiting_file_ = WaitingFile::kRefused;  // until it is read whole it is never written over
  const LoadedText loaded = LoadTextFile(folder_, kJournalWaitingName, FileLinks::kRefuse);
  waiting_file_linked_ = loaded.link;
  if (loaded.text) {
    // The rows before what cannot be read wait too; the file stays until it can be read whole.
    const JournalTextKind kind =
        ReadJournalText(*loaded.text, [this](const JournalRow& row) { Queue(row); });
    waiting_problem_ = ProblemOfText(kind, loaded.stamp);
    if (!waiting_problem_) waiting_file_ = WaitingFile::kPresent;
  } else if (loaded.missing || loaded.link) {  // a link is replaced, never followed
    waiting_file_ = WaitingFile::kAbsent;
  } else {
    waiting_problem_ = ProblemOfSystem(Kind::kRefused, loaded.error);
  }
}

// The rows that wait, in the waiting file; none, and the file goes. A failure leaves them in
// memory alone: the journal's note still counts them.
void ScoreJournal::SaveWaitingFile() {
  waiting_file_current_ = true;
  if (waiting_file_ == WaitingFile::kRefused || waiting_file_ == WaitingFile::kUnknown) return;
  const fs::path path = PathForSaving(folder_, kJournalWaitingName);
  try {
    if (waiting_.empty()) {
      std::error_code ignored;
      if (waiting_file_ == WaitingFile::kPresent) fs::remove(path, ignored);
      waiting_file_ = WaitingFile::kAbsent;
      return;
    }
    FileReplacement file(path, FileLinks::kRefuse);
    file.Write(kJournalStart);
    for (const JournalRow& row : waiting_) file.Write(FormatJournalRow(row));
    file.Commit();
    waiting_file_ = WaitingFile::kPresent;
  } catch (const InOutError&) {
  }
}

// A failure while the journal is read, and any failure after which what it holds is not
// known, leaves it unread: it is read again from its start before any row is appended.
void ScoreJournal::Fail(JournalProblem problem) {
  problem_ = std::move(problem);
  if (phase_ == Phase::kRead && problem_->kind != Kind::kFailed &&
      problem_->kind != Kind::kOutOfMemory) {
    return;
  }
  Forget();
}

void ScoreJournal::Forget() {
  phase_ = Phase::kUnread;
  keys_.Clear();
  reader_.reset();
}

void TellJournal(const ScoreJournal& journal, StandingNotes& notes, TextBox& memo) {
  const auto tell = [&](std::string_view topic, std::optional<std::string> note) {
    if (note) {
      notes.Say(memo, topic, std::move(*note));
    } else {
      notes.End(topic);
    }
  };
  tell(kJournalTopic, journal.Note());
  tell(kWaitingTopic, journal.WaitingNote());
  if (journal.WaitingFileLinked()) {
    notes.Say(memo, kWaitingLinkTopic, std::string(kWaitingLinkNote));
  }
}

}  // namespace varnholt
