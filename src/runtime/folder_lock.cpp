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
  FolderLock lock;
  const LockAttempt own = OwnFolderLock::Take(folder, lock.own_);
  const std::filesystem::path path = folder / kLockFileName;
  bool writable = own != LockAttempt::kConflict;
  if (writable) lock.file_ = File::Open(path, FileAccess::kOpenOrCreate, FileLinks::kRefuse);
  if (!lock.file_.valid() && !lock.file_.link()) {
    writable = false;
    lock.file_ = File::Open(path, FileAccess::kRead, FileLinks::kRefuse);
  }
  lock.found_link_ = lock.file_.link();
  const LockAttempt locked =
      lock.file_.valid() ? TryLock(lock.file_, writable) : LockAttempt::kNoLocks;
  if (own == LockAttempt::kConflict || locked == LockAttempt::kConflict) {
    lock.state_ = State::kHeldElsewhere;
    lock.other_program_ =
        own == LockAttempt::kConflict && OwnFolderLock::HeldByOtherProgram(folder);
  } else if (own == LockAttempt::kLocked || locked == LockAttempt::kLocked) {
    lock.state_ = State::kHeld;
    lock.publishing_ = locked == LockAttempt::kLocked && writable;
    lock.Publish("");  // an earlier holder's word is no word of this one
  }
  return lock;
}

void FolderLock::Publish(std::string_view contact) const {
  if (state_ != State::kHeld || !publishing_) return;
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
