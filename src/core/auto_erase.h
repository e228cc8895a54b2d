// The automatic erase of the game's fifth slot, about ten seconds after a completed read: the
// slot is cleared, marked with the house byte 3 and written back to "hs.dat", so that the game
// has room for the next game. A game is never erased before it is safely in the archive file.
#pragma once

#include "core/read_cycle.h"

namespace varnholt {

inline constexpr int kEraseMarkOffset = 4 * kSlotSize + kHouseOffset;  // 1088
inline constexpr uint8_t kEraseMark = 3;
inline constexpr std::string_view kEraseWaitsForJournalLine =
    "Auto Erase waits: game #5 did not fit in the full ScoreArc.txt and is not yet in "
    "ScoreJournal.csv";

// The erase step of the erase timer's tick, with the "Auto Erase" switch. It erases only when
// the switch is on, the fifth slot of HsBuffer is not erased (all zero but the mark), HsBuffer
// holds the whole file from a completed read and the file's fifth slot still holds that slot's
// game; before it writes, the archive and a changed rank table are saved, and the journal's rows
// appended or kept; a game that found the archive full must be in the journal on the disk. It
// writes the fifth slot alone (bytes 880 to 1099), so whatever the game wrote into the other slots
// meanwhile stays. A failed save or write raises its error; the game's file is then left as it was
// or, after a failed write, holds what reached it.
void EraseFifthSlot(const ReadContext& context, bool auto_erase);

}  // namespace varnholt
