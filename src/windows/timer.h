// A timer as the windows use it: it ticks every Interval milliseconds while Enabled, counted
// from when it was last started. Setting a value it already has changes nothing; a new value
// restarts the count. Tag is a number the program keeps with the timer.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

namespace varnholt {

class Timer {
 public:
  Timer(int interval_ms, std::function<void()> on_timer);

  int Interval() const { return interval_ms_; }
  void SetInterval(int interval_ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Milliseconds until the next tick; -1 while disabled.
  int RemainingTime() const { return timer_.remainingTime(); }

  int32_t Tag = 0;

 private:
  void Restart();

  QTimer timer_;
  int interval_ms_;
  bool enabled_ = true;
};

}  // namespace varnholt
