// A file descriptor that is closed on every path, and the few calls the program makes on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace varnholt {

class PosixFile {
 public:
  PosixFile() = default;
  explicit PosixFile(int fd) : fd_(fd) {}
  PosixFile(PosixFile&& other) noexcept : fd_(other.Release()) {}
  PosixFile& operator=(PosixFile&& other) noexcept;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile();

  // Opens with open(2) flags; an invalid file when the open fails (errno tells why).
  static PosixFile Open(const std::filesystem::path& path, int flags, unsigned mode = 0);

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Reads from `offset` until `buffer` is full or the file ends; returns the bytes read.
  // Raises InOutError when the system fails.
  size_t ReadAt(std::span<std::byte> buffer, long offset) const;
  // Writes all of `bytes` at `offset`; raises InOutError when the system fails or writes nothing.
  void WriteAt(std::span<const std::byte> bytes, long offset) const;
  // Flushes the file to the disk; raises InOutError on failure.
  void Sync() const;
  // Closes the file, raising InOutError when the close reports an error.
  void Close();

 private:
  int Release() noexcept;
  int fd_ = -1;
};

// True when the file exists and its mode has no owner write bit: such a file counts as
// read-only also for root, as a file with the read-only attribute does.
bool IsReadOnly(const std::filesystem::path& path);

}  // namespace varnholt
