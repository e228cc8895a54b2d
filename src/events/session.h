// What the program holds for one game folder, apart from any window: the folders, the
// program-wide data, the archive, the journal and the clock. Both windows' events reach it, and it
// outlives them; "Game folder..." ends it and starts the next one with the next folder's windows.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "core/archive_waiting.h"
#include "core/journal.h"
#include "core/program_data.h"
#include "core/read_cycle.h"
#include "core/score_archive.h"
#include "core/text_box.h"
#include "core/time_text.h"
#include "core/virtual_store.h"

namespace varnholt {

struct Session {
  // `folders` are the game folder, its copy in the VirtualStore where there is one, and the folder
  // of the program's files; `time` stands for the clock and the locale. Nothing is loaded yet:
  // the windows' creation steps do that. The archive's games wait in `data_folder` (the user's,
  // UserDataFolder) when the game folder has no place for them; empty: they never do.
  Session(GameFolders game_folders, TimeSource time_source,
          const std::filesystem::path& data_folder = {})
      : folders(std::move(game_folders)), time(std::move(time_source)) {
    archive.waiting.spare.path = SpareWaitingPath(data_folder, folders.files);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // What a read of this folder works on, writing to `memo`.
  ReadContext ReadContextFor(TextBox& memo) {
    return {folders.game, data, memo, archive, journal, time, folders.copy, folders.files};
  }

  const GameFolders folders;
  const TimeSource time;
  ProgramData data;
  ScoreArchive archive;  // the archive list, which the archive window's list shows
  ScoreJournal journal{folders.files};
  // Called when the journal may have given days of games: after a read, and when its reading
  // ended. The archive window's filter follows them.
  std::function<void()> dates_changed = [] {};
};

}  // namespace varnholt
