// The program's files in a game folder that the user may not write, taken into the folder's copy
// in the VirtualStore, where the program keeps its files from then on (FoldersOf). The game
// folder's files are only ever read.
#pragma once

#include <string_view>

#include "core/virtual_store.h"

namespace varnholt {

// The start of the error that names the files not taken in; the names follow.
inline constexpr std::string_view kNotTakenIn = "Not taken in from the game folder: ";

// Takes the program's files of the game folder into the copy while the copy holds no
// "ScoreArc.txt": at the first start that keeps the files there. A file that the copy lacks is
// copied as it is. Of one that it has, what the game folder's adds is taken in: the best and
// worst score per rank ("Scores.txt"), the archive's waiting lines, and the journal's rows and
// waiting rows of games that the copy's waiting rows lack, which join them (the journal then
// appends the rows of games it lacks, ScoreJournal). "ScoreRanks.txt" and "ScoreStats.html" are
// drawn from the archive at the close: the copy's are kept. "ScoreArc.txt", which must never
// lose a game, goes last, so that a take-in cut short runs again at the next start. Nothing when
// the program keeps its files in the game folder. A file that cannot be read or written is left
// out, the others are taken in, and then kNotTakenIn raises with its name.
void TakeInGameFolderFiles(const GameFolders& folders);

}  // namespace varnholt
