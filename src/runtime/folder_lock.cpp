#include "runtime/folder_lock.h"

#include <array>

#include "runtime/io_error.h"

namespace varnholt {
namespace {

constexpr size_t kLongestContact = 512;

}  // namespace

// A process that may not write the lock file (another user's, in a folder it may read) takes a
// shared lock through a file opened for reading: it still excludes, and is excluded by, a holder
// that could write.
FolderLock FolderLock::Take(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kLockFileName;
  bool writable = true;
  File file = File::Open(path, FileAccess::kOpenOrCreate);
  if (!file.valid()) {
    writable = false;
    file = File::Open(path, FileAccess::kRead);
  }
  if (!file.valid()) return {};
  switch (TryLock(file, writable)) {
    case Attempt::kLocked: {
      FolderLock lock(std::move(file), State::kHeld, writable);
      lock.Publish("");  // an earlier holder's word is no word of this one
      return lock;
    }
    case Attempt::kConflict:
      return {std::move(file), State::kHeldElsewhere, false};
    case Attempt::kNoLocks:
      break;
  }
  return {};
}

void FolderLock::Publish(std::string_view contact) const {
  if (state_ != State::kHeld || !writable_) return;
  try {
    file_.Truncate(0);
    file_.WriteAt(std::as_bytes(std::span(contact)), 0);
  } catch (const InOutError&) {
    // A later start then finds no word and says why it ends.
  }
}

std::string FolderLock::ReadContact() const {
  if (!file_.valid()) return {};
  std::array<char, kLongestContact> text{};
  try {
    return std::string(text.data(), file_.ReadAt(std::as_writable_bytes(std::span(text)), 0));
  } catch (const InOutError&) {
    return {};
  }
}

}  // namespace varnholt
