#include "core/program_data.h"

namespace varnholt {

ProgramData StartingProgramData(const TimeSource& time) {
  ProgramData data;
  data.LastDataUpdate = (" Not Yet " + time.DateTimeText()).substr(0, kMaxLastDataUpdateLength);
  return data;
}

}  // namespace varnholt
