#include "events/error_guard.h"

#include <algorithm>

#include "runtime/ascii.h"

namespace varnholt {

std::string ErrorBoxText(const std::exception& error) {
  return std::string(error.what()) + ".";
}

std::string ProgramTitle(std::string_view program_file) {
  const size_t folder_end = program_file.find_last_of("/\\");
  if (folder_end != std::string_view::npos) program_file.remove_prefix(folder_end + 1);
  std::string title(program_file.substr(0, program_file.find('.')));
  for (size_t i = 0; i < title.size(); ++i) {
    title[i] = i == 0 ? UpperAscii(title[i]) : LowerAscii(title[i]);
  }
  return title;
}

void ErrorGuard::Show(const std::string& text) {
  if (std::ranges::find(open_, text) != open_.end()) return;
  open_.push_back(text);
  box_.Show(text);
  open_.erase(std::ranges::find(open_, text));
}

}  // namespace varnholt
