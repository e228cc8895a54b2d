#include "win32/error_box.h"

#include <windows.h>

#include "events/error_guard.h"
#include "runtime/win32/wide_text.h"

namespace varnholt {

std::wstring ProgramBoxTitle() {
  std::wstring file(MAX_PATH, L'\0');
  file.resize(::GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  return WideText(ProgramTitle(NarrowText(file, 1252)));
}

void MessageErrorBox::Show(std::string_view text) {
  ::MessageBoxW(nullptr, WideText(text).c_str(), ProgramBoxTitle().c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace varnholt
