#include "core/journal_text.h"

#include <algorithm>
#include <cstring>

namespace varnholt {
namespace {

constexpr size_t kMarkLength = 3;
// No row or header is this long: a longer line is skipped without being kept.
constexpr size_t kLongestLine = 64 * 1024;
// What separates fields before the header tells which of them does.
constexpr std::string_view kAnySeparator = ",;\t";

bool StartsUtf16(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// The first CR or LF at or after `position`, or npos.
size_t NextLineEnd(std::string_view text, size_t position) {
  const char* from = text.data() + position;
  const size_t left = text.size() - position;
  const void* lf = std::memchr(from, '\n', left);
  const size_t lf_at = lf ? static_cast<size_t>(static_cast<const char*>(lf) - from) : left;
  const void* cr = std::memchr(from, '\r', lf_at);
  const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - from) : lf_at;
  return at == left ? std::string_view::npos : position + at;
}

}  // namespace

void JournalReader::Feed(std::string_view bytes) {
  if (!started_) {
    const size_t take = std::min(bytes.size(), kMarkLength - head_.size());
    head_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (head_.size() < kMarkLength) return;
    Start();
  }
  Take(bytes);
}

void JournalReader::Finish(bool torn) {
  if (!started_) Start();
  if (kind_ != JournalTextKind::kJournal) return;
  if (after_cr_) TakeLineEnd("\r");
  // A torn row waits for EndLine; a torn header is none.
  if (header_read_ && (torn || utf8_.Cut() || quoting_ == Quoting::kQuoted)) return;
  if (!line_.empty() && !line_too_long_) Line(line_);
  line_.clear();
  line_too_long_ = false;
}

std::optional<JournalRow> JournalReader::UnendedRow() const {
  if (!started_ || kind_ != JournalTextKind::kJournal || !header_read_ || utf8_.Cut() ||
      quoting_ == Quoting::kQuoted || line_.empty() || line_too_long_) {
    return std::nullopt;
  }
  return ReadJournalRow(line_, dialect_);
}

bool JournalReader::blank() const {
  if (!started_) return head_.empty();
  return !header_read_ && line_.empty() && !line_too_long_ && !after_cr_;
}

std::string JournalReader::EndLine() {
  if (ends_line_) return {};
  std::string end = utf8_.Completion();
  if (quoting_ == Quoting::kQuoted) end += '"';
  if (line_too_long_ || ReadJournalRow(line_ + end, dialect_, fields_)) {
    end.append(dialect_.fields, dialect_.separator);
  }
  return end + std::string(dialect_.line_end);
}

void JournalReader::Start() {
  started_ = true;
  if (StartsUtf16(head_)) {
    kind_ = JournalTextKind::kUtf16;
  } else if (head_ != kByteOrderMark) {
    Take(head_);
  }
  head_.clear();
}

// Reads the bytes line by line, each checked to be UTF-8 before it is read, so that what the
// text is does not hang on where its pieces were cut.
void JournalReader::Take(std::string_view bytes) {
  if (kind_ != JournalTextKind::kJournal || bytes.empty()) return;
  size_t position = 0;
  if (after_cr_) {
    const bool lf = bytes.front() == '\n';
    TakeLineEnd(lf ? "\r\n" : "\r");
    position = lf ? 1 : 0;
  }
  while (position < bytes.size() && kind_ == JournalTextKind::kJournal) {
    const size_t end = LineEnd(bytes, position);
    if (end == std::string_view::npos) {
      if (!CheckUtf8(bytes.substr(position))) return;
      AddToLine(bytes.substr(position));
      ends_line_ = false;
      return;
    }
    if (!CheckUtf8(bytes.substr(position, end + 1 - position))) return;
    const std::string_view piece = bytes.substr(position, end - position);
    if (line_.empty() && !line_too_long_) {
      Line(piece);
    } else {
      AddToLine(piece);
      if (!line_too_long_) Line(line_);
      line_.clear();
      line_too_long_ = false;
    }
    ends_line_ = true;
    position = end + 1;
    if (bytes[end] == '\n') {
      TakeLineEnd("\n");
    } else if (position == bytes.size()) {
      after_cr_ = true;  // the next piece tells whether an LF follows
    } else if (bytes[position] == '\n') {
      TakeLineEnd("\r\n");
      ++position;
    } else {
      TakeLineEnd("\r");
    }
  }
}

// The first CR or LF at or after `position` that ends the line there, outside quotes; npos when
// the line goes on past the bytes. The line's quoting follows the bytes up to there.
size_t JournalReader::LineEnd(std::string_view bytes, size_t position) {
  for (;;) {
    const size_t end = NextLineEnd(bytes, position);
    FollowQuotes(bytes.substr(position, std::min(end, bytes.size()) - position));
    if (end == std::string_view::npos) return end;
    if (quoting_ != Quoting::kQuoted) {
      quoting_ = Quoting::kFieldStart;
      return end;
    }
    position = end + 1;  // a line break inside quotes belongs to the field
  }
}

// Follows the quoting of a line through bytes without line ends. A quote opens a field only at
// the field's start; inside it, two quotes are one, and a quote alone closes it. Only the bytes
// that may change the quoting are looked at one by one.
void JournalReader::FollowQuotes(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::memchr(bytes.data(), '"', bytes.size()) == nullptr) {
    if (quoting_ != Quoting::kQuoted) {
      quoting_ = IsSeparator(bytes.back()) ? Quoting::kFieldStart : Quoting::kUnquoted;
    }
    return;
  }
  for (size_t at = 0; at < bytes.size();) {
    size_t next = 0;
    switch (quoting_) {
      case Quoting::kQuoted:
        next = bytes.find('"', at);
        if (next != std::string_view::npos) quoting_ = Quoting::kQuoteInQuoted;
        break;
      case Quoting::kUnquoted:
        next = header_read_ ? bytes.find(dialect_.separator, at)
                            : bytes.find_first_of(kAnySeparator, at);
        if (next != std::string_view::npos) quoting_ = Quoting::kFieldStart;
        break;
      case Quoting::kFieldStart:
      case Quoting::kQuoteInQuoted:
        next = at;
        quoting_ = IsSeparator(bytes[at]) ? Quoting::kFieldStart
                   : bytes[at] == '"'     ? Quoting::kQuoted
                                          : Quoting::kUnquoted;
        break;
    }
    if (next == std::string_view::npos) return;
    at = next + 1;
  }
}

bool JournalReader::IsSeparator(char c) const {
  return header_read_ ? c == dialect_.separator : kAnySeparator.find(c) != std::string_view::npos;
}

bool JournalReader::CheckUtf8(std::string_view bytes) {
  if (utf8_.Feed(bytes)) return true;
  kind_ = JournalTextKind::kNotUtf8;
  return false;
}

void JournalReader::AddToLine(std::string_view piece) {
  if (line_too_long_) return;
  if (line_.size() + piece.size() > kLongestLine) {
    line_too_long_ = true;
    line_.clear();
    if (!header_read_) kind_ = JournalTextKind::kNoHeader;
    return;
  }
  line_ += piece;
}

void JournalReader::Line(std::string_view line) {
  if (!header_read_) {
    header_read_ = true;
    const auto header = line.size() > kLongestLine ? std::nullopt : ReadJournalHeader(line);
    if (!header) {
      kind_ = JournalTextKind::kNoHeader;
      return;
    }
    const std::string_view line_end = dialect_.line_end;
    dialect_ = *header;
    dialect_.line_end = line_end;
    return;
  }
  if (line.size() > kLongestLine) return;
  if (auto row = ReadJournalRow(line, dialect_, fields_)) on_row_(*row);
}

void JournalReader::TakeLineEnd(std::string_view line_end) {
  after_cr_ = false;
  if (line_end_known_) return;
  line_end_known_ = true;
  dialect_.line_end = line_end;
}

JournalTextKind ReadJournalText(std::string_view text, const JournalReader::OnRow& on_row) {
  JournalReader reader(on_row);
  reader.Feed(text);
  reader.Finish();
  return reader.kind();
}

}  // namespace varnholt
