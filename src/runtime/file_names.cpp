#include "runtime/file_names.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "runtime/integer_text.h"

namespace varnholt {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& folder,
                                              std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exact = folder / name;
  if (fs::exists(fs::symlink_status(exact, error))) return exact;
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringCase(entry, name) && (!best || entry < *best)) best = std::move(entry);
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::filesystem::path PathForSaving(const std::filesystem::path& folder, std::string_view name) {
  return FindFile(folder, name).value_or(folder / name);
}

}  // namespace varnholt
