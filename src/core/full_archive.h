// A full archive: "ScoreArc.txt" holds at most 32767 lines, as its readers rely on. A game that
// finds the list full is kept by the journal alone, dated as any other; the read goes on with
// every slot, and the erase frees the fifth slot once the journal holds its game on the disk.
#pragma once

#include <string>
#include <string_view>

#include "core/score_archive.h"

namespace varnholt {

inline constexpr std::string_view kFullArchiveTopic = "archive full";

enum class LineAdded {
  kHeld,         // the list, or the journal alone, holds the game already
  kAdded,        // the list took it: one of the run's games
  kJournalOnly,  // a game that found the list full: the journal alone is to hold it
};

// Adds a read's archive line to the list, or, when the list is full, a game to the games that
// the journal alone holds (an erased slot or the default line is no game, and is dropped).
LineAdded AddReadLine(ScoreArchive& archive, std::string line);

// The game of the line is one that the journal alone holds.
bool IsJournalOnly(const ScoreArchive& archive, std::string_view line);

// True once in a run, when the list has turned games away and no error box has said so.
bool FullBoxDue(ScoreArchive& archive);

// States in the text box (StandingNotes) that the archive is full, how many games are only in the
// journal or still wait, and what the player can do.
void TellFullArchive(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo);

}  // namespace varnholt
