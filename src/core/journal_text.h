// A journal's text read in pieces, as the program reads a large one between other work: its
// encoding and header checked, its lines cut at CR LF, LF or CR alone outside quotes, as
// RFC 4180 and spreadsheets read CSV, its rows handed out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal_rows.h"
#include "runtime/utf8.h"

namespace varnholt {

// What a journal's text is, as far as it was read.
enum class JournalTextKind {
  kJournal,   // UTF-8, with a header the program knows, or with nothing yet
  kUtf16,     // starts with a UTF-16 byte-order mark
  kNotUtf8,   // holds bytes that are not UTF-8, as another code page would
  kNoHeader,  // its first line names no journal's columns, or is too long to be a header
};

class JournalReader {
 public:
  using OnRow = std::function<void(const JournalRow&)>;

  explicit JournalReader(OnRow on_row) : on_row_(std::move(on_row)) {}

  // The next bytes of the text. Nothing more is read once it is no journal.
  void Feed(std::string_view bytes);
  // The text ends: a last line without its line end counts as a line, unless it is `torn`, ends
  // in a character cut short or inside quotes: a write that was cut short left it.
  void Finish(bool torn = false);

  JournalTextKind kind() const { return kind_; }
  // The header's dialect, with the line end of the text's first line end; the new journal's
  // before either is read.
  const JournalDialect& dialect() const { return dialect_; }
  // Nothing but a byte-order mark, if that: a journal that the first rows may start.
  bool blank() const;
  // The text after the last line end, while it is not taken for a line: before Finish, or a
  // torn one.
  std::string_view unended_line() const {
    return line_too_long_ ? std::string_view() : std::string_view(line_);
  }
  // The row that the text after the last line end makes as the text's last line, as Finish()
  // would hand it out if the text ended here and was not torn; nothing when it makes none.
  std::optional<JournalRow> UnendedRow() const;
  // What ends the text's last line, if it lacks its line end, so that no reader takes a torn
  // line for a row nor the next line for part of it: the rest of a character it cuts, the
  // quote that closes a field it leaves open, separators enough to make one field too many
  // where it reads as a row, and the line end.
  std::string EndLine();

 private:
  // Where a line stands between its quotes, after the bytes read of it so far.
  enum class Quoting { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  void Start();
  void Take(std::string_view bytes);
  size_t LineEnd(std::string_view bytes, size_t position);
  void FollowQuotes(std::string_view bytes);
  bool IsSeparator(char c) const;
  bool CheckUtf8(std::string_view bytes);
  void AddToLine(std::string_view piece);
  void Line(std::string_view line);
  void TakeLineEnd(std::string_view line_end);

  OnRow on_row_;
  JournalTextKind kind_ = JournalTextKind::kJournal;
  JournalDialect dialect_;
  Utf8Check utf8_;
  std::vector<std::string> fields_;
  std::string head_;  // the first bytes, until there are enough to tell a byte-order mark
  std::string line_;  // the line read so far, once it spans two pieces
  bool line_too_long_ = false;
  Quoting quoting_ = Quoting::kFieldStart;
  bool started_ = false;  // the byte-order mark was looked for
  bool header_read_ = false;
  bool line_end_known_ = false;
  bool after_cr_ = false;  // the last byte was a CR: an LF next belongs to its line end
  bool ends_line_ = true;
};

// Reads a whole text; what it is.
JournalTextKind ReadJournalText(std::string_view text, const JournalReader::OnRow& on_row);

}  // namespace varnholt
