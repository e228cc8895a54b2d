/*
 * Sets up the program's shared data and tracks whether its rank table still needs saving.
 */
#include "core/program_data.h"

namespace varnholt {

ProgramData StartingProgramData(const TimeSource& time) {
  ProgramData data;
  data.LastDataUpdate = (" Not Yet " + time.DateTimeText()).substr(0, kMaxLastDataUpdateLength);
  return data;
}

bool SaveRanks(const std::filesystem::path& folder, ProgramData& data, TextBox& memo) {
  if (!SaveRankTable(folder, data.Ranks, memo, data.Notes)) return false;
  // Cleared only after a successful save, so a failed one leaves the mark as it was.
  data.RanksUnsaved = false;
  return true;
}

}  // namespace varnholt
