/*
 * Turns what a handler throws into a short text for the user: Run in the header catches the
 * exception, ErrorBoxText words it, and Show holds the text in open_ for as long as its box
 * stands.
 */
#include "events/error_guard.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "runtime/ascii.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {}  // namespace

std::string ErrorText(const std::exception& error) {
  if (dynamic_cast<const ProgramError*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
      dynamic_cast<const std::length_error*>(&error) != nullptr) {
    return "Out of memory";
  }
  // Takes in file system errors too, as std::filesystem::filesystem_error derives from
  // std::system_error.
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    return InOutError::FromCode(system->code()).what();
  }
  // A text that does not convert between encodings: in this program, a file's name.
  if (dynamic_cast<const std::range_error*>(&error) != nullptr) {
    return InOutErrorText(IoFailure::kInvalidFilename);
  }
  if (dynamic_cast<const std::out_of_range*>(&error) != nullptr) return "Range check error";
  return "Internal error";
}

std::string ErrorBoxText(const std::exception& error) {
  return ErrorText(error) + ".";
}

std::string ProgramTitle(std::string_view program_file) {
  const size_t folder_end = program_file.find_last_of("/\\");
  if (folder_end != std::string_view::npos) program_file.remove_prefix(folder_end + 1);
  // Without a full stop find gives npos and the whole name stays; "GAMES/HS.EXE" gives "Hs".
  std::string title(program_file.substr(0, program_file.find('.')));
  for (size_t i = 0; i < title.size(); ++i) {
    title[i] = i == 0 ? UpperAscii(title[i]) : LowerAscii(title[i]);
  }
  return title;
}

void ErrorGuard::Show(const std::string& text) {
  if (silenced_ || std::ranges::find(open_, text) != open_.end()) return;
  open_.push_back(text);
  box_.Show(text);
  // Looked up anew, as a handler that ran while the box stood may have added or removed other
  // texts.
  open_.erase(std::ranges::find(open_, text));
}

}  // namespace varnholt
