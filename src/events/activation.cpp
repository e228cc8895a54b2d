/*
 * Calls a window's handler when the active window becomes a registered one other than the last
 * noted. Tokens that are not registered leave that note alone, so returning from a message box to
 * the same window calls nothing.
 */
#include "events/activation.h"

#include <algorithm>

namespace varnholt {

void ActivationRule::Register(const void* window, std::function<void()> on_activate) {
  entries_.push_back({window, std::move(on_activate)});
}

void ActivationRule::Unregister(const void* window) {
  std::erase_if(entries_, [window](const Entry& entry) { return entry.window == window; });
  // A later window may get the same address and must count as new.
  if (last_active_ == window) last_active_ = nullptr;
}

void ActivationRule::ActiveWindowChanged(const void* window) {
  const auto entry = std::ranges::find_if(
      entries_, [window](const Entry& candidate) { return candidate.window == window; });
  if (window == nullptr || entry == entries_.end() || entry->window == last_active_) return;
  // Noted before the call, so a repeated report from inside the handler does not run it again.
  last_active_ = entry->window;
  const auto on_activate = entry->on_activate;  // the handler may change the entries
  on_activate();
}

}  // namespace varnholt
