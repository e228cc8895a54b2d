#include "qt/timer_device.h"

namespace varnholt {

QtTimerDevice::QtTimerDevice(std::function<void()> on_tick) {
  QObject::connect(&timer_, &QTimer::timeout, std::move(on_tick));
}

}  // namespace varnholt
