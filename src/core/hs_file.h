// Access to the game's own file "hs.dat". It is only ever opened as an existing file for
// reading and writing, never created, never replaced.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/slots.h"
#include "runtime/file.h"

namespace varnholt {

// How long "hs.dat" must have gone unwritten before its bytes are taken: longer than the
// longest pause of a writer between the pieces of one write.
inline constexpr std::chrono::milliseconds kQuietPeriod{400};
// How long a read waits at most for the file to become quiet.
inline constexpr std::chrono::milliseconds kLongestQuietWait{3000};

// Judges, look after look, whether "hs.dat" is quiet: nothing has written it for kQuietPeriod,
// by its modification time or, where that time cannot be trusted (a time ahead of the clock),
// by how long its stamp has been seen unchanged.
class QuietJudge {
 public:
  // How long the file of `stamp`, seen so at `seen` (FileTimeNow() `seen_ns`), must still stay
  // unwritten; zero or less when it is quiet.
  std::chrono::nanoseconds Left(const FileStamp& stamp, std::chrono::steady_clock::time_point seen,
                                int64_t seen_ns);
  // What the last look gave (ReadHsImage's result): how long to wait before the next.
  std::chrono::nanoseconds LastWait() const { return last_wait_; }

 private:
  friend std::chrono::nanoseconds ReadHsImage(const File& file, HsImage& image, QuietJudge& judge);

  std::chrono::nanoseconds last_wait_{0};
  std::optional<std::pair<FileStamp, std::chrono::steady_clock::time_point>> unchanged_since_;
};

// Opens "hs.dat" of the folder for reading and writing; others may only read it meanwhile. An
// invalid file when it is missing, read-only (IsReadOnly) or cannot be opened.
File OpenHsFile(const std::filesystem::path& folder);

// Takes the first 1100 bytes of the open file into `image` when the file is quiet (`judge`)
// and nothing wrote it during the read; never waits. Gives zero when it took them, else how
// long to wait before the next look, with `image` left as it was. A file shorter than 1100
// bytes raises "Read beyond end of file" with the bytes it has copied into `image`.
std::chrono::nanoseconds ReadHsImage(const File& file, HsImage& image, QuietJudge& judge);

// True when the folder's "hs.dat" holds 1100 bytes or more and its first 1100 differ from
// `image`: the game wrote it since `image` was read or written. A file that is missing, shorter,
// read-only (which a read does not open) or cannot be read shows no change. Opened for reading
// alone, so the game may go on writing.
bool HsFileDiffers(const std::filesystem::path& folder, const HsImage& image);

}  // namespace varnholt
