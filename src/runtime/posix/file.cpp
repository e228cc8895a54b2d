/*
 * Implements positioned file access, replacement of files and process checks on POSIX calls.
 * File::Open lets OpenRegularFile do the work and hands its errno and OpenFailure to the File, so
 * a failed open throws nothing; reads, writes and the other calls on an open handle throw
 * InOutError from errno. Reads and writes take explicit offsets and leave the file position alone.
 * For a save, TakeOverAttributes works on the still open new file, and ReplaceFile renames it over
 * the target.
 */
#include "runtime/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/io_error.h"

namespace varnholt {
namespace {

int Descriptor(intptr_t handle) {
  return static_cast<int>(handle);
}

[[noreturn]] void ThrowErrno() {
  throw InOutError::FromSystem(errno);
}

int OpenFlags(FileAccess access) {
  switch (access) {
    case FileAccess::kRead:
      return O_RDONLY;
    case FileAccess::kReadWrite:
      return O_RDWR;
    case FileAccess::kCreateNew:
      return O_WRONLY | O_CREAT | O_EXCL;
    case FileAccess::kOpenOrCreate:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// Why an open failed, beyond errno.
struct OpenFailure {
  bool no_regular_file = false;  // nothing is there, or no regular file
  bool link = false;             // a link stands at the name, and links are refused
};

// Opens without waiting: a pipe or a device would block the open or every read after it.
// O_NOFOLLOW makes the open itself refuse a link at the name, with ELOOP.
int OpenRegularFile(const std::filesystem::path& path, FileAccess access, FileLinks links,
                    OpenFailure& failure) {
  struct stat status {};
  const bool refuse_links = links == FileLinks::kRefuse;
  const bool existing = access == FileAccess::kRead || access == FileAccess::kReadWrite;
  if (existing) {
    if ((refuse_links ? ::lstat(path.c_str(), &status) : ::stat(path.c_str(), &status)) != 0) {
      failure.no_regular_file = errno == ENOENT || errno == ENOTDIR;
      return -1;
    }
    // A link gets this far only from lstat, when links are refused; it is let through so that the
    // open fails with ELOOP and the failure is reported as a link.
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
      failure.no_regular_file = true;
      errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
      return -1;
    }
  }
  const int flags =
      OpenFlags(access) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (refuse_links ? O_NOFOLLOW : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    failure.link = refuse_links && errno == ELOOP;
    failure.no_regular_file = existing && (errno == ENOENT || errno == ENOTDIR);
    return -1;
  }
  // The name may have come to stand for something else since the check above, and the creating
  // modes had no check, so the open descriptor is asked. O_NONBLOCK was for the open alone and is
  // cleared again.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    failure.no_regular_file = !S_ISREG(status.st_mode);
    // Closing may change errno, which File::Open reads after the return.
    const int error = failure.no_regular_file ? EINVAL : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void SyncFolder(const std::filesystem::path& folder) {
  // The parent path of a bare file name is empty and means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno();
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) throw InOutError::FromSystem(error);
}

}  // namespace

std::optional<IoFailure> FailureOfSystemError(int system_error) {
  return FailureOfErrno(system_error);
}

void File::CloseQuietly(intptr_t handle) noexcept {
  ::close(Descriptor(handle));
}

File File::Open(const std::filesystem::path& path, FileAccess access, FileLinks links) {
  OpenFailure failure;
  const int fd = OpenRegularFile(path, access, links, failure);
  return File(fd, fd < 0 ? errno : 0, failure.no_regular_file, failure.link);
}

size_t File::ReadAt(std::span<std::byte> buffer, int64_t offset) const {
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::pread(Descriptor(handle_), buffer.data() + done, buffer.size() - done,
                                static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno();
    // End of file: with 20 bytes in the file and a buffer of 512, the first pass reads 20, the
    // second 0, and 20 is returned.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void File::WriteAt(std::span<const std::byte> bytes, int64_t offset) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(Descriptor(handle_), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno();
    if (put == 0) throw InOutError(IoFailure::kDiskFull);
    done += static_cast<size_t>(put);
  }
}

void File::Sync() const {
  if (::fsync(Descriptor(handle_)) != 0) ThrowErrno();
}

void File::Truncate(int64_t length) const {
  while (::ftruncate(Descriptor(handle_), static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) ThrowErrno();
  }
}

FileStamp File::Stamp() const {
  struct stat status {};
  if (::fstat(Descriptor(handle_), &status) != 0) ThrowErrno();
  // Nanoseconds since 1970, the unit of FileTimeNow, so the two compare directly.
  return {status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec, status.st_size};
}

void File::Close() {
  const int fd = Descriptor(Release());
  // On Linux the descriptor is gone even after EINTR, so that counts as closed and is not tried
  // again.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno();
}

// Looks only at the owner's write permission bit, not at whether this process may write; a file
// that cannot be examined does not count as read-only.
bool IsReadOnly(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

bool IsLink(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_symlink(error);
}

void TakeOverAttributes(const File& file, const std::filesystem::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return;
  if (::fchmod(Descriptor(file.handle()), status.st_mode & 07777) != 0) ThrowErrno();
  if (::fchown(Descriptor(file.handle()), status.st_uid, status.st_gid) != 0) {
    // Only root may give a file away; another user's save keeps its own ownership.
  }
}

void ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowErrno();
  // The folder's entry must reach the disk too, or a crash could bring the old file back. A throw
  // from here comes after the target was already replaced.
  SyncFolder(target.parent_path());
}

int64_t FileTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

int CurrentProcessId() {
  return static_cast<int>(::getpid());
}

// The effective user of the process, as its status in /proc tells it; nothing when it ended.
std::optional<uid_t> UserOfProcess(const std::string& process) {
  std::ifstream status(process + "/status");
  std::string line;
  while (std::getline(status, line)) {
    unsigned long real = 0;
    unsigned long effective = 0;
    // The line lists the real user first and the effective one second: "Uid: 1000 0" gives 0.
    if (std::sscanf(line.c_str(), "Uid: %lu %lu", &real, &effective) == 2) {
      return static_cast<uid_t>(effective);
    }
  }
  return std::nullopt;
}

// Its "exe" in /proc is the program file it runs, which another user's process does not let this
// one see.
bool IsThisProgramOfThisUser(int process_id) {
  if (process_id <= 0) return false;
  const std::string process = "/proc/" + std::to_string(process_id);
  struct stat program {};
  struct stat own_program {};
  // An ended process gives an empty optional, which equals no user. Device and inode together
  // identify the program file, whatever path it was started by.
  return UserOfProcess(process) == ::geteuid() &&
         ::stat((process + "/exe").c_str(), &program) == 0 &&
         ::stat("/proc/self/exe", &own_program) == 0 && program.st_dev == own_program.st_dev &&
         program.st_ino == own_program.st_ino;
}

bool ProcessIsRunning(int process_id) {
  // Signal 0 is not delivered, only checked for; a refusal such as EPERM still proves that the
  // process exists. Numbers of 0 and below would address process groups.
  return process_id > 0 && (::kill(process_id, 0) == 0 || errno != ESRCH);
}

}  // namespace varnholt
