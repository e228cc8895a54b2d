/*
 * Keeps at most one read of "hs.dat" waiting on the quiet timer. Changed and Postpone merge their
 * reads into it through Join, and Due hands it out at the tick.
 */
#include "events/hs_watch.h"

#include <algorithm>
#include <utility>

#include "core/hs_file.h"
#include "runtime/ascii.h"

namespace varnholt {
namespace {

constexpr std::string_view kTimedOnlyTopic = "timed reads only";

}  // namespace

bool IsHsFileName(std::string_view name) {
  return EqualIgnoringCase(name, "hs.dat");
}

void HsWatch::Changed() {
  Join({ReadKind::kRequest, true});
  timer_.Start(static_cast<int>(kQuietPeriod.count()));
}

bool HsWatch::Postpone(ReadAsk ask, std::chrono::nanoseconds wait) {
  const auto now = std::chrono::steady_clock::now();
  if (!waiting_since_) waiting_since_ = now;
  if (now - *waiting_since_ >= kLongestQuietWait) {
    waiting_.reset();
    waiting_since_.reset();
    timer_.Stop();
    return false;
  }
  Join(ask);
  // Rounded up, so that the timer isn't set short of `wait`: 1.2 ms becomes 2.
  timer_.Start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  return true;
}

// Leaves waiting_since_ set, so a read postponed again counts from its first wait until Settled
// clears it.
std::optional<ReadAsk> HsWatch::Due() {
  timer_.Stop();
  return std::exchange(waiting_, std::nullopt);
}

void HsWatch::Join(ReadAsk ask) {
  if (waiting_) {
    // The later ReadKind does more, so the greater wins; a kTimed read joined with a reported
    // change stays kTimed and unconditional.
    ask.kind = std::max(ask.kind, waiting_->kind);
    ask.if_changed = ask.if_changed && waiting_->if_changed;
  }
  waiting_ = ask;
}

void WatchHsFolders(FolderWatchDevice& device, const std::filesystem::path& in_use,
                    const std::filesystem::path& other, StandingNotes& notes, TextBox& memo) {
  const std::string why = device.Watch(in_use);
  if (!why.empty()) TellTimedReadsOnly(why, notes, memo);
  if (!other.empty() && other != in_use) device.Watch(other);
}

void TellTimedReadsOnly(std::string_view why, StandingNotes& notes, TextBox& memo) {
  notes.Say(memo, kTimedOnlyTopic, "hs.dat is read on the timer only: " + std::string(why));
}

}  // namespace varnholt
