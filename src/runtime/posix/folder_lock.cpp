#include "runtime/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "runtime/integer_text.h"

namespace varnholt {
namespace {

// The name of a running process's program, or nothing when it does not run.
std::optional<std::string> ProgramName(const std::string& process) {
  std::ifstream file("/proc/" + process + "/comm");
  std::string name;
  if (!std::getline(file, name)) return std::nullopt;
  return name;
}

// The process that holds the flock of the file `file`, as the system lists its locks.
std::optional<std::string> FlockHolder(const struct stat& file) {
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, process, lock_id;
    fields >> number >> kind >> advisory >> mode >> process >> lock_id;
    if (kind == "FLOCK" && lock_id == id) return process;
  }
  return std::nullopt;
}

}  // namespace

bool OwnFolderLock::HeldByOtherProgram(const std::filesystem::path& folder) {
  struct stat folder_stat {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &folder_stat) != 0) return false;
  const auto holder = FlockHolder(folder_stat);
  if (!holder || !ReadDecimal(*holder)) return false;
  // The holder ended and left the lock to a process that inherited it: no copy of this program.
  return ProgramName(*holder) != ProgramName("self");
}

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
