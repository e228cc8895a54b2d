/*
 * Waits with inotify and poll until an event names the wanted file or time runs out. The
 * constructor sets the watch, so events that come before WaitFor are queued and still found.
 */
#include "folder_watch.h"

#include <poll.h>
#include <unistd.h>

#include <array>

namespace varnholt::testing {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

FolderWatch::FolderWatch(const std::filesystem::path& folder, uint32_t mask)
    : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
  ::inotify_add_watch(fd_, folder.c_str(), mask);
}

FolderWatch::~FolderWatch() {
  ::close(fd_);
}

bool FolderWatch::WaitFor(const std::string& name, milliseconds timeout) const {
  const auto deadline = steady_clock::now() + timeout;
  alignas(inotify_event) std::array<char, 4096> events{};
  for (pollfd wanted{fd_, POLLIN, 0}; steady_clock::now() < deadline;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    if (::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(fd_, events.data(), events.size());
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      // Events of the folder itself carry no name. Those read along with a match are dropped, so a
      // later call does not see them.
      if (event->len > 0 && name == event->name) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

}  // namespace varnholt::testing
