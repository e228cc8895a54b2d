// Any "Scorearc.txt": the archive loaded from it, saved and loaded again is the same list, item
// for item. A file of more lines than the archive holds is never saved, so it is passed over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/score_archive.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnholt;
  const auto& folder = fuzz::EmptyFolder();
  ScoreArchive first;
  if (!fuzz::LoadArchiveOf(fuzz::Bytes(data, size), folder, first)) return 0;
  fuzz::RecordingTextBox memo;
  StandingNotes notes;
  if (!SaveArchive(folder, first, memo, notes)) fuzz::Fail("an archive read whole is saved");
  ScoreArchive second;
  LoadArchive(folder, second);
  const auto before = fuzz::Items(first.lines);
  const auto after = fuzz::Items(second.lines);
  if (before != after) {
    fuzz::Fail("the archive is the same once saved and loaded again; loaded " +
               fuzz::EscapedItems(before) + ", then " + fuzz::EscapedItems(after));
  }
  return 0;
}
