// The program's own files that it loads at start and replaces now and then, "Scores.txt" and
// "ScoreArc.txt", as far as this run has taken them in. A save never writes over what such a file
// holds and the run does not: before each save the file is read again and taken in whenever the
// run does not hold it as it stands, because it was refused (another program holds it, no read
// permission), read in part, or changed since this run read or wrote it. Only a file that is not
// there is written without being taken in.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/standing_notes.h"
#include "core/text_box.h"
#include "runtime/file.h"

namespace varnholt {

class KeptFile {
 public:
  // Merges a text of the file into what the run holds.
  using TakeIn = std::function<void(std::string&& text)>;

  // `name`: the name the file is read by; `shown_name`: the name the text box tells.
  KeptFile(std::string_view name, std::string_view shown_name)
      : name_(name), shown_name_(shown_name) {}

  // The start's load: reads the file and takes it in; false when it is not there or refused. An
  // error of the system after the open, or of `take_in`, raises, with the file not taken in.
  bool Load(const std::filesystem::path& folder, const TakeIn& take_in);
  // Before a save: takes the file in again unless the run holds it as it stands. True when the
  // save may go on: the file is taken in or not there. Raises as Load.
  bool ReadyToSave(const std::filesystem::path& folder, const TakeIn& take_in);
  // After a save: the file holds what the run holds.
  void Saved(const std::filesystem::path& folder);

  // The file is there but was refused when last looked at.
  bool refused() const { return refused_; }
  // Raises the system's reason for the refusal while the file is refused.
  void RaiseIfRefused() const;
  // States the file's condition in the text box (StandingNotes): says once that it cannot be
  // read while it is refused, and ends that once it is not.
  void Tell(StandingNotes& notes, TextBox& memo) const;

 private:
  // The file as it stands is the one taken in or written last.
  bool Unchanged(const std::filesystem::path& folder) const;

  std::string_view name_;
  std::string_view shown_name_;
  std::optional<FileStamp> stamp_;  // of the version taken in or written last, if any
  bool whole_ = false;  // the run holds all the file held at stamp_, or the file was not there
  bool refused_ = false;
  int refused_error_ = 0;  // the system's reason
};

}  // namespace varnholt
