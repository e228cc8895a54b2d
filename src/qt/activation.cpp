/*
 * Passes the toolkit's focus changes to the activation rule as registered windows: Register fills
 * the list that the handler connected in the constructor searches.
 */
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
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow* now) {
    const auto window = std::ranges::find_if(
        windows_, [now](QWidget* candidate) { return candidate->windowHandle() == now; });
    // A widget without a native window has a null handle and would match a null focus window, so
    // null is ruled out first.
    rule_.ActiveWindowChanged(now != nullptr && window != windows_.end() ? *window : nullptr);
  });
}

void ActivationTracker::Register(QWidget* window, std::function<void()> on_activate) {
  windows_.push_back(window);
  rule_.Register(window, std::move(on_activate));
  // Drops the pointer at destruction, before a later focus change could dereference it.
  QObject::connect(window, &QObject::destroyed, [this, window] {
    std::erase(windows_, window);
    rule_.Unregister(window);
  });
}

}  // namespace varnholt
