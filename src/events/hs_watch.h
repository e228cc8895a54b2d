// Reads of "hs.dat" wait, on a timer and never on the window's thread, until the game has left
// the file quiet; and a change that the system reports in the file's folder asks for a read
// once the file is quiet again, as the read timer's tick does.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/standing_notes.h"
#include "core/text_box.h"
#include "events/controls.h"

namespace varnholt {

// The reads, from the least to the most that they do.
enum class ReadKind {
  kActivation,  // ReadHighScores alone
  kRequest,     // the read request: the button, or a change of "hs.dat"
  kTimed,       // the read request of a tick of Timer1, which then counts it
};

struct ReadAsk {
  ReadKind kind;
  // Only when "hs.dat" differs from HsBuffer: a reported change, which may be the erase's own
  // write or nothing new.
  bool if_changed = false;
};

// True for the name of the game's file, in any letter case: the changes that count.
bool IsHsFileName(std::string_view name);

// The read that waits for "hs.dat" to be quiet, and the quiet timer it waits on.
class HsWatch {
 public:
  explicit HsWatch(TimerDevice& quiet_timer) : timer_(quiet_timer) {}

  // A change of "hs.dat" was reported: a read if the file then differs, once kQuietPeriod has
  // passed without another report. Many reports of one write thus make one read.
  void Changed();
  // A read found the file not yet quiet: it looks again after `wait`, joined with any read that
  // waits already into one that does what both would. False when a read has waited
  // kLongestQuietWait already: it gives up, and none waits any more.
  bool Postpone(ReadAsk ask, std::chrono::nanoseconds wait);
  // A read ran (or gave up): the next one that finds the file not quiet waits afresh.
  void Settled() { waiting_since_.reset(); }
  // The quiet timer's tick: the read that waits, taken off; nothing when none waits.
  std::optional<ReadAsk> Due();
  // A read waits for its tick.
  bool Waiting() const { return waiting_.has_value(); }

 private:
  void Join(ReadAsk ask);

  TimerDevice& timer_;
  std::optional<ReadAsk> waiting_;
  std::optional<std::chrono::steady_clock::time_point> waiting_since_;
};

// Starts watching the folder of the "hs.dat" in use, `in_use`, and `other` beside it (the game
// folder or its VirtualStore copy, where the game may begin to write; empty when there is none).
// When the folder in use cannot be watched, the text box says that reads are timed only, and
// why.
void WatchHsFolders(FolderWatchDevice& device, const std::filesystem::path& in_use,
                    const std::filesystem::path& other, StandingNotes& notes, TextBox& memo);

// The watch of the folder in use ended (the folder is gone): the text box says why, as above.
void TellTimedReadsOnly(std::string_view why, StandingNotes& notes, TextBox& memo);

}  // namespace varnholt
