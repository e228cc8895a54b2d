// One running program per game folder. A folder is held through two locks of the operating
// system, which it gives to one process at a time and takes back when that process ends in any
// way, a crash or a kill too, so neither is ever stale:
// - the folder's own lock: on POSIX the system's lock on the folder itself (flock), on Windows a
//   mutex named after the folder's identity. Nothing that stands in the folder can take it
//   away, and a folder where nothing may be written has it too.
// - the lock on one byte of the file ".varnholt.lock" in the folder, where the holder also
//   leaves its word to later starts. Wine keeps a Windows program's file locks as the system's
//   own, so through it the Linux program and the Windows program under Wine exclude each other.
//   The file is the program's own: it is never opened through a link, and whatever else stands
//   at its name (a link, a folder, a pipe) leaves the folder to its own lock alone.
// One header, two implementations: runtime/posix and runtime/win32.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/file.h"

namespace varnholt {

inline constexpr std::string_view kLockFileName = ".varnholt.lock";

// How an attempt at a lock went.
enum class LockAttempt { kLocked, kConflict, kNoLocks };

// The folder's own lock while it is held; it goes with the object.
class OwnFolderLock {
 public:
  // Tries to take the lock of `folder`, without waiting.
  static LockAttempt Take(const std::filesystem::path& folder, OwnFolderLock& lock);
  // True when the system tells that a program other than this one (by its name) holds the lock
  // of `folder`; false where it does not tell (Windows), or tells of a copy of this program.
  static bool HeldByOtherProgram(const std::filesystem::path& folder);

  OwnFolderLock() = default;
  OwnFolderLock(OwnFolderLock&& other) noexcept
      : handle_(std::exchange(other.handle_, kNoHandle)) {}
  OwnFolderLock& operator=(OwnFolderLock&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  OwnFolderLock(const OwnFolderLock&) = delete;
  OwnFolderLock& operator=(const OwnFolderLock&) = delete;
  ~OwnFolderLock() { Release(); }

 private:
  static constexpr intptr_t kNoHandle = -1;
  // The platform's part: gives the lock back and closes its handle.
  void Release() noexcept;

  intptr_t handle_ = kNoHandle;  // a folder's descriptor, or a mutex's HANDLE
};

class FolderLock {
 public:
  enum class State {
    kHeld,           // this process holds the folder
    kHeldElsewhere,  // another process holds it
    kUnavailable,    // the system gives no lock here
  };

  // Tries to take the locks of `folder`, without waiting: the folder is held when one of them
  // was taken and neither is another's. The lock file stays in the folder: a file removed while
  // another process opens it would let two processes hold two locks. Where another process holds
  // the folder's own lock, the lock file is only opened, never made.
  static FolderLock Take(const std::filesystem::path& folder);

  FolderLock() = default;
  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;

  State state() const { return state_; }
  // A link stood at the lock file's name: it was left as it is, and the file it points to was
  // not opened.
  bool found_link() const { return found_link_; }
  // The folder's own lock is held by a program other than this one (HeldByOtherProgram).
  bool other_program() const { return other_program_; }

  // The holder's word to later starts, such as how to reach it; it replaces the former one.
  // Nothing happens where the lock file cannot be written.
  void Publish(std::string_view contact) const;
  // The holder's word, read by a process that found the folder held elsewhere; empty while the
  // holder has said nothing, or where there is no lock file to say it in.
  std::string ReadContact() const;

 private:
  // The locked byte lies far past the file's end, so that the holder's word at its start can be
  // read while it is locked: Windows keeps a process from reading bytes another has locked.
  static constexpr int64_t kLockedByte = int64_t{1} << 30;

  // The platform's part: locks kLockedByte of the open lock file, for this process alone
  // (`exclusive`) or shared with other readers, without waiting.
  static LockAttempt TryLock(const File& file, bool exclusive);

  OwnFolderLock own_;
  File file_;
  State state_ = State::kUnavailable;
  bool publishing_ = false;  // this process locked the lock file and may write it
  bool found_link_ = false;
  bool other_program_ = false;
};

}  // namespace varnholt
