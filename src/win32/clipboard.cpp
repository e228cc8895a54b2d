/*
 * Puts a text on the system clipboard as UTF-16, in a movable global block as the clipboard
 * requires.
 */
#include "win32/clipboard.h"

#include <cstring>

#include "runtime/win32/wide_text.h"

namespace varnholt {

void CopyToClipboard(HWND owner, std::string_view text) {
  if (text.empty() || !::OpenClipboard(owner)) return;
  const std::wstring wide = WideText(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(::GlobalLock(memory), wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::EmptyClipboard();
    // From a successful SetClipboardData on the system owns the block; it is freed here only on
    // failure.
    if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

}  // namespace varnholt
