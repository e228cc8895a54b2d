// Reports the toolkit's focus window to the program's activation rule.
#pragma once

#include <QWidget>
#include <functional>

#include "events/activation.h"

namespace varnholt {

class ActivationTracker {
 public:
  static ActivationTracker& Instance();

  // Calls `on_activate` each time `window` counts as activated (ActivationRule).
  void Register(QWidget* window, std::function<void()> on_activate);

 private:
  ActivationTracker();

  ActivationRule rule_;
  std::vector<QWidget*> windows_;
};

}  // namespace varnholt
