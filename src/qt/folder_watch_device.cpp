#include "qt/folder_watch_device.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "events/hs_watch.h"

namespace varnholt {
namespace {

// The file systems of other machines, whose changes there no local notification hears.
constexpr std::array<long, 5> kNetworkFileSystems = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, static_cast<long>(0xFF534D42) /* CIFS */,
    static_cast<long>(0xFE534D42) /* SMB2 */, V9FS_MAGIC};

// A write, a new file, a file renamed to the name. Not IN_CLOSE_WRITE: the program's own reads
// open "hs.dat" for writing too.
constexpr uint32_t kChanges = IN_MODIFY | IN_CREATE | IN_MOVED_TO;
constexpr uint32_t kFolderEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

bool OnNetworkShare(const std::filesystem::path& folder) {
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) return false;
  for (const long type : kNetworkFileSystems) {
    if (static_cast<long>(system.f_type) == type) return true;
  }
  return false;
}

std::string WhyNot(int error) {
  if (error == ENOSPC || error == EMFILE) return std::string(kWatchLimit);
  if (error == ENOENT || error == ENOTDIR) return std::string(kWatchFolderGone);
  return std::string("the system refused: ") + std::strerror(error);
}

}  // namespace

QtFolderWatch::QtFolderWatch(std::function<void()> on_change,
                             std::function<void(std::string_view)> on_lost)
    : on_change_(std::move(on_change)), on_lost_(std::move(on_lost)) {}

QtFolderWatch::~QtFolderWatch() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

std::string QtFolderWatch::Watch(const std::filesystem::path& folder) {
  if (OnNetworkShare(folder)) return std::string(kWatchNetworkShare);
  if (fd_ < 0) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ < 0) return WhyNot(errno);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
  }
  const int watch = ::inotify_add_watch(fd_, folder.c_str(), kChanges | kFolderEnds | IN_ONLYDIR);
  if (watch < 0) return WhyNot(errno);
  if (first_watch_ < 0) first_watch_ = watch;
  return {};
}

// Every event waiting is read; the changes of "hs.dat" among them each tell the program.
void QtFolderWatch::ReadEvents() {
  alignas(inotify_event) std::array<char, 4096> events{};
  ssize_t got = 0;
  while ((got = ::read(fd_, events.data(), events.size())) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0 ||
          ((event->mask & kChanges) != 0 && event->len > 0 && IsHsFileName(event->name))) {
        on_change_();
      } else if ((event->mask & kFolderEnds) != 0 && event->wd == first_watch_) {
        first_watch_ = -2;  // told once
        on_lost_(kWatchFolderGone);
      }
    }
  }
}

}  // namespace varnholt
