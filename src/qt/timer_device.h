// The toolkit's timers under the program's timers and its steps of work.
#pragma once

#include <QTimer>
#include <functional>

#include "events/controls.h"

namespace varnholt {

class QtTimerDevice : public TimerDevice {
 public:
  explicit QtTimerDevice(std::function<void()> on_tick);

  void Start(int interval_ms) override { timer_.start(interval_ms); }
  void Stop() override { timer_.stop(); }

  // Milliseconds until the next tick; -1 while stopped.
  int RemainingTime() const { return timer_.remainingTime(); }

 private:
  QTimer timer_;
};

// Steps through a zero timer, which times out once the events that wait have been handled.
class QtStepDevice : public StepDevice {
 public:
  explicit QtStepDevice(std::function<void()> on_step);

  void Request() override { timer_.start(); }
  // A step is asked for and has not run yet.
  bool active() const { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace varnholt
