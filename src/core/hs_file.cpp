/*
 * Takes a copy of "hs.dat" between two looks at its stamp, and hands it over only when both stamps
 * agree and the judge finds the file quiet. The judge carries the last stamp and when it was first
 * seen from look to look, so repeated looks need the same one. The check for a later change
 * compares one read and uses no judge.
 */
#include "core/hs_file.h"

#include <algorithm>

#include "runtime/file_names.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

constexpr int64_t kSecondNs = 1'000'000'000;
// A file system that keeps whole seconds may keep even seconds only (FAT).
constexpr int64_t kCoarseTimeStep = 2 * kSecondNs;
constexpr std::chrono::milliseconds kShortestPause{10};

HsImage ReadOnce(const File& file, HsImage& image) {
  HsImage bytes{};
  const size_t got = file.ReadAt(std::as_writable_bytes(std::span(bytes)), 0);
  if (got < bytes.size()) {
    // The rest of the image keeps its former bytes.
    std::copy_n(bytes.begin(), got, image.begin());
    throw InOutError(IoFailure::kReadBeyondEnd);
  }
  return bytes;
}

// How much longer the file must stay unwritten, by its modification time, when it was last
// written at `modified_ns` and it is `now_ns`.
nanoseconds QuietLeftByClock(int64_t modified_ns, int64_t now_ns) {
  // A time of exactly 10 s looked at when it is 11 s gives 400 ms + 2 s - 1 s = 1.4 s still to
  // wait.
  const int64_t step = modified_ns % kSecondNs == 0 ? kCoarseTimeStep : 0;
  return nanoseconds(kQuietPeriod) - nanoseconds(now_ns - modified_ns - step);
}

}  // namespace

nanoseconds QuietJudge::Left(const FileStamp& stamp, steady_clock::time_point seen,
                             int64_t seen_ns) {
  if (!unchanged_since_ || unchanged_since_->first != stamp) unchanged_since_.emplace(stamp, seen);
  // Either clock suffices: with a time far ahead, the first term stays large while the second
  // still runs down.
  return std::min(QuietLeftByClock(stamp.modified_ns, seen_ns),
                  nanoseconds(kQuietPeriod) - (seen - unchanged_since_->second));
}

File OpenHsFile(const std::filesystem::path& folder) {
  const auto path = FindFile(folder, "hs.dat");
  if (!path || IsReadOnly(*path)) return {};
  return File::Open(*path, FileAccess::kReadWrite);
}

nanoseconds ReadHsImage(const File& file, HsImage& image, QuietJudge& judge) {
  const auto started = steady_clock::now();
  const int64_t started_ns = FileTimeNow();
  const FileStamp before = file.Stamp();
  const HsImage bytes = ReadOnce(file, image);
  const FileStamp after = file.Stamp();
  nanoseconds wait = kQuietPeriod;
  if (before != after) {
    // The result is dropped; the call restarts the judge's count at the new stamp.
    judge.Left(after, steady_clock::now(), FileTimeNow());
  } else if (const nanoseconds left = judge.Left(after, started, started_ns);
             left > nanoseconds(0)) {
    // A remainder of a few nanoseconds would otherwise have the caller look again at once.
    wait = std::max<nanoseconds>(left, kShortestPause);
  } else {
    image = bytes;
    wait = nanoseconds(0);
  }
  judge.last_wait_ = wait;
  return wait;
}

bool HsFileDiffers(const std::filesystem::path& folder, const HsImage& image) {
  const auto path = FindFile(folder, "hs.dat");
  if (!path || IsReadOnly(*path)) return false;  // a read could not open it
  const File file = File::Open(*path, FileAccess::kRead);
  if (!file.valid()) return false;
  HsImage now{};
  try {
    const size_t got = file.ReadAt(std::as_writable_bytes(std::span(now)), 0);
    return got == now.size() && now != image;
  } catch (const InOutError&) {
    return false;
  }
}

}  // namespace varnholt
