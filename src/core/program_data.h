// The program-wide data of the main window, handed to the score routines.
#pragma once

#include <filesystem>
#include <string>

#include "core/hs_file.h"
#include "core/rank_table.h"
#include "core/slots.h"
#include "core/standing_notes.h"
#include "core/text_box.h"
#include "core/time_text.h"

namespace varnholt {

struct ProgramData {
  HsImage HsBuffer{};             // "hs.dat" as of the last read
  bool HsBufferComplete = false;  // HsBuffer is the whole file, from a read that ran to its end
  // The folder of the "hs.dat" that HsBuffer was read from.
  std::filesystem::path HsFolder;
  QuietJudge HsQuiet;  // whether "hs.dat" has gone unwritten long enough to be read
  RankTable Ranks;
  bool ScoresChanged = false;  // the last read changed the rank table
  bool RanksUnsaved = false;   // the rank table changed since "scores.txt" was last written
  std::string LastDataUpdate;  // when a read last changed the rank table
  StandingNotes Notes;         // the lasting conditions the text box states
};

inline constexpr size_t kMaxLastDataUpdateLength = 60;

// The data as the program starts: nothing read, the rank table's start values, and
// LastDataUpdate " Not Yet " with the time of the start.
ProgramData StartingProgramData(const TimeSource& time);

// Writes the rank table to "scores.txt" (SaveRankTable); true when the file holds it.
bool SaveRanks(const std::filesystem::path& folder, ProgramData& data, TextBox& memo);

}  // namespace varnholt
