#include "runtime/io_error.h"

#include <cerrno>

namespace varnholt {
namespace {

// The runtime's code for an operating-system error number (errno).
int InOutCodeFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return io_code::kFileNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return io_code::kInvalidFilename;
    case EMFILE:
    case ENFILE:
      return io_code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return io_code::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return io_code::kDiskFull;
    default:
      return error_number;
  }
}

}  // namespace

std::string InOutErrorText(int code) {
  switch (code) {
    case io_code::kFileNotFound:
      return "File not found";
    case io_code::kInvalidFilename:
      return "Invalid filename";
    case io_code::kTooManyOpenFiles:
      return "Too many open files";
    case io_code::kAccessDenied:
      return "File access denied";
    case io_code::kReadBeyondEnd:
      return "Read beyond end of file";
    case io_code::kDiskFull:
      return "Disk full";
    case io_code::kInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

void ThrowErrno(int error_number) {
  throw InOutError(InOutCodeFromErrno(error_number));
}

InOutError::InOutError(int code) : ProgramError(InOutErrorText(code)), code_(code) {}

ListError::ListError() : ProgramError("Unable to insert a line") {}

}  // namespace varnholt
