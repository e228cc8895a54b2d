#include "core/backups.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_set.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"
#include "runtime/user_folders.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnverifiedEnd = ".new";

// A short key of the path: 32 bits of FNV-1a over its bytes, in hexadecimal.
std::string PathKey(const fs::path& path) {
  uint32_t hash = 2166136261U;
  for (const auto c : path.native()) {
    hash = (hash ^ static_cast<uint32_t>(c)) * 16777619U;
  }
  char key[9];
  std::snprintf(key, sizeof key, "%08x", static_cast<unsigned>(hash));
  return key;
}

void Raise(const std::error_code& error) {
  if (error) throw InOutError::FromCode(error);
}

// Writes the text under a temporary name, reads it back and compares it, and then names it.
void WriteVerified(const fs::path& folder, std::string_view name, std::string_view text) {
  const fs::path target = folder / name;
  fs::path unverified = target;
  unverified += kUnverifiedEnd;
  FileReplacement file(unverified, FileLinks::kRefuse);
  file.Write(text);
  file.Commit();
  const LoadedText back = LoadTextFile(unverified, FileLinks::kRefuse);
  std::error_code error;
  if (!back.text || *back.text != text) {
    fs::remove(unverified, error);
    throw InOutError(IoFailure::kReadBeyondEnd);
  }
  fs::rename(unverified, target, error);
  Raise(error);
}

// Copies the folder's file that `name` stands for, when it has one, into `to` as `copy_name`.
void CopyVerified(const fs::path& files, std::string_view name, const fs::path& to,
                  std::string_view copy_name) {
  if (const auto text = ReadTextIfThere(files, name, FileLinks::kRefuse)) {
    WriteVerified(to, copy_name, *text);
  }
}

bool IsDay(const std::string& name) {
  unsigned year = 0;
  unsigned month = 0;
  unsigned day = 0;
  char end = 0;
  return name.size() == 10 &&
         std::sscanf(name.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &end) == 3;
}

// The days kept: the latest kBackupDays, and the latest of each of the latest kBackupMonths
// months.
std::set<std::string> KeptDays(std::vector<std::string> days) {
  std::ranges::sort(days, std::greater<>());
  std::set<std::string> kept(days.begin(),
                             days.begin() + std::min<ptrdiff_t>(kBackupDays, std::ssize(days)));
  std::set<std::string> months;
  for (const std::string& day : days) {
    if (months.size() < kBackupMonths && months.insert(day.substr(0, 7)).second) kept.insert(day);
  }
  return kept;
}

// Removes the days beyond those kept. A link in a day's place is removed itself, never followed.
void RemoveOldDays(const fs::path& folder) {
  std::vector<std::string> days;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (IsDay(name)) days.push_back(name);
  }
  const std::set<std::string> kept = KeptDays(days);
  for (const std::string& day : days) {
    std::error_code error;
    if (!kept.contains(day)) fs::remove_all(folder / day, error);
  }
}

}  // namespace

fs::path BackupsFolder() {
  const fs::path data = ProgramDataFolder();
  return data.empty() ? fs::path() : data / "Backups";
}

fs::path BackupsOf(const fs::path& backups, const fs::path& game_folder) {
  fs::path name = game_folder.filename();
  if (name.empty()) name = "Game";
  name += " " + PathKey(fs::absolute(game_folder).lexically_normal());
  return backups / name;
}

void KeepBackup(const fs::path& files, const fs::path& game_folder, const fs::path& backups,
                std::string_view day) {
  if (backups.empty()) throw InOutError(IoFailure::kFileNotFound);
  const fs::path folder = BackupsOf(backups, game_folder);
  const fs::path day_folder = folder / day;
  std::error_code error;
  fs::create_directories(day_folder, error);
  Raise(error);
  const std::u8string note = fs::absolute(game_folder).lexically_normal().u8string();
  WriteVerified(folder, kBackupNoteName,
                std::string(note.begin(), note.end()) + std::string(kLineEnd));
  CopyVerified(files, kArchiveLoadName, day_folder, kArchiveName);
  CopyVerified(files, kRankTableName, day_folder, kRankTableName);
  CopyVerified(files, kJournalName, folder, kJournalName);
  RemoveOldDays(folder);
}

}  // namespace varnholt
