// Errors that an event handler does not handle itself end that handler and are shown in the
// error box; the program then goes on with the next event.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "events/controls.h"

namespace varnholt {

// The text of an error: a program error's own; for another, a plain text of the program's,
// never the library's wording: "Out of memory", the runtime's text of a system's or a portable
// error code ("Invalid filename", "I/O error 5"), "Range check error", "Internal error".
std::string ErrorText(const std::exception& error);
// The error box's text of an error: its text followed by a full stop.
std::string ErrorBoxText(const std::exception& error);

// The program's title, which the error box bears: the program file's name without its folder,
// up to its first full stop, its first letter upper case and the rest lower case.
std::string ProgramTitle(std::string_view program_file);

// The guard around each event handler's work.
class ErrorGuard {
 public:
  explicit ErrorGuard(ErrorBox& box) : box_(box) {}

  // Runs the work; an error it raises ends it and is shown. True when the work ran to its end.
  template <typename Work>
  bool Run(Work&& work) {
    try {
      work();
      return true;
    } catch (const std::exception& error) {
      Show(ErrorBoxText(error));
      return false;
    }
  }

  // From now on errors show no box: the program is ending, and no one would answer one.
  void Silence() { silenced_ = true; }

 private:
  // The box waits for the user while the timers go on; an error that repeats meanwhile, such as
  // a timed read failing again, does not pile up a second box with the same text.
  void Show(const std::string& text);

  ErrorBox& box_;
  std::vector<std::string> open_;
  bool silenced_ = false;
};

}  // namespace varnholt
