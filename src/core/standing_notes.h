// Lines in the text box that state a lasting condition, such as a file that another program
// holds: each is said once when it arises, not at every attempt, and said again after a read
// has cleared the box, for as long as the condition lasts. Never an error box: the program goes
// on, and the line tells the player what to do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text_box.h"

namespace varnholt {

class StandingNotes {
 public:
  // The condition `topic` holds, in the words of `line`: the box gets the line unless it shows
  // it already.
  void Say(TextBox& memo, std::string_view topic, std::string line);
  // The condition `topic` is over.
  void End(std::string_view topic);
  // After the box was cleared: appends the line of every condition that holds.
  void Restate(TextBox& memo);

  bool Holds(std::string_view topic) const;

 private:
  struct Note {
    std::string topic;
    std::string line;
    bool shown = false;  // the box shows the line
  };
  std::vector<Note> notes_;
};

}  // namespace varnholt
