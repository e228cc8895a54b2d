// Waits for what happens to the files of a folder: a file closed after writing, or written to.
#pragma once

#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace varnholt::testing {

class FolderWatch {
 public:
  // Watches `folder` for the inotify events of `mask` (IN_CLOSE_WRITE, IN_MODIFY...).
  FolderWatch(const std::filesystem::path& folder, uint32_t mask);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // True once such an event of the file `name` comes, within `timeout`.
  bool WaitFor(const std::string& name, std::chrono::milliseconds timeout) const;

 private:
  int fd_;
};

}  // namespace varnholt::testing
