/*
 * Owns one POSIX descriptor at a time, -1 standing for none, and closes it on destruction or when
 * another is moved in. Release hands the number out and leaves -1 behind, so a descriptor given up
 * is not closed twice. Open does not raise, while reads, writes and flushes turn errno into an
 * exception.
 */
#include "runtime/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "runtime/io_error.h"

namespace varnholt {

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

PosixFile::~PosixFile() {
  if (fd_ >= 0) ::close(fd_);
}

PosixFile PosixFile::Open(const std::filesystem::path& path, int flags, unsigned mode) {
  return PosixFile(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

size_t PosixFile::ReadAt(std::span<std::byte> buffer, long offset) const {
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got =
        ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + static_cast<long>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno(errno);
    // Zero means the end of the file: 100 bytes asked for at offset 60 of an 80-byte file give 20.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void PosixFile::WriteAt(std::span<const std::byte> bytes, long offset) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<long>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno(errno);
    if (put == 0) throw InOutError(io_code::kDiskFull);
    done += static_cast<size_t>(put);
  }
}

void PosixFile::Sync() const {
  if (::fsync(fd_) != 0) ThrowErrno(errno);
}

void PosixFile::Close() {
  // Cleared before the close, so that after a throw the destructor does not close the same number
  // again, which may by then belong to another file.
  const int fd = Release();
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

int PosixFile::Release() noexcept {
  return std::exchange(fd_, -1);
}

bool IsReadOnly(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace varnholt
