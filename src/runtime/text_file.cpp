/*
 * Loads 8-bit text files whole, splits them into lines, and saves through a temporary file that
 * then takes the target's place. A load reports a failed open in LoadedText, and ReadTextIfThere
 * turns that into an exception unless the file is missing or a refused link. FileReplacement
 * gathers its text in memory, and Commit alone writes it out. The temporary name carries the
 * process number, which RemoveStaleReplacements reads back to tell leftovers from files still in
 * use.
 */
#include "runtime/text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/ascii.h"
#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kMaxTemporaryAttempts = 100;

// ".NAME.PROCESS.ATTEMPT.tmp", beside the file NAME.
fs::path TemporaryPath(const fs::path& target, int attempt) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(CurrentProcessId()) + "." +
          std::to_string(attempt) + std::string(kTemporarySuffix));
}

// The process that made the temporary file of that name for one of `names`, or nothing for
// any other name.
std::optional<int> MakerOfTemporary(std::string_view entry, const std::vector<std::string>& names) {
  if (!entry.starts_with('.') || !entry.ends_with(kTemporarySuffix)) return std::nullopt;
  // NAME may hold dots itself, so the numbers are split off from the right: ".a.dat.41.0.tmp"
  // becomes "a.dat.41.0", which gives attempt 0, process 41 and name "a.dat". The bare entry
  // ".tmp" leaves no dot to find and yields nothing.
  entry = entry.substr(1, entry.size() - 1 - kTemporarySuffix.size());  // NAME.PROCESS.ATTEMPT
  const size_t attempt_dot = entry.rfind('.');
  if (attempt_dot == std::string_view::npos || !ReadDecimal(entry.substr(attempt_dot + 1))) {
    return std::nullopt;
  }
  const size_t process_dot = entry.rfind('.', attempt_dot - 1);
  if (process_dot == std::string_view::npos || attempt_dot == 0) return std::nullopt;
  const std::string_view name = entry.substr(0, process_dot);
  if (std::ranges::none_of(names, [&](std::string_view n) { return EqualIgnoringCase(n, name); })) {
    return std::nullopt;
  }
  return ReadDecimal(entry.substr(process_dot + 1, attempt_dot - process_dot - 1));
}

// The position of the first CR or LF at or after `from`, or the text's size; sixteen bytes at a
// time where the processor compares them at once.
size_t LineEndFrom(std::string_view text, size_t from) {
  size_t at = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // Bit i of the mask stands for byte i, so the lowest set bit is the first line end: CR LF at
    // bytes 4 and 5 gives 0x30, with four trailing zeros.
    const auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (ends != 0) return at + static_cast<size_t>(std::countr_zero(ends));
  }
#endif
  while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
  return at;
}

}  // namespace

LoadedText LoadTextFile(const fs::path& path, FileLinks links) {
  File file = File::Open(path, FileAccess::kRead, links);
  if (!file.valid()) return {std::nullopt, file.missing(), file.error(), {}, file.link()};
  const FileStamp stamp = file.Stamp();
  // Read at once into a text of the file's size, as long as the file does not grow meanwhile.
  std::string text(static_cast<size_t>(std::max<int64_t>(stamp.size, 0)) + 1, '\0');
  // The one byte of spare room lets a file of unchanged size fit without filling the text. A full
  // text is doubled at once, so each read has room and a result of 0 can only mean the end of the
  // file.
  size_t got = 0;
  for (size_t more; (more = file.ReadAt(std::as_writable_bytes(std::span(text).subspan(got)),
                                        static_cast<int64_t>(got))) > 0;) {
    got += more;
    if (got == text.size()) text.resize(text.size() * 2);
  }
  text.resize(got);
  file.Close();
  if (const void* mark = std::memchr(text.data(), kEndOfFileMark, text.size())) {
    text.resize(static_cast<size_t>(static_cast<const char*>(mark) - text.data()));
  }
  return {std::move(text), false, 0, stamp};
}

LoadedText LoadTextFile(const fs::path& folder, std::string_view name, FileLinks links) {
  const auto path = FindFile(folder, name);
  return path ? LoadTextFile(*path, links) : LoadedText{std::nullopt, true};
}

std::optional<std::string> ReadTextIfThere(const fs::path& folder, std::string_view name,
                                           FileLinks links) {
  LoadedText loaded = LoadTextFile(folder, name, links);
  // A refused link is no error here: it gives an empty result, as a missing file does.
  if (!loaded.text && !loaded.missing && !loaded.link) throw InOutError::FromSystem(loaded.error);
  return std::move(loaded.text);
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  return LoadTextFile(path).text;
}

std::vector<std::string_view> LinesOf(std::string_view text, size_t max_length) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 8);  // more than lines ever are; untouched room costs no memory
  for (LineReader reader(text); !reader.AtEnd();) {
    lines.push_back(reader.NextLine().substr(0, max_length));
  }
  return lines;
}

std::string_view LineReader::NextLine() {
  const size_t end = LineEndFrom(text_, position_);
  const std::string_view line = text_.substr(position_, end - position_);
  // This may pass the end: in "ab\r\nc" the first call moves to 4, and the second ends at 5 and
  // moves to 6, which AtEnd accepts. Check AtEnd before each call, since substr throws for a start
  // beyond the size.
  position_ = end + 1;
  if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') ++position_;
  return line;
}

FileReplacement::FileReplacement(const fs::path& target, FileLinks links)
    : target_(links == FileLinks::kFollow ? FollowLinks(target) : target) {
  std::error_code ignored;
  replaces_link_ = links == FileLinks::kRefuse && IsLink(fs::directory_entry(target_, ignored));
  // On POSIX, IsReadOnly follows links, so for a link that is itself replaced it would judge the
  // file behind it.
  if (!replaces_link_ && IsReadOnly(target_)) throw InOutError(IoFailure::kAccessDenied);
  // Attempts 0 to 100 are tried, going on only while the name is taken. Any other failure, such as
  // a missing folder, is raised at once.
  for (int attempt = 0; !file_.valid(); ++attempt) {
    temporary_ = TemporaryPath(target_, attempt);
    file_ = File::Open(temporary_, FileAccess::kCreateNew);
    if (file_.valid()) break;
    // A name that anything takes, a link to nothing too, is passed over.
    if (!fs::exists(fs::symlink_status(temporary_, ignored)) || attempt == kMaxTemporaryAttempts) {
      const int error = file_.error();
      temporary_.clear();
      throw InOutError::FromSystem(error);
    }
  }
}

FileReplacement::~FileReplacement() {
  // An empty path marks a finished Commit. Commit clears it last, so when one of its steps throws,
  // the temporary file is still removed here.
  if (temporary_.empty()) return;
  // Let go before the removal, because Windows can refuse to delete a file that is open.
  file_ = File();
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

void FileReplacement::WriteLine(std::string_view line) {
  text_ += line;
  text_ += kLineEnd;
}

void FileReplacement::Commit() {
  if (!replaces_link_) TakeOverAttributes(file_, target_);
  file_.WriteAt(std::as_bytes(std::span(text_)), 0);
  // The flush comes before the replacement, so that a crash cannot leave the target's name on data
  // that never reached the disk. Errors of the write, flush and close are also raised while the
  // old target is still in place.
  file_.Sync();
  file_.Close();
  ReplaceFile(temporary_, target_);
  temporary_.clear();
}

void RemoveStaleReplacements(const fs::path& folder, const std::vector<std::string_view>& names) {
  const std::vector<std::string> own_names(names.begin(), names.end());
  std::error_code error;
  // A folder that cannot be read ends the loop without raising, and a file that cannot be removed
  // is left.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto entry = EntryName(it->path());
    const auto maker = entry ? MakerOfTemporary(*entry, own_names) : std::nullopt;
    std::error_code ignored;
    // A temporary file is a regular file: a link of such a name is not one, nor what it points to.
    if (!maker || !fs::is_regular_file(it->symlink_status(ignored))) continue;
    // This process's own number counts as stale, since an earlier process may have had it. Call
    // this only while no FileReplacement for these names is open here, or its temporary file goes
    // too.
    if (*maker == CurrentProcessId() || !ProcessIsRunning(*maker)) fs::remove(it->path(), ignored);
  }
}

}  // namespace varnholt
