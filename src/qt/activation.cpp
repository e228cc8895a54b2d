#include "qt/activation.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace varnholt {

ActivationTracker& ActivationTracker::Instance() {
  static ActivationTracker tracker;
  return tracker;
}

ActivationTracker::ActivationTracker() {
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                   [this](QWindow* now) { FocusMoved(now); });
}

void ActivationTracker::Register(QWidget* window, std::function<void()> on_activate) {
  entries_.push_back({window, std::move(on_activate)});
  QObject::connect(window, &QObject::destroyed, [this, window] {
    std::erase_if(entries_, [window](const Entry& entry) { return entry.window == window; });
    if (last_active_ == window) last_active_ = nullptr;
  });
}

void ActivationTracker::FocusMoved(QWindow* now) {
  const auto entry = std::ranges::find_if(entries_, [now](const Entry& candidate) {
    return now != nullptr && candidate.window->windowHandle() == now;
  });
  if (entry == entries_.end() || entry->window == last_active_) return;
  last_active_ = entry->window;
  const auto on_activate = entry->on_activate;  // the handler may change the entries
  on_activate();
}

}  // namespace varnholt
