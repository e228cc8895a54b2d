/*
 * Keeps the interval and the enabled state, and starts or stops the device when a new value calls
 * for it.
 */
#include "events/timer.h"

namespace varnholt {

Timer::Timer(TimerDevice& device, int interval_ms) : device_(device), interval_ms_(interval_ms) {
  device_.Start(interval_ms_);
}

void Timer::SetInterval(int interval_ms) {
  if (interval_ms == interval_ms_) return;
  interval_ms_ = interval_ms;
  // A disabled timer only stores the interval; SetEnabled(true) later starts the device with it.
  if (enabled_) device_.Start(interval_ms_);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    device_.Start(interval_ms_);
  } else {
    device_.Stop();
  }
}

}  // namespace varnholt
