#include "core/score_archive.h"

#include <algorithm>
#include <vector>

#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

constexpr std::string_view kReadName = "Scorearc.txt";
constexpr std::string_view kWriteName = "ScoreArc.txt";

std::string_view Compared(std::string_view item) {
  return item.substr(0, kMaxArchiveLineLength);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(Compared(a), Compared(b),
                            [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

int CountContaining(const ArchiveList& archive, std::string_view marker) {
  int count = 0;
  for (int i = 0; i < archive.Count(); ++i) {
    if (Compared(archive.Get(i)).find(marker) != std::string_view::npos) ++count;
  }
  return count;
}

}  // namespace

void LoadArchive(const std::filesystem::path& folder, ArchiveList& archive) {
  const auto path = FindFile(folder, kReadName);
  const auto text = path ? ReadTextFile(*path) : std::nullopt;
  if (!text) {
    archive.Add(std::string(kDefaultArchiveLine));
    return;
  }
  std::vector<std::string> lines;
  for (LineReader reader(*text); !reader.AtEnd();) {
    lines.emplace_back(reader.NextLine().substr(0, kMaxArchiveLineLength));
  }
  archive.AddAll(std::move(lines));
}

void SaveArchive(const std::filesystem::path& folder, const ArchiveList& archive) {
  FileReplacement file(PathForSaving(folder, kWriteName));
  for (int i = 0; i < archive.Count(); ++i) file.WriteLine(archive.Get(i));
  file.Commit();
}

void RemoveDuplicateLines(ArchiveList& archive) {
  archive.DeleteRepeats(
      [](std::string_view a, std::string_view b) { return Compared(a) == Compared(b); });
}

std::string RefreshArchive(ArchiveList& archive) {
  archive.DeleteRepeats(EqualIgnoringCase);
  return "Atr " + std::to_string(CountContaining(archive, "|Atr")) + "  Har " +
         std::to_string(CountContaining(archive, "|Har")) + " Ord " +
         std::to_string(CountContaining(archive, "|Ord")) + " Tot " +
         std::to_string(archive.Count());
}

}  // namespace varnholt
