#include "core/auto_erase.h"

#include <algorithm>

#include "core/hs_file.h"

namespace varnholt {
namespace {

constexpr int kFifthSlotOffset = 4 * kSlotSize;

bool FileStillHolds(const PosixFile& file, const HsImage& image) {
  HsImage now{};
  const size_t got = file.ReadAt(std::as_writable_bytes(std::span(now)), 0);
  return got == now.size() && now == image;
}

void MarkErased(HsImage& image) {
  std::fill(image.begin() + kFifthSlotOffset, image.end(), 0);
  image[kEraseMarkOffset] = kEraseMark;
}

}  // namespace

void EraseFifthSlot(const ReadContext& context, bool auto_erase) {
  HsImage& copy = context.data.HsBuffer;
  if (!auto_erase || copy[kEraseMarkOffset] == kEraseMark || !context.data.HsBufferComplete) {
    return;
  }
  context.memo.Append("Auto Erase game #5");
  PosixFile file = OpenHsFile(context.folder);
  if (!file.valid()) {
    MarkErased(copy);  // no further attempt before the next completed read
    context.memo.Append("Auto Erase FAILED");
    return;
  }
  RemoveDuplicateLines(context.archive);
  SaveArchive(context.folder, context.archive);
  if (!FileStillHolds(file, copy)) {
    context.memo.Append("Auto Erase skipped: hs.dat changed since the last read");
    return;
  }
  MarkErased(copy);
  file.WriteAt(std::as_bytes(std::span(copy)), 0);
  file.Sync();
  file.Close();
}

}  // namespace varnholt
