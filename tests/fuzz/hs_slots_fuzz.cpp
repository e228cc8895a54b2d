// Any "hs.dat": the input's first 1100 bytes, zero-filled when shorter. Every slot's lines hold
// no control character, and its archive line, saved in an archive and loaded again, comes back
// as the archive's one and only item, unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/score_archive.h"
#include "core/slots.h"
#include "fuzz_support.h"

namespace varnholt::fuzz {
namespace {

void ExpectPrintable(const std::string& line, int k) {
  const auto control = [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; };
  if (std::ranges::any_of(line, control)) {
    Fail("slot " + std::to_string(k) + " gives a line without control characters: \"" +
         Escaped(line) + "\"");
  }
}

void ExpectArchivedWhole(const std::string& line, int k) {
  const auto& folder = EmptyFolder();
  ScoreArchive archive({line});
  RecordingTextBox memo;
  StandingNotes notes;
  if (!SaveArchive(folder, archive, memo, notes)) Fail("an archive of one slot line is saved");
  ScoreArchive loaded;
  LoadArchive(folder, loaded);
  const std::vector<std::string> items = Items(loaded.lines);
  if (items != std::vector{line}) {
    Fail("slot " + std::to_string(k) + "'s archive line \"" + Escaped(line) +
         "\" loads back as itself alone; loaded " + EscapedItems(items));
  }
}

}  // namespace
}  // namespace varnholt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnholt;
  HsImage image{};
  std::copy_n(data, std::min(size, image.size()), image.begin());
  for (int k = 0; k < kSlotCount; ++k) {
    const Slot slot = DecodeSlot(image, k);
    const std::string archive_line = BuildArchiveLine(slot);
    fuzz::ExpectPrintable(BuildDisplayLine(slot), k);
    fuzz::ExpectPrintable(archive_line, k);
    fuzz::ExpectArchivedWhole(archive_line, k);
  }
  return 0;
}
