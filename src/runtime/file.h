// The operating system's files as the program uses them. One header, two implementations:
// runtime/posix and runtime/win32; the build picks the one of the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace varnholt {

enum class FileAccess {
  kRead,          // an existing file, for reading; others may read and write it meanwhile
  kReadWrite,     // an existing file, for reading and writing; others may only read it meanwhile
  kCreateNew,     // a new file, for writing; fails when the name is taken, also by a link
  kOpenOrCreate,  // an existing file or a new one, for reading and writing; others may too
};

// Whether an open reaches the file that a link in the path's place points to. The files the user
// keeps are opened through links; the program's own files (its lock, its waiting rows) never
// are: the open itself refuses a symbolic link, a junction or any other reparse point.
enum class FileLinks { kFollow, kRefuse };

// When a file was last written and how long it is.
struct FileStamp {
  int64_t modified_ns = 0;  // nanoseconds since 1 January 1970, UTC
  int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// An open file, closed on every path.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens the file. Only a regular file (or, with FileLinks::kFollow, a link to one) opens for
  // reading; a folder, a pipe or a device counts as a file that cannot be opened. On failure the
  // file is invalid and error() tells the system's reason.
  static File Open(const std::filesystem::path& path, FileAccess access,
                   FileLinks links = FileLinks::kFollow);

  bool valid() const { return handle_ != kNoHandle; }
  int error() const { return error_; }
  // The open failed because no file is there: nothing of that name, or something that is no
  // regular file (a folder, a pipe, a device), which holds no file's bytes. A file that is there
  // but refused (no access, held by another program) is not missing.
  bool missing() const { return missing_; }
  // The open was refused because a link stands at the name (FileLinks::kRefuse): the file it
  // points to was not opened.
  bool link() const { return link_; }

  // Reads from `offset` until `buffer` is full or the file ends; returns the bytes read.
  // Raises InOutError when the system fails.
  size_t ReadAt(std::span<std::byte> buffer, int64_t offset) const;
  // Writes all of `bytes` at `offset`; raises InOutError when the system fails or writes
  // nothing ("Disk full").
  void WriteAt(std::span<const std::byte> bytes, int64_t offset) const;
  // Flushes the file to the disk; raises InOutError on failure.
  void Sync() const;
  // Cuts the file (or lengthens it with zeros) to `length` bytes; raises InOutError on failure.
  void Truncate(int64_t length) const;
  // Raises InOutError when the system cannot tell.
  FileStamp Stamp() const;
  // Closes the file, raising InOutError when the close reports an error.
  void Close();

  // The platform's handle: a file descriptor, or a Windows HANDLE.
  intptr_t handle() const { return handle_; }

 private:
  static constexpr intptr_t kNoHandle = -1;
  File(intptr_t handle, int error, bool missing = false, bool link = false)
      : handle_(handle), error_(error), missing_(missing), link_(link) {}
  intptr_t Release() noexcept;
  // Windows' part of Open: the open with the system's `disposition` (OPEN_EXISTING...).
  static File OpenAs(const std::filesystem::path& path, FileAccess access, FileLinks links,
                     uint32_t disposition);
  // Closes a handle whose errors no one hears (the platform's part of the destructor).
  static void CloseQuietly(intptr_t handle) noexcept;

  intptr_t handle_ = kNoHandle;
  int error_ = 0;
  bool missing_ = false;
  bool link_ = false;
};

// True when the file exists and is marked read-only: the read-only attribute on Windows, a mode
// without the owner's write bit elsewhere, which counts also for root.
bool IsReadOnly(const std::filesystem::path& path);

// True when the entry is a symbolic link or, on Windows, any other redirection of the file
// system (a junction, a mount point): a search that stays inside a folder does not pass it.
bool IsLink(const std::filesystem::directory_entry& entry);

// Gives the new file `file`, about to replace `target`, what the platform keeps with a file
// beyond its bytes (its mode and owner); nothing when `target` does not exist.
void TakeOverAttributes(const File& file, const std::filesystem::path& target);

// Puts `temporary` in the place of `target`, in one step that leaves either the old or the new
// file, and makes the change durable. Raises InOutError on failure.
void ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target);

// Now, on the scale of FileStamp::modified_ns.
int64_t FileTimeNow();

int CurrentProcessId();
// True when the process runs this program's own file for the user this process runs for: a
// copy of this program that may be trusted with a call.
bool IsThisProgramOfThisUser(int process_id);
// False only when no process of that number runs any more.
bool ProcessIsRunning(int process_id);

}  // namespace varnholt
