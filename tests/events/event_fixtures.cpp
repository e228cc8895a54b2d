#include "event_fixtures.h"

namespace varnholt::testing {

TimeSource FixedTime() {
  return {[] { return LocalTime{2024, 12, 14, 17, 35, 2, 60}; }, TwelveHourUs()};
}

ProgramEvents::ProgramEvents(const std::vector<NamedFile>& files) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
}

std::string OneGameHsFile() {
  return ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}}));
}

}  // namespace varnholt::testing
