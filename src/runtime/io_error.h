// Errors that the program's file and text routines raise. Each carries the text the error box
// shows; the box adds the full stop.
#pragma once

#include <stdexcept>
#include <string>

namespace varnholt {

// The base of every error the program reports in its error box.
class ProgramError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input/output error with its code in the runtime's numbering: 2 file not found, 3 invalid
// file name, 4 too many open files, 5 access denied, 100 read beyond end of file, 101 disk full,
// 106 invalid numeric input, any other number an operating-system error.
class InOutError : public ProgramError {
 public:
  explicit InOutError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// A list that cannot take one more item.
class ListError : public ProgramError {
 public:
  ListError();
};

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumericInput = 106;
}  // namespace io_code

// The error text of an input/output error code.
std::string InOutErrorText(int code);

// Throws the InOutError for an errno value.
[[noreturn]] void ThrowErrno(int error_number);

}  // namespace varnholt
