// Any "Scorearc.txt": the mission report of the archive loaded from it always has its 25 lines,
// each of the layout's width and each ending in CR LF. Within the 32767 games the archive holds,
// no number outgrows its column.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mission_report.h"
#include "fuzz_support.h"

namespace varnholt::fuzz {
namespace {

// Title, header, nine rows, header, averages title, header, nine rows, rule, totals.
constexpr std::array<size_t, 25> kLineWidths = {58, 61, 60, 60, 60, 60, 60, 60, 60, 60, 60, 61, 19,
                                                62, 60, 60, 60, 60, 60, 60, 60, 60, 60, 62, 60};

void ExpectLayout(std::string_view report) {
  std::string_view rest = report;
  for (size_t line = 0; line < kLineWidths.size(); ++line) {
    const size_t end = rest.find("\r\n");
    const std::string_view text = rest.substr(0, end);
    if (end == std::string_view::npos || text.find_first_of("\r\n") != std::string_view::npos ||
        text.size() != kLineWidths[line]) {
      Fail("report line " + std::to_string(line + 1) + " has " + std::to_string(kLineWidths[line]) +
           " characters and ends in CR LF; it is \"" + Escaped(text) + "\" in the report \"" +
           Escaped(report) + "\"");
    }
    rest.remove_prefix(end + 2);
  }
  if (!rest.empty()) Fail("the report ends after 25 lines; it goes on \"" + Escaped(rest) + "\"");
}

}  // namespace
}  // namespace varnholt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnholt;
  const auto& folder = fuzz::EmptyFolder();
  ScoreArchive archive;
  fuzz::LoadArchiveOf(fuzz::Bytes(data, size), folder, archive);  // full: the lines it took count
  WriteMissionReport(folder, archive.lines);
  fuzz::ExpectLayout(fuzz::ReadFile(folder / "ScoreRanks.txt"));
  return 0;
}
