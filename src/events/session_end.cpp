/*
 * Lets the request and the loop's start come in either order: whichever comes second returns true.
 */
#include "events/session_end.h"

#include <utility>

namespace varnholt {

bool SessionEnd::Request() {
  guard_.Silence();
  requested_ = true;
  return loop_running_;
}

bool SessionEnd::LoopStarts() {
  loop_running_ = true;
  return requested_;
}

void SessionEnd::Save() {
  // Marked before the call, so a second Save does nothing.
  if (!std::exchange(saved_, true)) form1_.SessionEnds();
}

}  // namespace varnholt
