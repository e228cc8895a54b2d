/*
 * Reports why the command line ends the program, on the output, in a message box or both, and
 * passes on the exit code.
 */
#include "win32/immediate_exit.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "runtime/win32/wide_text.h"
#include "win32/error_box.h"

namespace varnholt {

int ReportImmediateExit(const ImmediateExit& exit, bool has_output) {
  const bool error = exit.code != 0;
  if (has_output) {
    std::fputs(exit.Printed().c_str(), error ? stderr : stdout);
    // Flushed now, as the box below holds the program until it is closed.
    std::fflush(error ? stderr : stdout);
  }
  if (error || !has_output) {
    const std::string& text = exit.box.empty() ? exit.Printed() : exit.box;
    ::MessageBoxW(nullptr, WideFromUtf8(text).c_str(), ProgramBoxTitle().c_str(),
                  MB_OK | (error ? MB_ICONSTOP : MB_ICONINFORMATION));
  }
  return exit.code;
}

}  // namespace varnholt
