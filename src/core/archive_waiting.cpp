/*
 * Carries games that could not be saved from one run to the next by way of two text files, one in
 * the game folder and one in the user's data folder. Each file has a WaitingFile whose state
 * steers the steps: it is read while unknown or refused, not written over while refused or keeping
 * lines, removed only once taken in, and described in the notes accordingly. Games taken in join
 * run_games as well as the list, so a later write, which replaces the whole file with run_games,
 * still holds them. For this reason KeepArchiveWaiting takes in before it writes.
 */
#include "core/archive_waiting.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using State = WaitingFile::State;

// Every other line is counted, but only the first three are kept for the note: with five, others
// is 5 and first_others holds 3, so OthersLine adds "and more".
constexpr size_t kNamedOthers = 3;
constexpr size_t kShownLength = 30;

// Takes the archive lines of a waiting file's text into the list.
void TakeInText(std::string_view text, WaitingFile& file, ScoreArchive& archive) {
  std::vector<std::string_view> games;
  file.others = 0;
  file.first_others.clear();
  int number = 0;
  for (const std::string_view line : LinesOf(text, kMaxArchiveLineLength)) {
    ++number;
    if (line == kDefaultArchiveLine) continue;  // the list's placeholder, never a game
    if (IsArchiveLine(line)) {
      games.push_back(line);
    } else if (file.others++ < static_cast<int>(kNamedOthers)) {
      file.first_others.push_back({number, std::string(line)});
    }
  }
  std::vector<std::string_view> fresh = archive.lines.NewTexts(std::move(games));
  const size_t room = static_cast<size_t>(ArchiveList::kMaxCount - archive.lines.Count());
  const size_t fit = std::min(room, fresh.size());
  // Has to come before fresh is moved into AddAllNew. With 2 places free and 5 fresh games, the
  // first 2 become the run's, games_back is 2 and left_out is 3.
  archive.run_games.insert(archive.run_games.end(), fresh.begin(), fresh.begin() + fit);
  file.games_back = static_cast<int>(fit);
  file.left_out = static_cast<int>(fresh.size() - fit);
  try {
    archive.lines.AddAllNew(std::move(fresh));
  } catch (const ListError&) {
    // the games that found no room stay in the file, counted
  }
  file.state = State::kTakenIn;
}

void TakeIn(const LoadedText& loaded, WaitingFile& file, ScoreArchive& archive) {
  if (!loaded.text) {
    // A link counts as no file: it is not read again, and its name stays open to writing. A
    // refused file is tried again and bars writing until a read succeeds.
    file.state = loaded.missing || loaded.link ? State::kAbsent : State::kRefused;
    return;
  }
  TakeInText(*loaded.text, file, archive);
}

bool Unread(const WaitingFile& file) {
  return file.state == State::kUnknown || file.state == State::kRefused;
}

// Writes the run's games to the file; the program's own file, so a link at its name is replaced.
void WriteGames(const fs::path& path, const ScoreArchive& archive, WaitingFile& file) {
  // Views are sorted in place of the games themselves, so run_games keeps its own order.
  std::vector<std::string_view> games(archive.run_games.begin(), archive.run_games.end());
  std::ranges::sort(games, SortsBefore);
  FileReplacement replacement(path, FileLinks::kRefuse);
  for (const std::string_view game : games) replacement.WriteLine(game);
  replacement.Commit();
  // Reached only after Commit, so a write that throws leaves the state as it was.
  file.state = State::kTakenIn;
}

bool Writable(const WaitingFile& file) {
  return file.state != State::kRefused && !file.Kept();
}

void Remove(const fs::path& path, WaitingFile& file) {
  // Only a file that this run has read or written may go; a refused one may hold games that no
  // list has. The state then becomes absent, which makes TellFile end both of the file's notes.
  if (file.state != State::kTakenIn || file.Kept() || path.empty()) return;
  std::error_code ignored;
  fs::remove(path, ignored);
  file.state = State::kAbsent;
}

// A line as the text box shows it: control characters as "?", and cut short.
std::string Shown(std::string_view line) {
  std::string shown(line.substr(0, kShownLength));
  // Without the cast, bytes from 128 up would be negative where char is signed, and accented
  // letters would turn into "?".
  std::ranges::replace_if(
      shown, [](char c) { return static_cast<uint8_t>(c) < ' ' || c == 127; }, '?');
  // A line of 30 bytes is shown whole; one of 31 shows its first 30 and "...".
  return line.size() > kShownLength ? shown + "..." : shown;
}

std::string OthersLine(const WaitingFile& file, const std::string& name) {
  std::string line = name + " holds " + std::to_string(file.others) +
                     (file.others == 1 ? " line that is" : " lines that are") +
                     " no game of Varnholt's, left in it as it stands:";
  for (const WaitingFile::OtherLine& other : file.first_others) {
    line += " line " + std::to_string(other.number) + " \"" + Shown(other.text) + "\"";
  }
  if (file.others > static_cast<int>(file.first_others.size())) line += " and more";
  return line + ". Its games joined the archive; delete the file once nothing else in it is wanted";
}

std::string BackLine(int games, const std::string& name) {
  return games == 1
             ? "1 game that an earlier run could not write to ScoreArc.txt is back, from " + name
             : std::to_string(games) +
                   " games that an earlier run could not write to ScoreArc.txt are back, from " +
                   name;
}

void TellFile(const WaitingFile& file, const std::string& name, StandingNotes& notes,
              TextBox& memo) {
  // Two topics for each file, so that its other lines and its returned games can be told side by
  // side.
  const std::string others_topic = name + " lines";
  if (file.state == State::kTakenIn && file.others > 0) {
    notes.Say(memo, others_topic, OthersLine(file, name));
  } else {
    notes.End(others_topic);
  }
  if (file.state == State::kTakenIn && file.games_back > 0) {
    notes.Say(memo, name, BackLine(file.games_back, name));
  } else if (file.state == State::kRefused) {
    notes.Say(memo, name,
              name +
                  " is there but cannot be read: close the program that holds it, and its "
                  "games join the archive at the next start");
  } else {
    notes.End(name);
  }
}

}  // namespace

fs::path SpareWaitingPath(const fs::path& data_folder, const fs::path& files_folder) {
  if (data_folder.empty()) return {};
  // FNV-1a of the folder's path: one name for one game folder.
  uint64_t hash = 0xcbf29ce484222325ULL;
  // The name must come out the same in every run, or the games of an earlier one are not found;
  // "game" and "./game" from one working folder therefore hash alike.
  fs::path folder = fs::absolute(files_folder).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "game/" as "game"
  for (const auto unit : folder.native()) {
    hash = (hash ^ static_cast<uint64_t>(unit)) * 0x100000001b3ULL;
  }
  // Sixteen digits, padded with zeros, and the terminator.
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llX", static_cast<unsigned long long>(hash));
  return data_folder / ("ScoreArcWaiting-" + std::string(hex.data()) + ".txt");
}

void TakeInWaitingLines(const fs::path& folder, ScoreArchive& archive) {
  WaitingFile& own = archive.waiting.in_folder;
  if (Unread(own)) {
    // The program's own file: a link in its place is never followed, and replaced at the save.
    const LoadedText loaded = LoadTextFile(folder, kArchiveWaitingName, FileLinks::kRefuse);
    // Once set, it stays set, since the state alone no longer tells a link from a missing file.
    archive.waiting_linked = archive.waiting_linked || loaded.link;
    TakeIn(loaded, own, archive);
  }
  // Read second, so a game that stands in both files is already in the list and is not counted
  // twice.
  WaitingFile& spare = archive.waiting.spare;
  if (!spare.path.empty() && Unread(spare)) {
    TakeIn(LoadTextFile(spare.path, FileLinks::kRefuse), spare, archive);
  }
}

void KeepArchiveWaiting(const fs::path& folder, ScoreArchive& archive) {
  if (!archive.loaded) return;
  // A file refused earlier may be readable by now; its games must be in run_games before the file
  // is written over.
  TakeInWaitingLines(folder, archive);
  if (archive.run_games.empty()) return;
  WaitingFile& spare = archive.waiting.spare;
  const bool spare_writable = !spare.path.empty() && Writable(spare);
  if (Writable(archive.waiting.in_folder)) {
    try {
      return WriteGames(PathForSaving(folder, kArchiveWaitingName), archive,
                        archive.waiting.in_folder);
    } catch (const InOutError&) {
      // With no spare file to turn to, the caller gets the error; otherwise it is dropped and the
      // games go to the spare file.
      if (!spare_writable) throw;
    }
  }
  if (!spare_writable) return;
  std::error_code ignored;  // a folder not made fails the write, with its error
  fs::create_directories(spare.path.parent_path(), ignored);
  WriteGames(spare.path, archive, spare);
}

void RemoveWaitingFiles(const fs::path& folder, ScoreArchive& archive) {
  Remove(PathForSaving(folder, kArchiveWaitingName), archive.waiting.in_folder);
  Remove(archive.waiting.spare.path, archive.waiting.spare);
}

void TellArchiveWaiting(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo) {
  if (archive.waiting_linked) {
    notes.Say(memo, kArchiveWaitingLinkTopic, std::string(kArchiveWaitingLinkNote));
  }
  TellFile(archive.waiting.in_folder, std::string(kArchiveWaitingName), notes, memo);
  if (!archive.waiting.spare.path.empty()) {
    TellFile(archive.waiting.spare, PathText(archive.waiting.spare.path), notes, memo);
  }
}

}  // namespace varnholt
