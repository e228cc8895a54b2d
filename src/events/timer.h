// A timer as the windows use it: it ticks every Interval milliseconds while Enabled, counted
// from when it was last started. Setting a value it already has changes nothing; a new value
// restarts the count. Tag is a number the program keeps with the timer.
#pragma once

#include <cstdint>

#include "events/controls.h"

namespace varnholt {

class Timer {
 public:
  // An enabled timer: it starts counting at once.
  Timer(TimerDevice& device, int interval_ms);

  int Interval() const { return interval_ms_; }
  void SetInterval(int interval_ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  int32_t Tag = 0;

 private:
  TimerDevice& device_;
  int interval_ms_;
  bool enabled_ = true;
};

}  // namespace varnholt
