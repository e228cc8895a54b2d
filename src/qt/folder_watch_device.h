// The system's notification of changes in folders, inotify, read when the event loop finds its
// descriptor ready: nothing polls, nothing wakes while nothing changes.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "events/controls.h"

namespace varnholt {

class QtFolderWatch : public FolderWatchDevice {
 public:
  // `on_change` runs for each change of "hs.dat" in a watched folder, `on_lost` with the reason
  // when the first folder watched (the one in use) is gone.
  QtFolderWatch(std::function<void()> on_change, std::function<void(std::string_view)> on_lost);
  ~QtFolderWatch();
  QtFolderWatch(const QtFolderWatch&) = delete;
  QtFolderWatch& operator=(const QtFolderWatch&) = delete;

  std::string Watch(const std::filesystem::path& folder) override;

 private:
  void ReadEvents();

  std::function<void()> on_change_;
  std::function<void(std::string_view)> on_lost_;
  int fd_ = -1;
  int first_watch_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace varnholt
