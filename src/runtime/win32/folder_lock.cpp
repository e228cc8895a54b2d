#include "runtime/folder_lock.h"

#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

namespace varnholt {
namespace {

// The name of the folder's mutex: the volume and the file number of the folder, which every
// path of it shares, also through a link or another drive letter.
std::optional<std::wstring> MutexName(const std::filesystem::path& folder) {
  const HANDLE handle = ::CreateFileW(folder.empty() ? L"." : folder.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  wchar_t name[64] = {};
  std::swprintf(name, 64, L"Local\\varnholt-folder-%08lx-%08lx%08lx",
                information.dwVolumeSerialNumber, information.nFileIndexHigh,
                information.nFileIndexLow);
  return name;
}

}  // namespace

// A mutex owned by this process's thread: the system hands it on when the process ends in any
// way. The program's one thread owns it, and gives it back there.
// A mutex tells nothing of who holds it.
bool OwnFolderLock::HeldByOtherProgram(const std::filesystem::path&) {
  return false;
}

LockAttempt OwnFolderLock::Take(const std::filesystem::path& folder, OwnFolderLock& lock) {
  const auto name = MutexName(folder);
  if (!name) return LockAttempt::kNoLocks;
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name->c_str());
  if (mutex == nullptr) return LockAttempt::kNoLocks;
  const DWORD waited = ::WaitForSingleObject(mutex, 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    lock = OwnFolderLock();
    lock.handle_ = reinterpret_cast<intptr_t>(mutex);
    return LockAttempt::kLocked;
  }
  ::CloseHandle(mutex);
  return waited == WAIT_TIMEOUT ? LockAttempt::kConflict : LockAttempt::kNoLocks;
}

void OwnFolderLock::Release() noexcept {
  if (handle_ == kNoHandle) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(std::exchange(handle_, kNoHandle));
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
}

LockAttempt FolderLock::TryLock(const File& file, bool exclusive) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(kLockedByte);
  place.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (::LockFileEx(reinterpret_cast<HANDLE>(file.handle()), flags, 0, 1, 0, &place)) {
    return LockAttempt::kLocked;
  }
  return ::GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::kConflict : LockAttempt::kNoLocks;
}

}  // namespace varnholt
