#include "core/auto_erase.h"

#include <algorithm>

#include "core/full_archive.h"
#include "core/hs_file.h"

namespace varnholt {
namespace {

constexpr int kFifthSlotOffset = 4 * kSlotSize;

std::span<const uint8_t> FifthSlot(const HsImage& image) {
  return std::span(image).subspan(kFifthSlotOffset);
}

// True when the file's fifth slot still holds the game of the copy's.
bool FifthSlotStillHolds(const File& file, const HsImage& copy) {
  std::array<uint8_t, kSlotSize> now{};
  const size_t got = file.ReadAt(std::as_writable_bytes(std::span(now)), kFifthSlotOffset);
  return got == now.size() && std::ranges::equal(now, FifthSlot(copy));
}

// An erased slot is all zero but its house byte, which holds the mark: a game of that house, or
// any other byte, is a game to erase.
bool FifthSlotErased(const HsImage& image) {
  for (int at = kFifthSlotOffset; at < kHsImageSize; ++at) {
    if (image[at] != (at == kEraseMarkOffset ? kEraseMark : 0)) return false;
  }
  return true;
}

void MarkErased(HsImage& image) {
  std::fill(image.begin() + kFifthSlotOffset, image.end(), 0);
  image[kEraseMarkOffset] = kEraseMark;
}

// Everything the program made of the game's file is on the disk: the archive and, when it
// changed since it was last written, the rank table. The journal's rows are appended, or kept in
// the waiting file; the erase waits for them only when the archive was full for the fifth slot's
// game, which the journal alone then holds.
bool SavedBeforeErasing(const ReadContext& context) {
  RemoveDuplicateLines(context.archive.lines);
  if (!SaveArchive(context.Files(), context.archive, context.memo, context.data.Notes)) {
    return false;
  }
  context.journal.Keep();
  TellJournal(context.journal, context.data.Notes, context.memo);
  const std::string fifth = BuildArchiveLine(DecodeSlot(context.data.HsBuffer, kSlotCount - 1));
  if (IsJournalOnly(context.archive, fifth) && !context.journal.Holds(fifth)) {
    context.memo.Append(kEraseWaitsForJournalLine);
    return false;
  }
  return !context.data.RanksUnsaved || SaveRanks(context.Files(), context.data, context.memo);
}

}  // namespace

void EraseFifthSlot(const ReadContext& context, bool auto_erase) {
  HsImage& copy = context.data.HsBuffer;
  if (!auto_erase || FifthSlotErased(copy) || !context.data.HsBufferComplete) {
    return;
  }
  context.memo.Append("Auto Erase game #5");
  File file = OpenHsFile(context.data.HsFolder);
  if (!file.valid()) {
    MarkErased(copy);  // no further attempt before the next completed read
    context.memo.Append("Auto Erase FAILED");
    return;
  }
  if (!SavedBeforeErasing(context)) return;
  if (!FifthSlotStillHolds(file, copy)) {
    context.memo.Append("Auto Erase skipped: hs.dat changed since the last read");
    return;
  }
  MarkErased(copy);
  file.WriteAt(std::as_bytes(FifthSlot(copy)), kFifthSlotOffset);
  file.Sync();
  file.Close();
}

}  // namespace varnholt
