// Copies of a game folder's score files in the user's data folder, where neither the game's
// uninstaller nor a fresh install reaches them: a folder per game folder, named after it and a
// short key of its path, holding a folder per day and a note that names the game folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace varnholt {

// The note in a game folder's backups that names the game folder's full path.
inline constexpr std::string_view kBackupNoteName = "Game folder.txt";
// The days kept: the latest ones, and the latest of each of the latest months.
inline constexpr int kBackupDays = 7;
inline constexpr int kBackupMonths = 12;

// The backups of every game folder: Varnholt/Backups in the user's data folder; empty when the
// system names none.
std::filesystem::path BackupsFolder();

// The backups of `game_folder` in `backups`.
std::filesystem::path BackupsOf(const std::filesystem::path& backups,
                                const std::filesystem::path& game_folder);

// Keeps the backup of `day` ("2026-12-18") of the score files in `files`, the folder of the
// program's files of `game_folder`: "ScoreArc.txt" and "Scores.txt" in the day's folder, the
// journal's latest copy beside the days. Each file is written under a temporary name, read back
// and compared, and only then given its name; a file the folder lacks is left out. Then the days
// beyond kBackupDays and the latest of each of kBackupMonths months go. Raises InOutError when a
// copy cannot be made; nothing in `files` is ever written.
void KeepBackup(const std::filesystem::path& files, const std::filesystem::path& game_folder,
                const std::filesystem::path& backups, std::string_view day);

}  // namespace varnholt
