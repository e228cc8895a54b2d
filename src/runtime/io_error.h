// Errors that the program's file and text routines raise. Each carries the text the error box
// shows; the box adds the full stop.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace varnholt {

// The base of every error the program reports in its error box.
class ProgramError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failures that the runtime names, by the runtime's numbers.
enum class IoFailure {
  kFileNotFound = 2,
  kInvalidFilename = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kReadBeyondEnd = 100,
  kDiskFull = 101,
  kInvalidNumericInput = 106,
};

// An input/output error: a failure the runtime names ("File access denied", "Disk full"...),
// or an operating-system failure that it does not name, "I/O error" with the system's number.
class InOutError : public ProgramError {
 public:
  explicit InOutError(IoFailure failure);

  // The error of an operating-system failure (errno, or GetLastError on Windows): the runtime's
  // failure of the same meaning where there is one, else "I/O error" with the number.
  static InOutError FromSystem(int system_error);
  // The same for an error code of the standard library: the system's codes as above, the
  // portable ones (errno numbers) by the table of errno numbers.
  static InOutError FromCode(const std::error_code& code);

  // The failure the runtime names; nothing for "I/O error" and a number.
  std::optional<IoFailure> failure() const { return failure_; }

 private:
  InOutError(std::optional<IoFailure> failure, int number);

  std::optional<IoFailure> failure_;
};

// The runtime's failure of the same meaning as an operating-system error, or nothing when the
// runtime has none: on POSIX the errno numbers' table, on Windows that of GetLastError's codes.
std::optional<IoFailure> FailureOfSystemError(int system_error);

// The runtime's failure of the same meaning as an errno number, on every platform.
std::optional<IoFailure> FailureOfErrno(int number);

// The text of a failure the runtime names.
std::string InOutErrorText(IoFailure failure);

// A list that cannot take one more item.
class ListError : public ProgramError {
 public:
  ListError();
};

}  // namespace varnholt
