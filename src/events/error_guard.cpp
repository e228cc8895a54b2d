#include "events/error_guard.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "runtime/ascii.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

// The runtime's failures of the portable error conditions that have one.
constexpr std::array<std::pair<std::errc, IoFailure>, 8> kFailuresOfConditions = {{
    {std::errc::no_such_file_or_directory, IoFailure::kFileNotFound},
    {std::errc::filename_too_long, IoFailure::kInvalidFilename},
    {std::errc::illegal_byte_sequence, IoFailure::kInvalidFilename},
    {std::errc::too_many_files_open, IoFailure::kTooManyOpenFiles},
    {std::errc::too_many_files_open_in_system, IoFailure::kTooManyOpenFiles},
    {std::errc::permission_denied, IoFailure::kAccessDenied},
    {std::errc::read_only_file_system, IoFailure::kAccessDenied},
    {std::errc::no_space_on_device, IoFailure::kDiskFull},
}};

// The runtime's text of an error code of the standard library: the system's codes by the
// platform's table, the portable ones by their meaning, "I/O error" and the number else.
std::string TextOfCode(const std::error_code& code) {
  if (code.category() == std::system_category()) return InOutError::FromSystem(code.value()).what();
  for (const auto& [condition, failure] : kFailuresOfConditions) {
    if (code == condition) return InOutErrorText(failure);
  }
  return "I/O error " + std::to_string(code.value());
}

}  // namespace

std::string ErrorText(const std::exception& error) {
  if (dynamic_cast<const ProgramError*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
      dynamic_cast<const std::length_error*>(&error) != nullptr) {
    return "Out of memory";
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    return TextOfCode(system->code());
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
  open_.erase(std::ranges::find(open_, text));
}

}  // namespace varnholt
