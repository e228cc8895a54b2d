// The program's run: its windows on one game folder at a time. "Game folder..." closes them on
// the current folder (the close sequence saves everything) and opens them afresh on the one
// chosen: a new rank table, archive and journal, read from that folder.
#pragma once

#include <filesystem>

#include "core/time_text.h"
#include "events/game_folder.h"

namespace varnholt {

// Runs the windows on the claimed folder, then on each folder switched to, each while its lock
// is held; gives the exit code once the main window is closed. With `minimized` the windows on
// the first folder start minimised.
int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding,
               bool minimized = false);

}  // namespace varnholt
