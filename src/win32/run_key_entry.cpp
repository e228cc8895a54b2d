/*
 * Turns the log-in start on and off by writing or deleting one value of the user's Run key;
 * failures of either are thrown as InOutError.
 */
#include "win32/run_key_entry.h"

#include <windows.h>

#include "events/command_line.h"
#include "runtime/io_error.h"
#include "runtime/win32/wide_text.h"

namespace varnholt {

bool RunKeyEntry::Exists() const {
  // Asks just whether a string value is there: its text is not compared with CommandLine().
  return ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

std::wstring RunKeyEntry::CommandLine() const {
  // The quotes keep a program path with spaces as one argument.
  return L"\"" + program_.native() + L"\" " + WideText(kFindGameOption) + L" " +
         WideText(kMinimizedOption);
}

void RunKeyEntry::Write() {
  if (program_.empty()) throw InOutError::FromSystem(ERROR_FILE_NOT_FOUND);
  const std::wstring command = CommandLine();
  const LSTATUS status =
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) throw InOutError::FromSystem(static_cast<int>(status));
}

void RunKeyEntry::Remove() {
  const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
  // A value that is already absent counts as removed, so Remove can be called twice.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    throw InOutError::FromSystem(static_cast<int>(status));
  }
}

}  // namespace varnholt
