/*
 * Maps error numbers to the runtime's failures and builds the exceptions' texts from them.
 * FromCode and FromSystem look a number up, and the private constructor takes what was found: a
 * failure gives its own text, an empty optional gives "I/O error" with the number. The number
 * itself is kept only in that text.
 */
#include "runtime/io_error.h"

#include <cerrno>

namespace varnholt {

std::string InOutErrorText(IoFailure failure) {
  switch (failure) {
    case IoFailure::kFileNotFound:
      return "File not found";
    case IoFailure::kInvalidFilename:
      return "Invalid filename";
    case IoFailure::kTooManyOpenFiles:
      return "Too many open files";
    case IoFailure::kAccessDenied:
      return "File access denied";
    case IoFailure::kReadBeyondEnd:
      return "Read beyond end of file";
    case IoFailure::kDiskFull:
      return "Disk full";
    case IoFailure::kInvalidNumericInput:
      return "Invalid numeric input";
  }
  // Reached only by a value that is no enumerator, since each one returns above.
  return "I/O error " + std::to_string(static_cast<int>(failure));
}

std::optional<IoFailure> FailureOfErrno(int number) {
  // The std::errc enumerators have the errno values, so the cast lets one table serve every
  // platform.
  switch (static_cast<std::errc>(number)) {
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
      return IoFailure::kFileNotFound;
    case std::errc::filename_too_long:
    case std::errc::illegal_byte_sequence:  // a name that does not convert to the system's bytes
      return IoFailure::kInvalidFilename;
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
      return IoFailure::kTooManyOpenFiles;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
    case std::errc::text_file_busy:
    case std::errc::is_a_directory:
      return IoFailure::kAccessDenied;
    case std::errc::no_space_on_device:
      return IoFailure::kDiskFull;
    default:
#ifdef EDQUOT
      // std::errc has no name for this number, so it is compared as a plain int.
      if (number == EDQUOT) return IoFailure::kDiskFull;  // over the user's quota
#endif
      return std::nullopt;
  }
}

InOutError::InOutError(IoFailure failure) : InOutError(failure, static_cast<int>(failure)) {}

InOutError::InOutError(std::optional<IoFailure> failure, int number)
    : ProgramError(failure ? InOutErrorText(*failure) : "I/O error " + std::to_string(number)),
      failure_(failure) {}

InOutError InOutError::FromSystem(int system_error) {
  return InOutError(FailureOfSystemError(system_error), system_error);
}

InOutError InOutError::FromCode(const std::error_code& code) {
  // On Windows the system category carries GetLastError codes, which must not be looked up as
  // errno numbers. A code of neither category keeps its bare number.
  if (code.category() == std::system_category()) return FromSystem(code.value());
  const bool errno_number = code.category() == std::generic_category();
  return InOutError(errno_number ? FailureOfErrno(code.value()) : std::nullopt, code.value());
}

ListError::ListError() : ProgramError("Unable to insert a line") {}

}  // namespace varnholt
