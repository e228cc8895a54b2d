#include "win32/program_file.h"

#include <windows.h>

#include <string>

namespace varnholt {
namespace {

constexpr DWORD kLongestPath = 32768;  // in UTF-16 code units, with the end mark

}  // namespace

// The system cuts a path that does not fit the buffer and says so by filling it: the buffer
// grows until the path fits.
std::optional<std::filesystem::path> ProgramFile() {
  std::wstring file(MAX_PATH, L'\0');
  for (;;) {
    const auto size = static_cast<DWORD>(file.size());
    const DWORD length = ::GetModuleFileNameW(nullptr, file.data(), size);
    if (length == 0) return std::nullopt;
    if (length < size) {
      file.resize(length);
      return std::filesystem::path(file);
    }
    if (size >= kLongestPath) return std::nullopt;
    file.resize(size * 2);
  }
}

}  // namespace varnholt
