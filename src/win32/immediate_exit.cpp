#include "win32/immediate_exit.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "win32/error_box.h"

namespace varnholt {
namespace {

std::wstring FromUtf8(const std::string& text) {
  const int length = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0)),
      L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(),
                        static_cast<int>(wide.size()));
  return wide;
}

}  // namespace

int ReportImmediateExit(const ImmediateExit& exit, bool has_output) {
  const bool error = exit.code != 0;
  if (has_output) {
    std::fputs(exit.Printed().c_str(), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
  }
  if (error || !has_output) {
    const std::string& text = exit.box.empty() ? exit.Printed() : exit.box;
    ::MessageBoxW(nullptr, FromUtf8(text).c_str(), ProgramBoxTitle().c_str(),
                  MB_OK | (error ? MB_ICONSTOP : MB_ICONINFORMATION));
  }
  return exit.code;
}

}  // namespace varnholt
