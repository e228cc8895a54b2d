// The system's notification of changes in folders: for each folder watched, a thread waits in
// ReadDirectoryChangesW and posts a message to the window when "hs.dat" changed. The threads
// touch none of the program's data; they sleep while nothing changes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "events/controls.h"

namespace varnholt {

class FolderWatch : public FolderWatchDevice {
 public:
  // Posts `changed` to `window` for each change of "hs.dat" in a watched folder, and `lost` when
  // the first folder watched (the one in use) can no longer be watched.
  FolderWatch(HWND window, UINT changed, UINT lost);
  // Stops every thread and waits for it.
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  std::string Watch(const std::filesystem::path& folder) override;
  // Why the watch of the folder in use ended with the system's `error` (the `lost` message's
  // WPARAM): its folder is gone, or, while it is there, what the system refused.
  std::string WhyLost(DWORD error) const;

  // What a thread watches with.
  struct Watched {
    HANDLE folder;
    HANDLE stop;  // shared by every thread
    HWND window;
    UINT changed;
    UINT lost;  // 0 for a folder whose loss is not told
  };

 private:
  HWND window_;
  UINT changed_;
  UINT lost_;
  HANDLE stop_;
  std::filesystem::path in_use_;
  bool first_ = true;  // the next folder is the first asked for
  std::vector<std::unique_ptr<Watched>> watched_;
  std::vector<HANDLE> threads_;
};

}  // namespace varnholt
