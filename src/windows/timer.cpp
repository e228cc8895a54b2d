/*
 * Wraps a repeating QTimer that is already running when the constructor ends.
 */
#include "windows/timer.h"

namespace varnholt {

Timer::Timer(int interval_ms, std::function<void()> on_timer) : interval_ms_(interval_ms) {
  QObject::connect(&timer_, &QTimer::timeout, std::move(on_timer));
  Restart();
}

void Timer::SetInterval(int interval_ms) {
  if (interval_ms == interval_ms_) return;
  interval_ms_ = interval_ms;
  // A disabled timer only stores the interval; SetEnabled starts with it later.
  if (enabled_) Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    Restart();
  } else {
    timer_.stop();
  }
}

void Timer::Restart() {
  timer_.start(interval_ms_);
}

}  // namespace varnholt
