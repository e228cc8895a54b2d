// The program's start and run, the same for every front end (ProgramHost): the command line, an
// immediate exit, the choice of the game folder, its claim, a second start's end, then the
// windows on one game folder at a time. "Game folder..." closes them on the current folder (the
// close sequence saves everything) and opens them afresh on the one chosen: a new rank table,
// archive and journal, read from that folder.
#pragma once

#include <span>
#include <string>

#include "core/time_text.h"
#include "events/game_folder.h"
#include "events/host.h"

namespace varnholt {

// Runs the program with `arguments` (without the program's name): the folder given, else the
// host's home folder, else the one found (FindGameFolder); nothing is written anywhere when the
// player cancels. The folder's lock is taken before anything in it is touched. Gives the exit
// code.
int ProgramMain(ProgramHost& host, std::span<const std::string> arguments);

// Runs the windows on the claimed folder, then on each folder switched to, each while its lock
// is held; gives the exit code once the main window is closed. With `minimized` the windows on
// the first folder start minimised.
int RunProgram(ProgramHost& host, ClaimedFolder claimed, const TimeSource& time,
               const GameFinding& finding, bool minimized = false);

}  // namespace varnholt
