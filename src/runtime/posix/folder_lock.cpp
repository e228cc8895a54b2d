#include "runtime/folder_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace varnholt {

// An open file description's lock: it belongs to the lock file's descriptor, not to the process,
// so no other open and close of the file in this process can drop it. It conflicts with the
// process-wide record locks that Wine's server takes for Windows programs.
FolderLock::Attempt FolderLock::TryLock(const File& file, bool exclusive) {
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockedByte;
  lock.l_len = 1;
  if (::fcntl(static_cast<int>(file.handle()), F_OFD_SETLK, &lock) == 0) return Attempt::kLocked;
  return errno == EAGAIN || errno == EACCES ? Attempt::kConflict : Attempt::kNoLocks;
}

}  // namespace varnholt
