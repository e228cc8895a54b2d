/*
 * Hooks callbacks to Qt timers, one that repeats until stopped and one that fires once per start.
 */
#include "qt/timer_device.h"

namespace varnholt {

QtTimerDevice::QtTimerDevice(std::function<void()> on_tick) {
  QObject::connect(&timer_, &QTimer::timeout, std::move(on_tick));
}

QtStepDevice::QtStepDevice(std::function<void()> on_step) {
  timer_.setSingleShot(true);
  // Requests made before the timeout restart this one timer, so together they yield one step.
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, std::move(on_step));
}

}  // namespace varnholt
