// The archive's waiting files: the games of a run that could not write "ScoreArc.txt" wait in
// kArchiveWaitingName of the folder, or, where the folder has no place for them, in a file of the
// user's data folder tied to the game folder (SpareWaitingPath), until a later save holds them.
// A waiting file holds the run's own games only, never the list's default line.
#pragma once

#include <filesystem>

#include "core/score_archive.h"
#include "core/standing_notes.h"
#include "core/text_box.h"

namespace varnholt {

// The waiting file in `data_folder` (the user's, for the program) of the game folder whose
// program files are in `files_folder`; empty when there is no data folder.
std::filesystem::path SpareWaitingPath(const std::filesystem::path& data_folder,
                                       const std::filesystem::path& files_folder);

// Takes the archive lines of both waiting files into the list, unless the run has taken them in
// or found no file already: those the list lacks in every letter case join it, as far as it has
// room, and become the run's games. Lines that are no archive lines as the program writes them
// are counted and never taken in, nor is the default line. A file that cannot be read is refused,
// and tried again at the next call; an error after the open raises, with the file not taken in.
void TakeInWaitingLines(const std::filesystem::path& folder, ScoreArchive& archive);

// At the end of the session, when "ScoreArc.txt" could not be written: the run's games go to the
// folder's waiting file, or, where that cannot be written over (refused, or holding lines not
// taken in) or its writing fails, to the spare one. An archive not loaded yet holds none of the
// run's games, and a run without games writes nothing. A failure of the system raises InOutError
// and leaves the earlier file whole.
void KeepArchiveWaiting(const std::filesystem::path& folder, ScoreArchive& archive);

// After a save of the archive: the waiting files whose lines were all taken in go.
void RemoveWaitingFiles(const std::filesystem::path& folder, ScoreArchive& archive);

// States in the text box (StandingNotes) that games of an earlier run came back from a waiting
// file, that a waiting file cannot be read, or what lines of it are no games and stay in it; ends
// each once it is over.
void TellArchiveWaiting(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo);

}  // namespace varnholt
