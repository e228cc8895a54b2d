#include "core/hs_file.h"

#include <algorithm>
#include <optional>
#include <thread>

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
    std::copy_n(bytes.begin(), got, image.begin());
    throw InOutError(IoFailure::kReadBeyondEnd);
  }
  return bytes;
}

// How much longer the file must stay unwritten, by its modification time, when it was last
// written at `modified_ns` and it is `now_ns`.
nanoseconds QuietLeftByClock(int64_t modified_ns, int64_t now_ns) {
  const int64_t step = modified_ns % kSecondNs == 0 ? kCoarseTimeStep : 0;
  return nanoseconds(kQuietPeriod) - nanoseconds(now_ns - modified_ns - step);
}

}  // namespace

File OpenHsFile(const std::filesystem::path& folder) {
  const auto path = FindFile(folder, "hs.dat");
  if (!path || IsReadOnly(*path)) return {};
  return File::Open(*path, FileAccess::kReadWrite);
}

bool ReadHsImage(const File& file, HsImage& image) {
  const auto deadline = steady_clock::now() + kLongestQuietWait;
  std::optional<std::pair<FileStamp, steady_clock::time_point>> unchanged_since;
  for (;;) {
    const auto started = steady_clock::now();
    const int64_t started_ns = FileTimeNow();
    const FileStamp before = file.Stamp();
    const HsImage bytes = ReadOnce(file, image);
    const FileStamp after = file.Stamp();
    if (before != after) {
      unchanged_since.emplace(after, steady_clock::now());
    } else if (!unchanged_since || unchanged_since->first != after) {
      unchanged_since.emplace(after, started);
    }
    const nanoseconds left =
        std::min(QuietLeftByClock(after.modified_ns, started_ns),
                 nanoseconds(kQuietPeriod) - (started - unchanged_since->second));
    if (before == after && left <= nanoseconds(0)) {
      image = bytes;
      return true;
    }
    if (steady_clock::now() + left > deadline) return false;
    std::this_thread::sleep_for(std::max<nanoseconds>(left, kShortestPause));
  }
}

}  // namespace varnholt
