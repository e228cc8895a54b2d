// One running program per game folder. The lock of a folder is the operating system's lock on
// one byte of the file ".varnholt.lock" in it: the system gives it to one process at a time and
// takes it back when that process ends in any way, a crash or a kill too, so it is never stale.
// Wine keeps a Windows program's file locks as the system's own, so the Linux program and the
// Windows program under Wine exclude each other too. One header, two implementations:
// runtime/posix and runtime/win32.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/file.h"

namespace varnholt {

inline constexpr std::string_view kLockFileName = ".varnholt.lock";

class FolderLock {
 public:
  enum class State {
    kHeld,           // this process holds the folder
    kHeldElsewhere,  // another process holds it
    kUnavailable,    // no lock can be had here (a folder where nothing can be created)
  };

  // Tries to take the lock of `folder`, without waiting. The lock file stays in the folder: a
  // file removed while another process opens it would let two processes hold two locks.
  static FolderLock Take(const std::filesystem::path& folder);

  FolderLock() = default;
  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;

  State state() const { return state_; }

  // The holder's word to later starts, such as how to reach it; it replaces the former one.
  // Nothing happens where the lock file cannot be written.
  void Publish(std::string_view contact) const;
  // The holder's word, read by a process that found the folder held elsewhere; empty while the
  // holder has said nothing.
  std::string ReadContact() const;

 private:
  enum class Attempt { kLocked, kConflict, kNoLocks };
  // The locked byte lies far past the file's end, so that the holder's word at its start can be
  // read while it is locked: Windows keeps a process from reading bytes another has locked.
  static constexpr int64_t kLockedByte = int64_t{1} << 30;

  FolderLock(File file, State state, bool writable)
      : file_(std::move(file)), state_(state), writable_(writable) {}

  // The platform's part: locks kLockedByte of the open lock file, for this process alone
  // (`exclusive`) or shared with other readers, without waiting.
  static Attempt TryLock(const File& file, bool exclusive);

  File file_;
  State state_ = State::kUnavailable;
  bool writable_ = false;
};

}  // namespace varnholt
