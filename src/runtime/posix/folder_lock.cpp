#include "runtime/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace varnholt {

// The lock of the folder's open file description: any process that may read the folder takes it
// through a descriptor of its own, so a second open in this process is kept out too.
LockAttempt OwnFolderLock::Take(const std::filesystem::path& folder, OwnFolderLock& lock) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LockAttempt::kNoLocks;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lock = OwnFolderLock();
    lock.handle_ = fd;
    return LockAttempt::kLocked;
  }
  const bool conflict = errno == EWOULDBLOCK;
  ::close(fd);
  return conflict ? LockAttempt::kConflict : LockAttempt::kNoLocks;
}

void OwnFolderLock::Release() noexcept {
  if (handle_ != kNoHandle) ::close(static_cast<int>(std::exchange(handle_, kNoHandle)));
}

// An open file description's lock: it belongs to the lock file's descriptor, not to the process,
// so no other open and close of the file in this process can drop it. It conflicts with the
// process-wide record locks that Wine's server takes for Windows programs.
LockAttempt FolderLock::TryLock(const File& file, bool exclusive) {
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockedByte;
  lock.l_len = 1;
  if (::fcntl(static_cast<int>(file.handle()), F_OFD_SETLK, &lock) == 0)
    return LockAttempt::kLocked;
  return errno == EAGAIN || errno == EACCES ? LockAttempt::kConflict : LockAttempt::kNoLocks;
}

}  // namespace varnholt
