#include "runtime/io_error.h"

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
  return "I/O error " + std::to_string(static_cast<int>(failure));
}

InOutError::InOutError(IoFailure failure) : ProgramError(InOutErrorText(failure)) {}

InOutError InOutError::FromSystem(int system_error) {
  if (const auto failure = FailureOfSystemError(system_error)) return InOutError(*failure);
  return InOutError("I/O error " + std::to_string(system_error));
}

ListError::ListError() : ProgramError("Unable to insert a line") {}

}  // namespace varnholt
