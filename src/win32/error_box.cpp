#include "win32/error_box.h"

#include <windows.h>

#include "events/error_guard.h"
#include "events/main_window.h"
#include "runtime/win32/wide_text.h"
#include "win32/program_file.h"

namespace varnholt {

std::wstring ProgramBoxTitle() {
  const auto file = ProgramFile();
  return file ? WideText(ProgramTitle(NarrowText(file->filename().wstring(), 1252)))
              : WideText(kMainWindowTitle);
}

void MessageErrorBox::Show(std::string_view text) {
  ::MessageBoxW(nullptr, WideText(text).c_str(), ProgramBoxTitle().c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace varnholt
