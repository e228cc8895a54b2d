#include "core/hs_file.h"

#include <fcntl.h>

#include <algorithm>

#include "runtime/file_names.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

constexpr int kReadAttempts = 3;

HsImage ReadOnce(const PosixFile& file, HsImage& image) {
  HsImage bytes{};
  const size_t got = file.ReadAt(std::as_writable_bytes(std::span(bytes)), 0);
  if (got < bytes.size()) {
    std::copy_n(bytes.begin(), got, image.begin());
    throw InOutError(io_code::kReadBeyondEnd);
  }
  return bytes;
}

}  // namespace

PosixFile OpenHsFile(const std::filesystem::path& folder) {
  const auto path = FindFile(folder, "hs.dat");
  if (!path || IsReadOnly(*path)) return {};
  return PosixFile::Open(*path, O_RDWR);
}

bool ReadHsImage(const PosixFile& file, HsImage& image) {
  HsImage previous = ReadOnce(file, image);
  for (int attempt = 1; attempt < kReadAttempts; ++attempt) {
    const HsImage current = ReadOnce(file, image);
    if (current == previous) {
      image = current;
      return true;
    }
    previous = current;
  }
  return false;
}

}  // namespace varnholt
