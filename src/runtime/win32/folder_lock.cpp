#include "runtime/folder_lock.h"

#include <windows.h>

namespace varnholt {

FolderLock::Attempt FolderLock::TryLock(const File& file, bool exclusive) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(kLockedByte);
  place.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (::LockFileEx(reinterpret_cast<HANDLE>(file.handle()), flags, 0, 1, 0, &place)) {
    return Attempt::kLocked;
  }
  return ::GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::kConflict : Attempt::kNoLocks;
}

}  // namespace varnholt
