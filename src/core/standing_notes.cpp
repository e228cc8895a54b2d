/*
 * Keeps one note per topic while its condition lasts, so that Say can tell a line it has already
 * appended from a new or changed one.
 */
#include "core/standing_notes.h"

#include <algorithm>

namespace varnholt {

void StandingNotes::Say(TextBox& memo, std::string_view topic, std::string line) {
  auto note = std::ranges::find(notes_, topic, &Note::topic);
  if (note == notes_.end()) {
    note = notes_.insert(notes_.end(), {std::string(topic), {}, false});
  } else if (note->shown && note->line == line) {
    return;
  }
  memo.Append(line);
  note->line = std::move(line);
  note->shown = true;
}

void StandingNotes::End(std::string_view topic) {
  // With the note gone, Say appends the line when the condition arises again, even in the same
  // words.
  std::erase_if(notes_, [topic](const Note& note) { return note.topic == topic; });
}

void StandingNotes::Restate(TextBox& memo) {
  for (Note& note : notes_) {
    memo.Append(note.line);
    note.shown = true;
  }
}

bool StandingNotes::Holds(std::string_view topic) const {
  return std::ranges::find(notes_, topic, &Note::topic) != notes_.end();
}

}  // namespace varnholt
